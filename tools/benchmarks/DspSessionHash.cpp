// Prints a hash of the loop delay's output over long random sessions: parameter changes, transport
// and tempo changes, freezes and block sizes from 1 to 2048 samples, at several rates. Every
// session runs through perform (the paired heads and the steady run) and through
// performOneHeadAtATime (step by step), with both builds of the hottest code (WideCode.h); all
// four must give the same hash. Run it before and after a change that must not change the sound.
//
//   DspSessionHash [blocks per session]
#include "engine/DspState.h"
#include "engine/LoopDelay.h"
#include "engine/RandomRamp.h"
#include "engine/WideCode.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace
{
    struct Hash
    {
        uint64_t value = 1469598103934665603ull; // FNV-1a over 64-bit words

        void add (uint64_t bits) noexcept { value = (value ^ bits) * 1099511628211ull; }
        void add (double x) noexcept
        {
            uint64_t bits;
            std::memcpy (&bits, &x, sizeof bits);
            add (bits);
        }
    };

    // A value for parameter `index`: mostly ordinary settings, often the ends of the range.
    double randomSetting (std::mt19937& random, long index)
    {
        const double low = DspPatch::clampToParameterRange (index, -1.0e9);
        const double high = DspPatch::clampToParameterRange (index, 1.0e9);
        std::uniform_real_distribution<double> within (low, high);
        switch (random() % 6)
        {
            case 0:  return low;
            case 1:  return high;
            case 2:  return std::round (within (random));
            default: return within (random);
        }
    }

    // Which parameter changes between blocks. In a busy stretch any: the loop time, transport,
    // tempo, freeze and gains more rarely. In a calm stretch only those that leave the patch
    // steady a few samples later, so that the loop length and the gains come to rest and the
    // steady run takes over.
    long randomIndex (std::mt19937& random, bool calm)
    {
        using namespace DspPatch;
        static constexpr long often[] = { Tape1SpeedIndex, Tape2SpeedIndex, MixIndex, FeedbackIndex, Tape1AgeIndex, Tape2AgeIndex,
                                          Tape1ReverseIndex, Tape2ReverseIndex, Tape1EnabledIndex, Tape2EnabledIndex, SpreadIndex,
                                          Tape1ShineIndex, Tape2ShineIndex, IsPlayingIndex };
        static constexpr long rarely[] = { TimeMsIndex, TimeNotesIndex, BpmIndex, TimeModeIndex, FreezeIndex, Tape1GainIndex,
                                           Tape2GainIndex };
        if (! calm && random() % 4 == 0)
            return rarely[random() % (sizeof rarely / sizeof rarely[0])];
        return often[random() % (sizeof often / sizeof often[0])];
    }

    struct Scenario
    {
        double rate;
        int frames, channels;
        unsigned seed;
    };

    uint64_t runSession (const Scenario& scenario, int blocks, bool stepByStep)
    {
        RandomRamp::seed.store (RandomRamp::initialSeed);
        auto state = createDspState (scenario.rate, 512);
        std::vector<double> tape ((size_t) scenario.frames * (size_t) scenario.channels, 0.0);
        state->tapeHeader->frames = scenario.frames;
        state->tapeHeader->channels = scenario.channels;
        setparameter (*state, 0, 0.0, tape.data());

        constexpr int maxBlock = 2048;
        std::vector<double> inL (maxBlock), inR (maxBlock);
        std::vector<std::vector<double>> out (6, std::vector<double> (maxBlock));
        const double* inputs[2] = { inL.data(), inR.data() };
        double* outputs[6];
        for (size_t k = 0; k < 6; ++k)
            outputs[k] = out[k].data();

        std::mt19937 random (scenario.seed);
        std::normal_distribution<double> noise (0.0, 0.5);
        const int blockSizes[] = { 1, 7, 32, 64, 128, 512, 512, 512, 700, 2048 };
        Hash hash;
        long sample = 0;

        // Busy and calm stretches in turn.
        constexpr int busyBlocks = 250, calmBlocks = 1500;
        for (int block = 0; block < blocks; ++block)
        {
            const int inCycle = block % (busyBlocks + calmBlocks);
            const bool calm = inCycle >= busyBlocks;
            if (inCycle == busyBlocks)
            {
                // Heavy settings at the start of a calm stretch.
                using namespace DspPatch;
                for (long index : { Tape1EnabledIndex, Tape2EnabledIndex, Tape1ReverseIndex, Tape2ReverseIndex, IsPlayingIndex })
                    setparameter (*state, index, 1.0);
                setparameter (*state, Tape1AgeIndex, 100.0);
                setparameter (*state, Tape2AgeIndex, (double) (random() % 101));
                setparameter (*state, FeedbackIndex, 80.0);
                setparameter (*state, FreezeIndex, 0.0);
            }
            else if (calm && inCycle % 500 == 100)
            {
                setparameter (*state, DspPatch::FreezeIndex, 1.0); // a short freeze in the calm
            }
            else if (calm && inCycle % 500 == 130)
            {
                setparameter (*state, DspPatch::FreezeIndex, 0.0);
            }
            else if (random() % (calm ? 12 : 5) == 0)
            {
                const int changes = 1 + (int) (random() % (calm ? 2 : 4));
                for (int c = 0; c < changes; ++c)
                {
                    const long index = randomIndex (random, calm);
                    setparameter (*state, index, randomSetting (random, index));
                }
            }

            const int n = blockSizes[random() % (sizeof blockSizes / sizeof blockSizes[0])];
            const bool silent = random() % 7 == 0;
            for (int i = 0; i < n; ++i, ++sample)
            {
                inL[(size_t) i] = silent ? 0.0 : noise (random);
                inR[(size_t) i] = silent ? 0.0 : (sample % 997 == 0 ? 1.0 : noise (random));
            }

            if (stepByStep)
                performOneHeadAtATime (*state, inputs, outputs, n);
            else
                perform (*state, inputs, outputs, n);

            for (size_t k = 0; k < 6; ++k)
                for (int i = 0; i < n; ++i)
                    hash.add (out[k][(size_t) i]);
        }

        for (double x : tape)
            hash.add (x);
        hash.add (RandomRamp::seed.load());
        return hash.value;
    }
}

int main (int argc, char** argv)
{
    const int blocks = argc > 1 ? std::atoi (argv[1]) : 7000;
    const Scenario scenarios[] = {
        { 48000, 400000, 2, 1 }, { 44100, 400000, 2, 2 }, { 96000, 800000, 2, 3 }, { 48000, 3000, 2, 4 },
        { 44100.7, 400000, 2, 5 }, { 22050, 400000, 1, 6 }, { 8000, 100000, 2, 7 }, { 48000, 400000, 2, 8 },
    };

    uint64_t first = 0;
    bool allSame = true;
    for (const bool wide : { true, false })
    {
        WideCode::allow (wide);
        for (const bool stepByStep : { false, true })
        {
            Hash hash;
            for (const auto& scenario : scenarios)
                hash.add (runSession (scenario, blocks, stepByStep));
            std::printf ("%-8s %-13s %016" PRIx64 "\n", WideCode::inUse() ? "AVX2" : "baseline",
                         stepByStep ? "step by step" : "perform", hash.value);
            if (first == 0)
                first = hash.value;
            allSame = allSame && hash.value == first;
        }
    }
    std::printf ("session hash %016" PRIx64 "%s\n", first, allSame ? "" : " (the paths differ)");
    return allSame ? 0 : 1;
}
