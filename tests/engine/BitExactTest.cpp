#include "engine/DspState.h"
#include "engine/LoopDelay.h"
#include "engine/RandomRamp.h"
#include "CodeBuilds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

// Locks the sound to the last bit: six scenarios (three rates, default and heavy settings, with
// time, freeze, speed, gain, spread, tempo and transport changes along the way) are hashed.
// Any change of arithmetic, order of operations or compiler contraction changes the hash; both
// builds of the hottest code (WideCode.h) give it.
TEST (LoopDelay, OutputIsBitExact)
{
    forEachCodeBuild ([&]
    {
        uint64_t hash = 1469598103934665603ull;
        auto mix = [&] (double v)
        {
            uint64_t bits;
            std::memcpy (&bits, &v, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        };

        for (int scenario = 0; scenario < 6; ++scenario)
        {
            RandomRamp::seed.store (RandomRamp::initialSeed);
            const double rates[] = { 44100, 48000, 96000 };
            auto state = createDspState (rates[scenario % 3], 512);
            std::vector<double> tape (4000000, 0.0);
            setparameter (*state, 0, 0, tape.data());
            auto set = [&] (long index, double value) { setparameter (*state, index, value); };

            if (scenario >= 3)
            {
                set (8, 100); set (11, 100); set (17, 1); set (19, 1);
                set (5, 80); set (21, 1); set (3, 120); set (4, 1);
            }

            std::vector<double> inL (512), inR (512);
            std::vector<std::vector<double>> out (6, std::vector<double> (512));
            const double* inputs[2] = { inL.data(), inR.data() };
            double* outputs[6];
            for (int k = 0; k < 6; ++k)
                outputs[k] = out[(size_t) k].data();

            long t = 0;
            for (int block = 0; block < 600; ++block)
            {
                for (int i = 0; i < 512; ++i, ++t)
                {
                    inL[(size_t) i] = std::sin (0.001 * (double) t) * (double) ((t / 7000) % 2);
                    inR[(size_t) i] = std::cos (0.0013 * (double) t) * 0.5;
                }
                if (block == 100) { set (14, 250); set (21, 0); }
                if (block == 200) { set (16, 1); set (1, 2); set (2, 0); }
                if (block == 300) { set (16, 0); set (9, -12); set (7, 10); set (10, 0); }
                if (block == 400) { set (21, 1); set (15, 9); set (4, 0); }
                if (block == 450) { set (4, 1); set (3, 0); }
                if (block == 500) { set (3, 97); set (17, 0); set (18, 0); }

                perform (*state, inputs, outputs, 512);
                for (int k = 0; k < 6; ++k)
                    for (int i = 0; i < 512; ++i)
                        mix (out[(size_t) k][(size_t) i]);
            }
        }

        EXPECT_EQ (hash, 0x472df1f1669fccfcull);
    });

}
