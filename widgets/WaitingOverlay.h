#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace ZibAudio
{

// A busy indicator laid over an editor while work is pending: it darkens what lies beneath,
// turns three half rings round a small icon and writes a one-line message under them.
//
// `show` may be called from any thread (off the message thread it posts); `hide` always posts.
// Requests take effect in the order in which they were made: a hide that is still on its
// way when a later show arrives does not undo that show.
class WaitingOverlay : public juce::Component,
                       private juce::Timer
{
public:
    WaitingOverlay();
    ~WaitingOverlay() override;

    void show (const juce::String& message, bool dimBackground);
    void hide();

    void paint (juce::Graphics&) override;
    void resized() override;

    // One step of the spinner, as the timer makes it every 33 ms.
    void advanceArcs();

    // The square that the icon and the rings are drawn into.
    static juce::Rectangle<float> spinnerBox (float width, float height);
    // Top of the message under the spinner.
    static int messageTop (float width, float height);

    juce::String message;
    std::unique_ptr<juce::Drawable> iconDrawable;
    std::array<std::unique_ptr<juce::Drawable>, 3> arcDrawables;   // outer, middle, inner
    bool dimBackground = true;
    std::array<float, 3> arcAngles { 0.0f, 0.0f, 0.0f };
    std::array<float, 3> arcSpeeds { 0.075f, 0.055f, 0.03f };
    juce::Colour lightenColour { 0x1affffff };
    juce::Colour darkenColour { 0xa6000000 };

    static constexpr int timerIntervalMs = 33;

private:
    void timerCallback() override;
    void applyShow (const juce::String& newMessage, bool dim);
    void applyHide();

    // Numbers every show and hide request; a posted request that finds a newer one made
    // after it has been overtaken and does nothing.
    std::atomic<juce::uint64> lastRequest { 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (WaitingOverlay)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaitingOverlay)
};

} // namespace ZibAudio
