#pragma once

#include "notifications/ViewClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZibAudio::PluginNotifications
{

// Fades one component's opacity to a target over a given time, easing in and out (the curve of
// juce::ComponentAnimator with start and end speeds 0). Unlike that animator it changes nothing
// but the opacity, so a layout made while a fade runs stands. A new fade starts from the current
// opacity and replaces the running one. The opacity follows the clock: the timer only asks for
// the next frame. The component and the clock must outlive the fader. Message thread only.
class AlphaFader final : private juce::Timer
{
public:
    explicit AlphaFader (juce::Component& component, const ViewClock& clock = ViewClock::system());
    ~AlphaFader() override;

    void fadeTo (float targetAlpha, int milliseconds);
    void cancel();

    // Sets the opacity the running fade has reached by the clock's present time, and ends the
    // fade at its target once its time is up (each frame of the timer does this).
    void update();

    bool isFading() const { return isTimerRunning(); }
    float getTarget() const { return target; }

    // The eased share of the way done after `progress` (0..1) of the time.
    static float ease (float progress);

private:
    void timerCallback() override;

    juce::Component& component;
    const ViewClock& clock;
    float start = 0.0f, target = 0.0f;
    double startMs = 0.0, lengthMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (AlphaFader)
};

} // namespace ZibAudio::PluginNotifications
