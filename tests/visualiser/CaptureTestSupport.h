#pragma once

#include "visualiser/Oscilloscope.h"

#include <vector>

namespace CaptureTestSupport
{
    // A play head that reports a fixed tempo and counts how often it is asked.
    struct CountingPlayHead : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            ++calls;
            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (true);
            return info;
        }

        double bpm = 97.0;
        mutable int calls = 0;
    };

    // A block of numChannels channels whose samples are distinct: channel c, sample i holds
    // base + 1000 c + i.
    struct Block
    {
        Block (int numChannels, int numSamples, float base = 0.0f)
            : data ((size_t) numChannels, std::vector<float> ((size_t) numSamples))
        {
            for (int c = 0; c < numChannels; ++c)
            {
                for (int i = 0; i < numSamples; ++i)
                    data[(size_t) c][(size_t) i] = base + 1000.0f * (float) c + (float) i;

                pointers.push_back (data[(size_t) c].data());
            }
        }

        const float* const* channels() const { return pointers.data(); }
        int numChannels() const { return (int) data.size(); }
        int numSamples() const { return data.empty() ? 0 : (int) data[0].size(); }
        float at (int channel, int index) const { return data[(size_t) channel][(size_t) index]; }

        std::vector<std::vector<float>> data;
        std::vector<const float*> pointers;
    };
}
