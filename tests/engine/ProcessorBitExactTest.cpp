// Locks what the processor hands on to the last bit: the host's output, the copies the input hook
// gets, what the oscilloscope capture stores and the output peaks, over heavy and default settings, with
// blocks shorter than, equal to and longer than the prepared size. The patch's own arithmetic is
// locked by the patch's hash; this one catches a change in the conversions and copies around it.
#include "ProcessorFixtures.h"
#include "CodeBuilds.h"
#include "editor/TemporaryHome.h"
#include "engine/RandomRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
    struct Fnv
    {
        uint64_t hash = 1469598103934665603ull;

        void mix (float v)
        {
            uint32_t bits;
            std::memcpy (&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
    };

    // Hashes every input copy it is handed.
    struct HashingProcessor : DrellowAudioProcessor
    {
        void handleInputChannel (int channel, juce::AudioBuffer<float>& copy) override
        {
            for (int c = 0; c < copy.getNumChannels(); ++c)
                for (int i = 0; i < copy.getNumSamples(); ++i)
                    inputCopies.mix (copy.getSample (c, i) + (float) channel);
        }

        Fnv inputCopies;
    };

    // The processor's preset component writes under ~/.config: keep it in a folder of its own.
    class ProcessorBitExact : public ::testing::Test
    {
        TemporaryHome home;
    };

TEST_F (ProcessorBitExact, OutputsCopiesAndCaptureAreBitExact)
{
    forEachCodeBuild ([&]
    {
        Fnv output, capture, peaks;
        uint64_t inputCopies = 0;

        for (int heavy = 0; heavy < 2; ++heavy)
        {
            RandomRamp::seed.store (RandomRamp::initialSeed);
            HashingProcessor processor;
            auto host = TestPlayHead::playingAt (120.0, true);
            processor.setPlayHead (&host);
            processor.prepareToPlay (48000.0, 256);
            // The lanes are handed over to the capture only while a display is attached.
            juce::Component display;
            display.setSize (524, 303);
            processor.oscilloscopeProcessor.channelInfo.attachDisplay (display);

            if (heavy != 0)
            {
                const std::pair<int, double> values[] = {
                    { DspPatch::Tape1EnabledIndex, 1 }, { DspPatch::Tape2EnabledIndex, 1 }, { DspPatch::Tape1AgeIndex, 100 },
                    { DspPatch::Tape2AgeIndex, 100 },   { DspPatch::Tape1ReverseIndex, 1 }, { DspPatch::Tape2ReverseIndex, 1 },
                    { DspPatch::Tape1ShineIndex, 50 },  { DspPatch::Tape2ShineIndex, 50 },  { DspPatch::FeedbackIndex, 80 },
                    { DspPatch::TimeModeIndex, 1 },
                };
                for (const auto& [index, value] : values)
                    processor.genWrapper->setDspParameter (index, value);
            }

            const int lengths[] = { 256, 100, 256, 700, 1, 256, 255 };
            juce::MidiBuffer midi;
            long t = 0;
            for (int block = 0; block < 700; ++block)
            {
                const int n = lengths[block % 7];
                juce::AudioBuffer<float> buffer (2, n);
                for (int i = 0; i < n; ++i, ++t)
                {
                    buffer.setSample (0, i, (float) (0.6 * std::sin (0.013 * (double) t)));
                    buffer.setSample (1, i, (float) (0.4 * std::cos (0.0071 * (double) t) * (double) ((t / 5000) % 2)));
                }
                processor.processBlock (buffer, midi);

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                        output.mix (buffer.getSample (c, i));

                // What the capture stored of the block, lane by lane; then the ring is emptied.
                auto& info = processor.oscilloscopeProcessor.channelInfo;
                const int ready = info.fifo->getNumReady();
                int start1, size1, start2, size2;
                info.fifo->prepareToRead (ready, start1, size1, start2, size2);
                for (auto* lane : info.lanes)
                {
                    for (int i = 0; i < size1; ++i)
                        capture.mix (lane->samples[start1 + i]);
                    for (int i = 0; i < size2; ++i)
                        capture.mix (lane->samples[start2 + i]);
                }
                info.fifo->finishedRead (ready);

                for (auto& value : processor.genWrapper->outputValues)
                    peaks.mix (value.load());
            }
            inputCopies = inputCopies * 1099511628211ull + processor.inputCopies.hash;
            processor.oscilloscopeProcessor.channelInfo.detachDisplay();
            processor.setPlayHead (nullptr);
        }

        EXPECT_EQ (output.hash, 0xbd87e36d10392a31ull);
        EXPECT_EQ (capture.hash, 0xed4a5ac848fb68b1ull);
        EXPECT_EQ (peaks.hash, 0xff76ce740b335744ull);
        EXPECT_EQ (inputCopies, 0x7b59d847ef594588ull);
    });

}

} // namespace
