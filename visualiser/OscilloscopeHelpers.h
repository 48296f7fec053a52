#pragma once

// Small mappings shared by the oscilloscope's drawing code.
namespace ZibAudio::Oscilloscope::Helpers
{
    // The vertical pixel position of a sample value in a lane whose top edge is at `top`:
    // +1 lands on the top edge, 0 on the middle line, -1 on the bottom edge. Values beyond
    // +/-1 land outside the lane.
    inline float sampleToY (float sample, float top, float height) noexcept
    {
        return top + height * (0.5f - 0.5f * sample);
    }
}
