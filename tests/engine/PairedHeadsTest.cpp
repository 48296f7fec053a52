// The block routine runs both read heads side by side whenever it can. Here it is held against the
// same routine running the heads one after the other, on long random sessions: every output sample,
// the tape and the generator must come out identical to the last bit.
#include "engine/DspState.h"
#include "engine/LoopDelay.h"
#include "engine/RandomRamp.h"
#include "CodeBuilds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
    // Holds a DspState together with the tape buffer that the state reads and writes.
    struct Session
    {
        std::unique_ptr<DspState> state;
        std::vector<double> tape;

        Session (double rate, int frames, int channels)
            : state (createDspState (rate, 512)),
              tape ((size_t) frames * (size_t) channels, 0.0)
        {
            state->tapeHeader->frames = frames;
            state->tapeHeader->channels = channels;
            // Parameter 0 hands the state the tape's data pointer after the header sizes are set.
            // The random settings start at index 1, so they never replace it.
            setparameter (*state, 0, 0.0, tape.data());
        }
    };

    bool sameBits (double a, double b)
    {
        // Compares bit patterns, so 0.0 and -0.0 count as different, and two NaNs with the same
        // bits count as equal.
        return std::memcmp (&a, &b, sizeof a) == 0;
    }

    // A value for parameter `index`: mostly ordinary settings, often the ends of the range.
    double randomSetting (std::mt19937& random, long index)
    {
        // Clamping values far out of range gives the ends of the parameter's range.
        const double low = DspPatch::clampToParameterRange (index, -1.0e9);
        const double high = DspPatch::clampToParameterRange (index, 1.0e9);
        std::uniform_real_distribution<double> within (low, high);
        // One time in six the low end, one in six the high end, one in six a whole number, and
        // otherwise any value in between.
        switch (random() % 6)
        {
            case 0:  return low;
            case 1:  return high;
            case 2:  return std::round (within (random));
            default: return within (random);
        }
    }

    struct Scenario
    {
        double rate;
        int frames, channels;
        unsigned seed;
    };

    // Drives two identical sessions with the same settings and input, one through perform and one
    // through performOneHeadAtATime. It then requires every output sample, the shared seed and
    // finally the whole tape to match bit for bit.
    void runScenario (const Scenario& scenario)
    {
        SCOPED_TRACE (testing::Message() << "rate " << scenario.rate << ", tape " << scenario.frames << "x"
                                         << scenario.channels << ", seed " << scenario.seed);
        std::mt19937 random (scenario.seed);
        Session paired (scenario.rate, scenario.frames, scenario.channels);
        Session oneByOne (scenario.rate, scenario.frames, scenario.channels);

        constexpr int maxBlock = 700;
        std::vector<double> inL (maxBlock), inR (maxBlock);
        std::vector<std::vector<double>> outPaired (6, std::vector<double> (maxBlock));
        std::vector<std::vector<double>> outOneByOne (6, std::vector<double> (maxBlock));
        // Two input channels; the six output pointers address per-output vectors with room for the
        // largest block.
        const double* inputs[2] = { inL.data(), inR.data() };
        double* outputsPaired[6];
        double* outputsOneByOne[6];
        for (size_t k = 0; k < 6; ++k)
        {
            outputsPaired[k] = outPaired[k].data();
            outputsOneByOne[k] = outOneByOne[k].data();
        }

        std::normal_distribution<double> noise (0.0, 0.5);
        const int blockSizes[] = { 1, 7, 32, 128, 512, 700 };
        long sample = 0;

        for (int block = 0; block < 400; ++block)
        {
            // Settings change between blocks: several at once, then none for a while. Changes of
            // the loop time are rarer, so that the loop length comes to rest in between.
            if (block == 0 || random() % 6 == 0)
            {
                const int changes = 1 + (int) (random() % 4);
                for (int c = 0; c < changes; ++c)
                {
                    // Draws from 1 to numParams - 1, skipping parameter 0, which carries the tape.
                    long index = 1 + (long) (random() % (DspPatch::numParams - 1));
                    const bool timeSetting = index == DspPatch::TimeMsIndex || index == DspPatch::TimeNotesIndex
                                             || index == DspPatch::BpmIndex || index == DspPatch::TimeModeIndex;
                    // Half the sessions keep their loop time and rarely freeze or change a gain, so
                    // that long stretches are steady.
                    const bool settles = scenario.seed % 2 == 1;
                    const bool rareInSettling = timeSetting || index == DspPatch::FreezeIndex || index == DspPatch::Tape1GainIndex
                                                || index == DspPatch::Tape2GainIndex;
                    static constexpr long steadySettings[] = { DspPatch::Tape1SpeedIndex, DspPatch::Tape2SpeedIndex, DspPatch::MixIndex,
                                                               DspPatch::FeedbackIndex, DspPatch::Tape1AgeIndex, DspPatch::Tape2AgeIndex,
                                                               DspPatch::Tape1ReverseIndex, DspPatch::Tape2ReverseIndex,
                                                               DspPatch::Tape1EnabledIndex, DspPatch::Tape2EnabledIndex };
                    // Block 0 is never redirected. Later, a time setting is replaced three times
                    // in four, and in sessions with an odd seed the rare settings are replaced
                    // seven times in eight, by one of the ten steady ones.
                    if (block != 0 && ((timeSetting && random() % 4 != 0) || (settles && rareInSettling && random() % 8 != 0)))
                        index = steadySettings[random() % 10];
                    const double value = randomSetting (random, index);
                    // Both sessions get the same value, so any difference between them comes from
                    // the routines alone.
                    setparameter (*paired.state, index, value);
                    setparameter (*oneByOne.state, index, value);
                }
            }

            const int n = blockSizes[random() % 6];
            // One block in five is silent.
            const bool silent = random() % 5 == 0;
            for (int i = 0; i < n; ++i, ++sample)
            {
                inL[(size_t) i] = silent ? 0.0 : noise (random);
                // The running sample count puts an impulse of 1.0 on the right channel every 997
                // samples, across block boundaries.
                inR[(size_t) i] = silent ? 0.0 : (sample % 997 == 0 ? 1.0 : noise (random));
            }

            const uint64_t seedBefore = RandomRamp::seed.load();
            perform (*paired.state, inputs, outputsPaired, n);
            const uint64_t seedPaired = RandomRamp::seed.load();
            // Both routines draw from the process-wide seed. Restoring it gives the second run the
            // same starting point, and the equal end values show that both made the same draws.
            RandomRamp::seed.store (seedBefore);
            performOneHeadAtATime (*oneByOne.state, inputs, outputsOneByOne, n);
            ASSERT_EQ (seedPaired, RandomRamp::seed.load()) << "block " << block;

            for (size_t k = 0; k < 6; ++k)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (sameBits (outPaired[k][(size_t) i], outOneByOne[k][(size_t) i]))
                        << "output " << k << ", block " << block << ", sample " << i << ": "
                        << outPaired[k][(size_t) i] << " against " << outOneByOne[k][(size_t) i];
        }

        // After all blocks, the tapes must match byte for byte.
        ASSERT_EQ (0, std::memcmp (paired.tape.data(), oneByOne.tape.data(), paired.tape.size() * sizeof (double)));
    }
}

TEST (PairedHeads, MatchOneHeadAtATimeToTheLastBit)
{
    // Each scenario gives rate, tape frames, channels and seed; odd seeds make settling sessions.
    const Scenario scenarios[] = {
        { 48000, 400000, 2, 1 }, { 44100, 400000, 2, 2 }, { 96000, 800000, 2, 3 },
        { 48000, 3000, 2, 4 },     // loops longer than the tape
        { 48000, 3000, 2, 11 },
        { 22050, 400000, 1, 5 },   // a mono tape
        { 44100.7, 400000, 2, 9 }, // a rate whose ramp period is not whole
        { 192000, 1200000, 2, 6 }, { 48000, 400000, 3, 7 }, { 8000, 100000, 2, 8 }, { 8000, 100000, 2, 13 },
    };
    // The whole set is repeated for each build that forEachCodeBuild selects.
    forEachCodeBuild ([&]
    {
        for (const auto& scenario : scenarios)
            runScenario (scenario);
    });
}

// Sessions that stay on heavy settings long enough for the smoothers and the loop length to
// settle, with the wobble on, so that long stretches run both heads side by side.
TEST (PairedHeads, MatchOnSettledHeavySettings)
{
    forEachCodeBuild ([&]
    {
        for (unsigned seed = 20; seed < 26; ++seed)
        {
            SCOPED_TRACE (seed);
            // Odd seeds use a rate that is not a whole number.
            const double rate = seed % 2 == 0 ? 48000.0 : 47999.3;
            Session paired (rate, 400000, 2);
            Session oneByOne (rate, 400000, 2);
            std::mt19937 random (seed);
            auto set = [&] (long index, double value)
            {
                setparameter (*paired.state, index, value);
                setparameter (*oneByOne.state, index, value);
            };
            set (DspPatch::Tape1AgeIndex, 100); set (DspPatch::Tape2AgeIndex, 30 + seed);
            set (DspPatch::Tape1ReverseIndex, seed % 2); set (DspPatch::Tape2ReverseIndex, 1);
            set (DspPatch::FeedbackIndex, 80); set (DspPatch::TimeModeIndex, seed % 3 == 0 ? 0 : 1);
            set (DspPatch::TimeMsIndex, 10 + 37 * seed); set (DspPatch::Tape1SpeedIndex, seed % 3);
            set (DspPatch::Tape2SpeedIndex, (seed + 1) % 3); set (DspPatch::IsPlayingIndex, 1);

            std::vector<double> in (512), out1 (512 * 6), out2 (512 * 6);
            std::normal_distribution<double> noise (0.0, 0.3);
            // The same buffer feeds both input channels.
            const double* inputs[2] = { in.data(), in.data() };
            double* outputs1[6];
            double* outputs2[6];
            for (size_t k = 0; k < 6; ++k)
            {
                // The six outputs are consecutive 512-sample slices of one vector, so one memcmp
                // compares them all.
                outputs1[k] = out1.data() + 512 * k;
                outputs2[k] = out2.data() + 512 * k;
            }

            for (int block = 0; block < 300; ++block)
            {
                for (auto& x : in)
                    x = noise (random);
                // After long steady stretches, tape 1 is switched off and later freeze is set,
                // changing the heads' work mid-session.
                if (block == 150)
                    set (DspPatch::Tape1EnabledIndex, 0);
                if (block == 200)
                    set (DspPatch::FreezeIndex, 1);

                const uint64_t seedBefore = RandomRamp::seed.load();
                perform (*paired.state, inputs, outputs1, 512);
                RandomRamp::seed.store (seedBefore);
                performOneHeadAtATime (*oneByOne.state, inputs, outputs2, 512);
                ASSERT_EQ (0, std::memcmp (out1.data(), out2.data(), out1.size() * sizeof (double))) << "block " << block;
            }
        }
    });
}
