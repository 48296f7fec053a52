#pragma once

#include "engine/DspState.h"
#include "engine/LoopDelay.h"

#include <array>
#include <memory>
#include <vector>

// Runs the loop-delay patch directly on a state, one sample or block at a time, with the tape
// bound to storage owned by the harness (as the wrapper binds it).
struct DspHarness
{
    explicit DspHarness (double rate, int frames = 262144)
        : state (createDspState (rate, 1)),
          tape ((size_t) frames * 2, 0.0)
    {
        state->tapeHeader->frames = frames;
        setparameter (*state, 0, 0.0, tape.data());
    }

    void set (int index, double value) { setparameter (*state, index, value); }

    // Processes one stereo sample and returns the six outputs.
    std::array<double, 6> step (double left = 0.0, double right = 0.0)
    {
        const double* inputs[2] = { &left, &right };
        std::array<double, 6> out {};
        double* outputs[6] = { &out[0], &out[1], &out[2], &out[3], &out[4], &out[5] };
        perform (*state, inputs, outputs, 1);
        return out;
    }

    void run (int samples)
    {
        for (int i = 0; i < samples; ++i)
            step();
    }

    double tapeLeft (int frame) const { return tape[(size_t) frame * 2]; }
    double tapeRight (int frame) const { return tape[(size_t) frame * 2 + 1]; }
    void fillTape (double value) { std::fill (tape.begin(), tape.end(), value); }

    std::unique_ptr<DspState> state;
    std::vector<double> tape;
};
