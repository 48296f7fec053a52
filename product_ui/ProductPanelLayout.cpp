// The panel's painting and the placement of its children on the design grid.
#include "ProductPanel.h"

#include "EnlargedBackground.h"
#include "ProductArt.h"
#include "PanelColours.h"

#include "editor/EditorFonts.h"

namespace DrellowUI
{
juce::AffineTransform UI::backgroundTransform (int panelWidth, int panelHeight, int imageWidth, int imageHeight)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return {};

    const float s = juce::jmin ((float) panelWidth / (float) imageWidth, (float) panelHeight / (float) imageHeight);
    return juce::AffineTransform::scale (s).translated (((float) panelWidth - (float) imageWidth * s) / 2.0f,
                                                        ((float) panelHeight - (float) imageHeight * s) / 2.0f);
}

juce::Point<int> UI::backgroundPixelSize (int panelWidth, int panelHeight, int imageWidth, int imageHeight, float pixelScale)
{
    const auto fit = backgroundTransform (panelWidth, panelHeight, imageWidth, imageHeight);
    return { juce::jmax (1, juce::roundToInt ((float) imageWidth * fit.mat00 * pixelScale)),
             juce::jmax (1, juce::roundToInt ((float) imageHeight * fit.mat11 * pixelScale)) };
}

bool UI::hasRoomForItsParts (int panelWidth, int panelHeight) noexcept
{
    return ! PanelGrid::childBounds (PanelGrid::Child::display, panelWidth, panelHeight).isEmpty();
}

void UI::paint (juce::Graphics& g)
{
    if (! background.isValid() || ! hasRoomForItsParts (getWidth(), getHeight()))
    {
        g.fillAll (juce::Colour (PanelColours::panelFill));
        return;
    }

    const auto fit = backgroundTransform (getWidth(), getHeight(), background.getWidth(), background.getHeight());

    // The art is far larger than the panel: it is reduced once per size and pixel scale, so a
    // repaint draws an image of about the screen's own size.
    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto target = backgroundPixelSize (getWidth(), getHeight(), background.getWidth(), background.getHeight(), pixelScale);
    const int targetWidth = target.x;
    const int targetHeight = target.y;
    const bool enlarged = targetWidth >= background.getWidth() || targetHeight >= background.getHeight();

    // While the size changes, the background last drawn sharp at this pixel scale stands in,
    // scaled by the nearest pixel to this size: the reduction made for it, or the art itself
    // when it was drawn enlarged. The reduction for this size is begun on a worker once the size
    // pauses, and taken (or made) once it has settled.
    const bool standIn = settling.isResizing() && juce::approximatelyEqual (sharpScale, pixelScale) && sharpSize != target;

    if (! standIn && enlarged)
    {
        // The art is smaller than the screen's pixels: enlarged once per size (or ahead, once a
        // resize has settled) and copied, where the screen's pixels have exact edges; elsewhere
        // enlarged by the framework at every paint.
        if (drawsEnlargedBackground (background, getWidth(), getHeight(), pixelScale))
        {
            const auto scale = wholePixelScale (pixelScale);
            if (enlargedBackground.getWidth() != getWidth() * scale || enlargedBackground.getHeight() != getHeight() * scale)
                enlargedBackground = drawEnlargedBackground (background, getWidth(), getHeight(), scale, enlargedStore);

            g.drawImageTransformed (enlargedBackground, juce::AffineTransform::scale (1.0f / pixelScale), false);
        }
        else
        {
            g.fillAll (juce::Colour (PanelColours::panelFill));
            g.drawImageTransformed (background, fit, false);
        }

        backgroundDrawnSharp (target, pixelScale, false);
        settling.prepareStore (quickBackgroundStore, background.getFormat(), targetWidth, targetHeight);
        prepareDisplayStore (pixelScale);
        return;
    }

    enlargedBackground = {};

    if (! standIn)
    {
        if (scaledBackground.getWidth() != targetWidth || scaledBackground.getHeight() != targetHeight
            || ! juce::approximatelyEqual (scaledBackgroundScale, pixelScale))
        {
            scaledBackground = ArtSource::embedded().reducedImage ("Background_png", targetWidth, targetHeight);
            scaledBackgroundScale = pixelScale;
            settling.prepareStore (quickBackgroundStore, scaledBackground.getFormat(), targetWidth, targetHeight);
        }

        backgroundDrawnSharp (target, pixelScale, true);
        prepareDisplayStore (pixelScale);
    }
    else if (quickBackground.getWidth() != targetWidth || quickBackground.getHeight() != targetHeight)
    {
        quickBackground = settling.scaled (sharpFromReduction ? scaledBackground : background, targetWidth, targetHeight, quickBackgroundStore);
        backgroundSharp = false;

        if (! enlarged)
            ArtSource::embedded().reduceAhead ("Background_png", targetWidth, targetHeight);
    }

    const auto& drawn = standIn ? quickBackground : scaledBackground;

    // Placed on whole screen pixels, so the image is copied rather than interpolated.
    const juce::Point<float> origin (std::round (fit.mat02 * pixelScale), std::round (fit.mat12 * pixelScale));
    fillAround (g, drawn, origin, pixelScale);
    g.drawImageTransformed (drawn, juce::AffineTransform::scale (1.0f / pixelScale).translated (origin / pixelScale), false);
}

void UI::backgroundDrawnSharp (juce::Point<int> size, float pixelScale, bool fromReduction)
{
    backgroundSharp = true;
    sharpSize = size;
    sharpScale = pixelScale;
    sharpFromReduction = fromReduction;
    quickBackground = {};
}

void UI::prepareDisplayStore (float pixelScale)
{
    // The display composes its frames without alpha.
    if (const auto wholeScale = wholePixelScale (pixelScale))
        settling.prepareStore (displayQuickStore, juce::Image::RGB, display.getWidth() * wholeScale, display.getHeight() * wholeScale);
}

void UI::fillAround (juce::Graphics& g, const juce::Image& drawn, juce::Point<float> origin, float pixelScale) const
{
    const juce::Colour fill (PanelColours::panelFill);

    // An opaque image copied onto whole pixels replaces every pixel under it: only the pixels
    // around it are filled (at scales whose pixel edges are exact in logical units; at others
    // the whole panel is, as the image covers its part anyway).
    const auto wholeScale = wholePixelScale (pixelScale);
    if (drawn.hasAlphaChannel() || wholeScale == 0)
    {
        g.fillAll (fill);
        return;
    }

    juce::RectangleList<int> around (getLocalBounds() * wholeScale);
    around.subtract (drawn.getBounds() + origin.toInt());

    g.setColour (fill);
    for (const auto& r : around)
        g.fillRect (r.toFloat() / pixelScale);
}

void UI::resized()
{
    // A change from one size to another (not the first layout) starts or goes on with a resize.
    if (! laidOutSize.isEmpty() && laidOutSize != getLocalBounds())
    {
        settling.sizeChanged();
        display.quickArt = true;
        hoverNames.quickText = true;
    }
    laidOutSize = getLocalBounds();

    using namespace PanelGrid;
    const int w = getWidth();
    const int h = getHeight();
    auto place = [w, h] (juce::Component* c, Child child)
    {
        if (c != nullptr)
            c->setBounds (childBounds (child, w, h));
    };

    place (&display, Child::display);

    // The read-position lanes thicken with the panel; the audio lanes stay hairlines.
    for (int index : { 1, 3 })
        if (auto* l = lane (index))
            l->lineThickness.store (positionLaneThickness (h));

    place (&tapeDecks[0], Child::tape1Deck);
    place (&tapeDecks[1], Child::tape2Deck);
    place (&speedSelectors[0], Child::tape1SpeedSelector);
    place (&speedSelectors[1], Child::tape2SpeedSelector);
    place (toggles[tape1PowerToggle], Child::tape1Power);
    place (toggles[tape2PowerToggle], Child::tape2Power);
    place (toggles[freezeToggle], Child::freeze);
    place (toggles[timeModeToggle], Child::timeMode);
    place (toggles[tape1ReverseToggle], Child::tape1Reverse);
    place (toggles[tape2ReverseToggle], Child::tape2Reverse);
    place (&speedLightWays[0], Child::tape1SpeedLightWay);
    place (&speedLightWays[1], Child::tape2SpeedLightWay);
    place (sliders[tape1AgeSlider], Child::tape1Age);
    place (sliders[tape2AgeSlider], Child::tape2Age);
    place (sliders[tape1ShineSlider], Child::tape1Shine);
    place (sliders[tape2ShineSlider], Child::tape2Shine);
    place (sliders[feedbackSlider], Child::feedback);
    place (sliders[timeMsSlider], Child::timeMs);
    place (sliders[timeNotesSlider], Child::timeNotes);
    place (sliders[mixSlider], Child::mix);
    place (sliders[spreadSlider], Child::spread);
    place (sliders[tape1GainSlider], Child::tape1Gain);
    place (sliders[tape2GainSlider], Child::tape2Gain);
    place (tape1AgeLabel.get(), Child::tape1AgeLabel);
    place (tape1ShineLabel.get(), Child::tape1ShineLabel);
    place (tape1GainLabel.get(), Child::tape1GainLabel);
    place (tape2AgeLabel.get(), Child::tape2AgeLabel);
    place (tape2ShineLabel.get(), Child::tape2ShineLabel);
    place (tape2GainLabel.get(), Child::tape2GainLabel);
    place (feedbackLabel.get(), Child::feedbackLabel);
    place (timeMsLabel.get(), Child::timeMsLabel);
    place (timeNotesLabel.get(), Child::timeNotesLabel);
    place (spreadLabel.get(), Child::spreadLabel);
    place (mixLabel.get(), Child::mixLabel);
    place (&freezeIndicator, Child::freezeIndicator);
    place (&timeModeIndicator, Child::timeModeIndicator);

    const auto& frames = makerLogo.frames;
    const bool hasFrame = ! frames.isEmpty() && frames.getReference (0).isValid()
                          && frames.getReference (0).getWidth() > 0 && frames.getReference (0).getHeight() > 0;
    const float aspect = hasFrame ? (float) frames.getReference (0).getHeight() / (float) frames.getReference (0).getWidth()
                                  : noFramesAspect;
    makerLogo.setBounds (makerLogoBounds (w, h, aspect));
    productLogo.setBounds (productLogoBounds (w, h, aspect));

    auto fontA = getCaptionFont();
    fontA.setHeight (nameFontHeight (nameFontA, h));
    auto fontB = getCaptionFont();
    fontB.setHeight (nameFontHeight (nameFontB, h));

    hoverNames.setBounds (0, 0, w, h);

    ZibAudio::ThreadSafeComponent* const namedControls[numNames] = {
        sliders[mixSlider], sliders[feedbackSlider], sliders[timeMsSlider], sliders[spreadSlider],
        toggles[tape1PowerToggle], toggles[tape2PowerToggle], toggles[tape1ReverseToggle], toggles[tape2ReverseToggle],
        sliders[tape1AgeSlider], sliders[tape1ShineSlider], sliders[tape1GainSlider],
        sliders[tape2AgeSlider], sliders[tape2ShineSlider], sliders[tape2GainSlider],
        toggles[freezeToggle], toggles[timeModeToggle],
    };

    const auto timeModeBounds = toggles[timeModeToggle]->getBounds();
    for (int i = 0; i < numNames; ++i)
    {
        const auto name = (Name) i;
        hoverNames.setNamePosition (namedControls[i], nameCentre (name, w, h, timeModeBounds),
                                    usesLargeNameFont (name) ? fontB : fontA);
    }
}

} // namespace DrellowUI
