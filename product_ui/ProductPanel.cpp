#include "ProductPanel.h"

#include "EnlargedBackground.h"
#include "PanelColours.h"
#include "ProductArt.h"

#include "notifications/NotificationsClient.h"

#include <thread>

namespace DrellowUI
{
namespace
{
    // Rotary arcs in radians: Age, Shine, Gain and Spread sweep 4.86, the Feedback look's knobs 4.77.
    constexpr float knobStartAngle = 3.8f;
    constexpr float feedbackKnobStartAngle = 3.89f;
    constexpr float knobEndAngle = 8.66f;

    void styleKnob (ZibAudio::ThreadSafeSlider& slider, juce::LookAndFeel& look, float startAngle)
    {
        slider.setLookAndFeel (&look);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 0, 0);
        slider.setRotaryParameters (startAngle, knobEndAngle, true);
    }
}

UI::UI (ZibAudio::Oscilloscope::Processor& oscilloscopeProcessor,
        juce::OwnedArray<ZibAudio::ThreadSafeSlider>& sliderArray,
        juce::OwnedArray<ZibAudio::ThreadSafeButton>& toggleArray,
        juce::OwnedArray<juce::ComboBox>& listArray)
    : sliders (sliderArray),
      toggles (toggleArray),
      lists (listArray),
      oscilloscope (oscilloscopeProcessor),
      freezeIndicator (*toggleArray[freezeToggle],
                       ArtSource::embedded().drawable ("Freeze_Line_On_Normal_svg"),
                       ArtSource::embedded().drawable ("Freeze_Line_On_Hover_svg"),
                       ArtSource::embedded().drawable ("Freeze_Line_On_Click_svg"),
                       ArtSource::embedded().drawable ("Freeze_Line_Off_Normal_svg"),
                       ArtSource::embedded().drawable ("Freeze_Line_Off_Hover_svg"),
                       ArtSource::embedded().drawable ("Freeze_Line_Off_Click_svg")),
      timeModeIndicator (*toggleArray[timeModeToggle],
                         ArtSource::embedded().drawable ("Note_Line_Normal_svg"),
                         ArtSource::embedded().drawable ("Note_Line_Hover_svg"),
                         ArtSource::embedded().drawable ("Note_Line_Click_svg"),
                         nullptr, nullptr, nullptr),
      productLogo (ArtSource::embedded().drawable ("Drellow_Normal_svg"),
                   ArtSource::embedded().drawable ("Drellow_Hover_svg"),
                   ArtSource::embedded().drawable ("Drellow_Click_svg"))
{
    jassert (sliders.size() == numSliders && toggles.size() == numToggles && lists.size() == numLists);

    // Nothing above draws or measures text, nor does the editor's base: a worker may have been
    // making the fonts meanwhile, and from here on text is laid out.
    ArtSource::prepareForEditor();

    // The notification client, made only when a service address is set. The product logo owns
    // it; it waits inside the logo until it can move itself into the editor. Without a client a
    // click on the logo opens the manual.
    if (const auto config = makeNotificationConfig(); config.isValid())
    {
        productLogo.notificationClient = std::make_unique<ZibAudio::PluginNotifications::Client> (config);
        productLogo.addChildComponent (*productLogo.notificationClient);
    }

    makeValueLabels();
    wireSwitches();
    styleKnobs();

    addAndMakeVisible (toggles[freezeToggle]);
    toggles[freezeToggle]->setLookAndFeel (&freezeLook);
    addAndMakeVisible (toggles[timeModeToggle]);
    toggles[timeModeToggle]->setLookAndFeel (&timeModeLook);

    toggles[timeModeToggle]->onClick = [safe = SafePointer<UI> (this)]
    {
        if (auto* panel = safe.getComponent())
            panel->updateTimeModeVisibility();
    };

    auto& mix = *sliders[mixSlider];
    addAndMakeVisible (mix);
    mix.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    mix.setLookAndFeel (&mixLook);
    mixLook.insetTravelByHalfThumb = false; // the thumb travels the full width
    mix.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);

    auto& spread = *sliders[spreadSlider];
    addAndMakeVisible (spread);
    styleKnob (spread, spreadLook, knobStartAngle);

    updateTimeModeVisibility();

    addAndMakeVisible (freezeIndicator);
    addAndMakeVisible (timeModeIndicator);
    addAndMakeVisible (hoverNames);

    registerHoverNames();
    configureDisplay();
    placeLogos();

    background = ArtSource::embedded().image ("Background_png");
    bufferDrawnArt (true);

    // The panel paints every pixel of itself: nothing behind it needs painting.
    setOpaque (true);
}

void UI::bufferDrawnArt (bool shouldBuffer)
{
    // The frames, strips and knobs draw many paths and clip masks but change rarely: each keeps
    // its last drawing (at the screen's pixel scale) until it repaints itself, and while the
    // panel's size changes it draws that drawing scaled.
    forEachBufferedComponent ([this, shouldBuffer] (juce::Component& c)
    {
        c.setCachedComponentImage (shouldBuffer ? new ResizeTolerantImage (c, settling) : nullptr);
    });
}

void UI::forEachBufferedComponent (const std::function<void (juce::Component&)>& f)
{
    for (int side = 0; side < 2; ++side)
    {
        f (tapeDecks[side]);
        f (speedSelectors[side]);
        f (speedLightWays[side]);
    }

    for (auto* slider : sliders)
        f (*slider);
}

void UI::sizeSettled()
{
    // The kept drawings are made for the new size, and meanwhile on threads of this call the
    // display's art is scaled and an enlarged background made (where the art is drawn enlarged
    // at the new size); a worker meanwhile finishes the background's reduction. Halfway, the
    // display takes the panel behind it again (which needs the background) and composes its
    // layers on it on a thread while the rest are drawn.
    display.quickArt = false;
    hoverNames.quickText = false;
    std::thread displayArt ([this] { display.scaleArtAhead(); });

    juce::Image enlargedAhead;
    std::thread backgroundArt;
    if (drawsEnlargedBackground (background, getWidth(), getHeight(), sharpScale))
    {
        // The store is this thread's until it is joined: the panel is not painted meanwhile.
        enlargedBackground = {};
        backgroundArt = std::thread ([&enlargedAhead, &store = enlargedStore, art = background, w = getWidth(), h = getHeight(),
                                      scale = wholePixelScale (sharpScale)]
        {
            enlargedAhead = drawEnlargedBackground (art, w, h, scale, store);
        });
    }

    std::vector<ResizeTolerantImage*> kept;
    forEachBufferedComponent ([&kept] (juce::Component& c)
    {
        if (auto* k = dynamic_cast<ResizeTolerantImage*> (c.getCachedComponentImage()))
            kept.push_back (k);
    });

    const auto half = kept.size() / 2;
    for (size_t i = 0; i < half; ++i)
        kept[i]->drawAhead();

    displayArt.join();
    if (backgroundArt.joinable())
    {
        backgroundArt.join();
        enlargedBackground = enlargedAhead;
    }

    display.resized();
    std::thread displayLayers ([this] { display.composeAhead(); });

    for (size_t i = half; i < kept.size(); ++i)
        kept[i]->drawAhead();

    displayLayers.join();
    repaint();
}

UI::~UI()
{
    // The controls outlive the panel: none may keep a look of the panel or a handler that
    // reaches it.
    bufferDrawnArt (false);
    display.scaleQuickly = nullptr;

    for (auto* toggle : toggles)
        toggle->setLookAndFeel (nullptr);
    for (auto* slider : sliders)
        slider->setLookAndFeel (nullptr);
    for (auto* list : lists)
        list->setLookAndFeel (nullptr);

    for (auto index : { tape1PowerToggle, tape2PowerToggle, timeModeToggle })
        toggles[index]->onClick = nullptr;
}

void UI::wireSwitches()
{
    const std::tuple<ToggleIndex, int, DrawableButtonLAF*> powerSwitches[] = { { tape1PowerToggle, 0, &tape1PowerLook },
                                                                               { tape2PowerToggle, 1, &tape2PowerLook } };

    for (auto [index, side, look] : powerSwitches)
    {
        auto& power = *toggles[index];
        addAndMakeVisible (power);
        power.setLookAndFeel (look);
        power.onClick = [safe = SafePointer<UI> (this), &power, side = side]
        {
            if (auto* panel = safe.getComponent())
                panel->setTapeEnabled (side, power.getToggleState());
        };
        setTapeEnabled (side, power.getToggleState());
    }

    addAndMakeVisible (toggles[tape1ReverseToggle]);
    toggles[tape1ReverseToggle]->setLookAndFeel (&tape1ReverseLook);
    addAndMakeVisible (toggles[tape2ReverseToggle]);
    toggles[tape2ReverseToggle]->setLookAndFeel (&tape2ReverseLook);

    // Frames and light strips in front of the switches; they take no clicks, so the switches
    // beneath them still do.
    for (int side = 0; side < 2; ++side)
    {
        addAndMakeVisible (tapeDecks[side]);
        addAndMakeVisible (speedSelectors[side]);
        addAndMakeVisible (speedLightWays[side]);
    }
}

void UI::styleKnobs()
{
    const std::tuple<SliderIndex, juce::LookAndFeel*, float> knobs[] = {
        { tape1AgeSlider, &ageLook, knobStartAngle },     { tape2AgeSlider, &ageLook, knobStartAngle },
        { tape1ShineSlider, &shineLook, knobStartAngle }, { tape2ShineSlider, &shineLook, knobStartAngle },
        { feedbackSlider, &feedbackLook, feedbackKnobStartAngle },
        { timeMsSlider, &feedbackLook, feedbackKnobStartAngle },
        { timeNotesSlider, &feedbackLook, feedbackKnobStartAngle },
        { tape1GainSlider, &tape1GainLook, knobStartAngle }, { tape2GainSlider, &tape2GainLook, knobStartAngle },
    };

    for (auto [index, look, startAngle] : knobs)
    {
        addAndMakeVisible (sliders[index]);
        styleKnob (*sliders[index], *look, startAngle);
    }
}

ZibAudio::Oscilloscope::Channel* UI::lane (int index) const
{
    auto& lanes = display.processor.channelInfo.channels;
    return juce::isPositiveAndBelow (index, lanes.size()) ? lanes[index] : nullptr;
}

void UI::setLaneAlpha (int index, juce::uint8 alpha)
{
    if (auto* l = lane (index))
    {
        auto colour = l->colour.load();
        while (! l->colour.compare_exchange_weak (colour, (colour & 0x00ffffffu) | ((juce::uint32) alpha << 24)))
        {
        }
    }
}

void UI::setTapeEnabled (int side, bool enabled)
{
    using namespace PanelColours;

    // A value that is no side switches nothing; the panel only repaints.
    if (side != 0 && side != 1)
    {
        repaint();
        return;
    }

    tapeDecks[side].setEnabled (enabled);
    speedSelectors[side].setEnabled (enabled);
    for (auto* button : speedSelectors[side].speedButtons)
        button->setEnabled (enabled);
    speedLightWays[side].setEnabled (enabled);

    setLaneAlpha (2 * side, enabled ? audioLaneOnAlpha : audioLaneOffAlpha);
    setLaneAlpha (2 * side + 1, enabled ? positionLaneOnAlpha : positionLaneOffAlpha);

    const bool first = side == 0;

    toggles[first ? tape1ReverseToggle : tape2ReverseToggle]->setEnabled (enabled);
    sliders[first ? tape1AgeSlider : tape2AgeSlider]->setEnabled (enabled);
    sliders[first ? tape1ShineSlider : tape2ShineSlider]->setEnabled (enabled);
    sliders[first ? tape1GainSlider : tape2GainSlider]->setEnabled (enabled);

    // The Gain label stays enabled whatever the tape's state.
    for (auto* label : { (first ? tape1AgeLabel : tape2AgeLabel).get(), (first ? tape1ShineLabel : tape2ShineLabel).get() })
        if (label != nullptr)
            label->setEnabled (enabled);

    repaint();
}

void UI::updateTimeModeVisibility()
{
    const bool notes = toggles[timeModeToggle]->getToggleState();

    sliders[timeMsSlider]->setVisible (! notes);
    if (timeMsLabel != nullptr)
        timeMsLabel->setVisible (! notes);

    sliders[timeNotesSlider]->setVisible (notes);
    if (timeNotesLabel != nullptr)
        timeNotesLabel->setVisible (notes);
}

void UI::configureDisplay()
{
    addAndMakeVisible (display);

    // While the size changes, the display's last frame is scaled by the nearest pixel as the
    // panel's drawings are.
    display.scaleQuickly = [this] (const juce::Image& frame, int width, int height)
    {
        return settling.scaled (frame, width, height, displayQuickStore);
    };

    display.backgroundImage = ArtSource::embedded().image ("Display_BG_png");
    display.foregroundImage = ArtSource::embedded().image ("Display_Glanz_png");

    // Tape 1 in the upper band, tape 2 in the lower; the lanes fill the art's screen.
    display.rowSplit.store (1.0f);
    display.resized();
    display.renderInsets = juce::BorderSize<float> (0.07f, 0.01f, 0.07f, 0.01f);
    display.resized();
    display.renderOffset.y = 0.05f;
    display.resized();

    // Lane colours by tape: only the RGB part, the alpha bytes follow the tapes' power state.
    const juce::uint32 laneColours[] = { PanelColours::tape1, PanelColours::tape1, PanelColours::tape2, PanelColours::tape2 };

    for (int i = 0; i < 4; ++i)
    {
        if (auto* l = lane (i))
        {
            auto colour = l->colour.load();
            while (! l->colour.compare_exchange_weak (colour, (colour & 0xff000000u) | (laneColours[i] & 0x00ffffffu)))
            {
            }
        }
    }
}

void UI::placeLogos()
{
    addAndMakeVisible (makerLogo);
    makerLogo.restAlpha = 0.45f;

    addAndMakeVisible (productLogo);
    const auto manual = ArtSource::embedded().find ("Manual_pdf");
    productLogo.manualData = manual.data;
    productLogo.manualSize = manual.size;
    productLogo.makerFolderName = "Zib Audio";
    productLogo.productFolderName = "Drellow";
}

} // namespace DrellowUI
