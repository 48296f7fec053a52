// A block longer than the prepared block size. A VST3 host never sends one (the JUCE VST3 wrapper
// sizes its own buffers by the prepared size), so the processor is driven directly here.
#include "engine/DrellowAudioProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
    // The processor's preset component writes under ~/.config: keep it in a folder of its own.
    class LongBlock : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (const char* current = std::getenv ("HOME"))
                previousHome = current;
            home = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("drellow-engine-home-" + juce::Uuid().toString());
            ASSERT_TRUE (home.createDirectory().wasOk());
            ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        }

        void TearDown() override
        {
            if (previousHome.isNotEmpty())
                ::setenv ("HOME", previousHome.toRawUTF8(), 1);
            home.deleteRecursively();
        }

        static std::unique_ptr<DrellowAudioProcessor> makeProcessor()
        {
            auto processor = std::make_unique<DrellowAudioProcessor>();
            auto set = [&] (const char* id, float value)
            {
                auto* p = processor->genWrapper->apvts.getParameter (id);
                p->setValueNotifyingHost (p->convertTo0to1 (value));
            };

            // A short loop that wraps many times within the block, feedback, both tapes moving.
            set ("timemode", 0.0f);
            set ("timems", 20.0f);
            set ("feedback", 80.0f);
            set ("mix", 60.0f);
            set ("spread", 100.0f);
            set ("tape1speed", 2.0f);
            processor->prepareToPlay (44100.0, 64);
            return processor;
        }

        juce::File home;
        juce::String previousHome;
    };

TEST_F (LongBlock, IsProcessedLikeTheSameSamplesInPreparedBlocks)
{
    // Not a multiple of the prepared size: the last piece is a short one.
    constexpr int length = 4096 + 37, prepared = 64;

    juce::AudioBuffer<float> whole (2, length);
    juce::Random random (99);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            whole.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    juce::AudioBuffer<float> inPieces (whole);

    juce::MidiBuffer midi;
    auto one = makeProcessor();
    one->processBlock (whole, midi);

    auto other = makeProcessor();
    for (int start = 0; start < length; start += prepared)
    {
        juce::AudioBuffer<float> piece (inPieces.getArrayOfWritePointers(), 2, start, juce::jmin (prepared, length - start));
        other->processBlock (piece, midi);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
        {
            ASSERT_TRUE (std::isfinite (whole.getSample (c, i))) << "channel " << c << " sample " << i;
            ASSERT_EQ (whole.getSample (c, i), inPieces.getSample (c, i)) << "channel " << c << " sample " << i;
        }

    // The visualiser got the block too, piece by piece: the last piece it captured was the short one.
    EXPECT_EQ (one->currentBlockLength, length % prepared);
}

} // namespace
