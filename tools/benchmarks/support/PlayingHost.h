#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>

namespace BenchmarkSupport
{
    // A host's transport at 48 kHz: playing at 120 bpm in 4/4. The benchmark moves `samples` on
    // with every block.
    struct PlayingHost : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            constexpr double rate = 48000.0;
            PositionInfo info;
            info.setBpm (120.0);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setTimeInSamples (samples);
            info.setTimeInSeconds ((double) samples / rate);
            info.setPpqPosition ((double) samples / rate * 2.0);
            info.setPpqPositionOfLastBarStart (std::floor ((double) samples / rate * 0.5) * 4.0);
            info.setIsPlaying (true);
            return info;
        }

        int64_t samples = 0;
    };
}
