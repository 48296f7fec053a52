#include "OscilloscopeChannel.h"

#include "OscilloscopeChannelInfo.h"
#include "OscilloscopeHelpers.h"

#include <cmath>

namespace ZibAudio::Oscilloscope
{
    void Channel::prepare (double sampleRate)
    {
        smoothingSampleRate = sampleRate;

        const double steps = (double) smoothingSeconds * sampleRate;
        windowSamples = (std::isfinite (steps) && steps > 0.0) ? (int) juce::jmin (std::floor (steps), 1.0e9) : 0;

        // Current value := target, no ramp under way.
        level.reset (windowSamples);
    }

    void Channel::reset()
    {
        rawMin = rawMax = resetValue;

        if (absMode.load() || owner == nullptr)
            return;

        const juce::ScopedLock imageScope (owner->imageLock);
        const juce::Colour lineColour (colour.load());

        if (! owner->image.isValid() || lineColour.getAlpha() == 0)
            return;

        const auto area = imageRect.toFloat();
        const float y = Helpers::sampleToY (resetValue, area.getY(), area.getHeight());

        juce::Graphics g (owner->image);
        g.setColour (lineColour);
        g.drawLine (area.getX(), y, area.getRight(), y, lineThickness);
    }
}
