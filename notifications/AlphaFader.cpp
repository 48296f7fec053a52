/*
 * Drives the fade the header describes: fadeTo records the start opacity, target, start time and
 * length, and each timer frame calls update, which derives progress from the clock and applies the
 * eased opacity.
 */
#include "notifications/AlphaFader.h"

namespace ZibAudio::PluginNotifications
{

namespace
{
    constexpr int frameIntervalMs = 16;
}

AlphaFader::AlphaFader (juce::Component& c, const ViewClock& viewClock) : component (c), clock (viewClock) {}

AlphaFader::~AlphaFader()
{
    stopTimer();
}

float AlphaFader::ease (float progress)
{
    const auto t = juce::jlimit (0.0f, 1.0f, progress);
    // Two mirrored parabolas meeting at 0.5: progress 0.25 gives 0.125, 0.5 gives 0.5, 0.75 gives
    // 0.875.
    return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
}

void AlphaFader::fadeTo (float targetAlpha, int milliseconds)
{
    start = component.getAlpha();
    target = targetAlpha;
    startMs = clock.now();
    lengthMs = (double) juce::jmax (0, milliseconds);

    // A zero or negative length ends any running fade and sets the target at once.
    if (lengthMs <= 0.0)
    {
        stopTimer();
        component.setAlpha (target);
        return;
    }

    startTimer (frameIntervalMs);
}

void AlphaFader::cancel()
{
    stopTimer();
}

void AlphaFader::timerCallback()
{
    update();
}

void AlphaFader::update()
{
    // Once the fade has finished or been cancelled, a direct call changes nothing.
    if (! isTimerRunning())
        return;

    // Example: 120 ms into a 240 ms fade gives progress 0.5.
    const auto progress = (float) ((clock.now() - startMs) / lengthMs);

    if (progress >= 1.0f)
    {
        stopTimer();
        component.setAlpha (target);
        return;
    }

    component.setAlpha (start + (target - start) * ease (progress));
}

} // namespace ZibAudio::PluginNotifications
