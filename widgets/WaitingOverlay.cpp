/*
 * Loads the spinner's icon and three ring drawables from embedded SVG data, and turns requests to
 * show or hide into changes on the message thread. Each request takes a number from lastRequest. A
 * posted request takes effect only if no newer request was made after it. While the overlay is
 * shown, the timer steps the rings and paint redraws them. paint works out the spinner box and the
 * message position from the current size every time.
 */
#include "widgets/WaitingOverlay.h"

#include "BinaryData.h"

namespace ZibAudio
{

namespace
{
    std::unique_ptr<juce::Drawable> drawableFrom (const void* data, int size)
    {
        return juce::Drawable::createFromImageData (data, (size_t) size);
    }
}

WaitingOverlay::WaitingOverlay()
{
    iconDrawable = drawableFrom (BinaryData::Waiting_Icon_svg, BinaryData::Waiting_Icon_svgSize);
    arcDrawables[0] = drawableFrom (BinaryData::Waiting_Arc_Outer_svg, BinaryData::Waiting_Arc_Outer_svgSize);
    arcDrawables[1] = drawableFrom (BinaryData::Waiting_Arc_Middle_svg, BinaryData::Waiting_Arc_Middle_svgSize);
    arcDrawables[2] = drawableFrom (BinaryData::Waiting_Arc_Inner_svg, BinaryData::Waiting_Arc_Inner_svgSize);

    setVisible (false);
}

WaitingOverlay::~WaitingOverlay()
{
    // Clearing the weak-reference master first makes any posted show or hide that runs after
    // destruction find a null overlay and do nothing.
    masterReference.clear();
    stopTimer();
}

void WaitingOverlay::show (const juce::String& newMessage, bool dim)
{
    // The number is taken before the thread check, so a show applied at once still outdates a hide
    // that is already posted.
    const auto request = ++lastRequest;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        applyShow (newMessage, dim);
        return;
    }

    juce::WeakReference<WaitingOverlay> weak (this);

    // The message is captured by value because this call returns before the lambda runs.
    juce::MessageManager::callAsync ([weak, request, newMessage, dim]
    {
        if (auto* overlay = weak.get())
            if (overlay->lastRequest.load() == request)
                overlay->applyShow (newMessage, dim);
    });
}

void WaitingOverlay::hide()
{
    const auto request = ++lastRequest;
    juce::WeakReference<WaitingOverlay> weak (this);

    juce::MessageManager::callAsync ([weak, request]
    {
        if (auto* overlay = weak.get())
            if (overlay->lastRequest.load() == request)
                overlay->applyHide();
    });
}

void WaitingOverlay::applyShow (const juce::String& newMessage, bool dim)
{
    dimBackground = dim;
    message = newMessage;
    // Restarting the timer on a repeated show keeps one timer running and does not start a second.
    startTimer (timerIntervalMs);
    setVisible (true);
}

void WaitingOverlay::applyHide()
{
    message.clear();
    setVisible (false);
    stopTimer();
}

void WaitingOverlay::advanceArcs()
{
    constexpr auto fullTurn = juce::MathConstants<float>::twoPi;

    // The outer ring turns anticlockwise, the other two clockwise.
    arcAngles[0] -= arcSpeeds[0];
    // The outer ring counts down and wraps to a full turn; the others count up and wrap to zero.
    // At 0.075 radians per 33 ms tick, the outer ring turns once in about 84 ticks, roughly 2.8 s.
    if (arcAngles[0] < 0.0f)
        arcAngles[0] = fullTurn;

    for (size_t i = 1; i < arcAngles.size(); ++i)
    {
        arcAngles[i] += arcSpeeds[i];
        if (arcAngles[i] > fullTurn)
            arcAngles[i] = 0.0f;
    }

    repaint();
}

void WaitingOverlay::timerCallback()
{
    advanceArcs();
}

juce::Rectangle<float> WaitingOverlay::spinnerBox (float width, float height)
{
    // For a 400x300 overlay the side is min(400, 300, 130) - 20 = 110, and the square is centred
    // at (200, 150).
    const auto side = juce::jmin (width, height, 130.0f) - 20.0f;
    return juce::Rectangle<float> (side, side).withCentre ({ width / 2.0f, height / 2.0f });
}

int WaitingOverlay::messageTop (float width, float height)
{
    const auto box = spinnerBox (width, height);
    // With the 400x300 example, the box bottom is 205, so the message top is min(205 + 24, 300 -
    // 24) = 229.
    return (int) juce::jmin (box.getBottom() + 0.08f * height, height - 0.08f * height);
}

void WaitingOverlay::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (dimBackground)
    {
        g.fillAll (lightenColour);
        g.fillAll (darkenColour);
    }

    g.setColour (juce::Colours::white);

    const auto box = spinnerBox (w, h);

    if (iconDrawable != nullptr)
        iconDrawable->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);

    for (size_t i = 0; i < arcDrawables.size(); ++i)
    {
        if (arcDrawables[i] == nullptr)
            continue;

        juce::Graphics::ScopedSaveState state (g);
        // The rotation turns about the overlay's centre, which is also the spinner box's centre.
        // The saved state undoes the transform before the next ring is drawn.
        g.addTransform (juce::AffineTransform::rotation (arcAngles[i], w / 2.0f, h / 2.0f));
        arcDrawables[i]->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }

    g.setFont (juce::Font (0.08f * h));
    g.setColour (juce::Colours::white);
    g.drawText (message, juce::Rectangle<float> (0.0f, (float) messageTop (w, h), w, h),
                juce::Justification::centredTop, true);
}

void WaitingOverlay::resized() {}

} // namespace ZibAudio
