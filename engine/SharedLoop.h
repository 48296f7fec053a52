#pragma once

#include "DspRegisters.h"
#include "NoteValues.h"

#include <algorithm>
#include <cmath>

// The loop both read heads follow, one sample at a time: its length and the glide towards it,
// the transport reset, the write head that records the input, the freeze latch, the window edge
// and the latch trigger. The block routine runs these steps for every sample it does not hand to
// the steady run.
namespace SharedLoop
{
    // The loop's part of the state, as the block routine works on it (glideStep follows from
    // glideSamples and is not kept in the state).
    struct State
    {
        double timeSumPrev, recomputeCount, targetLength;
        double length, glideSamples, glideStep, firstSample;
        double isPlayingPrev, writeCounter;
        double freezeLatch, freezePrev, frozenLength;
        double loopStartPrev;
    };

    // The block's settings of the loop (taken once per block).
    struct Settings
    {
        double rate;
        double timeMs, timeNotes, timeMode, bpm, timeSum;
        double playing, freeze, feedback;
        DspRegisters::Tape tape;
    };

    // What one sample of the loop hands to the heads.
    struct Sample
    {
        int32_t pos;       // the write head's frame
        double edge;       // the window edge
        double trigger;    // non-zero when the heads latch their speed and direction
        bool firstOfState; // the state's very first sample
    };

    // Loops shorter than this (in samples) count as no loop.
    constexpr double lengthTolerance = 2.220446049250313e-16;

    //==============================================================================================
    // Loop length and its glide

    inline double glideStepOf (double glideSamples) noexcept
    {
        return 1.0 / std::max (std::fabs (glideSamples), 1.0);
    }

    inline double targetLength (const Settings& k) noexcept
    {
        double ms;
        if (k.timeMode == 0.0)
        {
            ms = k.timeMs;
        }
        else
        {
            const double beat = k.bpm == 0.0 ? 0.0 : (60.0 / k.bpm) * 1000.0;
            ms = NoteValues::lengthMs (beat, DspNumerics::truncToInt32 (k.timeNotes));
        }
        return (k.rate * 0.001) * ms;
    }

    // The loop length one glide step further towards its target.
    inline double glided (const State& l) noexcept
    {
        return DspNumerics::flush ((l.targetLength - l.length) * l.glideStep + l.length);
    }

    // The target follows the time settings (worked out anew for the first 500 samples and on any
    // change); the length glides towards it, over 500 ms from the state's first sample on.
    // Returns whether this is the state's first sample.
    inline bool glideLength (State& l, const Settings& k) noexcept
    {
        const bool timeChanged = k.timeSum != l.timeSumPrev;
        l.timeSumPrev = k.timeSum;
        if (l.recomputeCount < 500.0)
        {
            l.recomputeCount += 1.0;
            l.targetLength = targetLength (k);
        }
        else if (timeChanged)
        {
            l.targetLength = targetLength (k);
        }

        l.length = glided (l);

        const bool firstOfState = l.firstSample == 1.0;
        if (firstOfState)
        {
            l.glideSamples = k.rate * 0.001 * 500.0;
            l.glideStep = glideStepOf (l.glideSamples);
            l.firstSample = 0.0;
        }
        return firstOfState;
    }

    //==============================================================================================
    // Transport reset and the write head

    // Whether the transport has just started (synchronised mode only).
    inline bool transportReset (State& l, const Settings& k) noexcept
    {
        if (k.timeMode == 0.0)
            return false;
        const double d = k.playing - l.isPlayingPrev;
        l.isPlayingPrev = k.playing;
        return d > 0.0;
    }

    // The freeze setting is taken over when the write head wraps.
    inline void latchFreeze (State& l, const Settings& k) noexcept
    {
        l.freezeLatch = k.freeze;
    }

    // Moves the write head on (back to 0 on a reset) and returns its frame.
    inline int32_t moveWriteHead (State& l, const Settings& k, bool reset) noexcept
    {
        using namespace DspNumerics;
        if (reset)
        {
            l.writeCounter = 0.0;
        }
        else
        {
            l.writeCounter = flush (l.writeCounter + 1.0);
            if (l.length > 0.0 && l.writeCounter >= l.length)
            {
                const int32_t wraps = truncToInt32 (l.writeCounter / l.length);
                l.writeCounter = l.writeCounter - static_cast<double> (wraps) * l.length;
                latchFreeze (l, k);
            }
        }
        return truncToInt32 (l.writeCounter);
    }

    // Records the input over what the feedback keeps of the frame, unless frozen.
    inline void record (const State& l, const Settings& k, int32_t pos, double xL, double xR) noexcept
    {
        const auto& tape = k.tape;
        if (l.freezeLatch == 0.0 && pos >= 0 && static_cast<int64_t> (pos) < tape.frames && tape.data != nullptr)
        {
            double* frame = tape.data + static_cast<int64_t> (pos) * tape.channels;
            frame[0] = frame[0] * k.feedback + xL;
            if (tape.channels >= 2)
                frame[1] = frame[1] * k.feedback + xR;
        }
    }

    //==============================================================================================
    // The freeze latch

    // A frozen loop keeps the length it had when the latch last changed.
    inline void followFreezeLatch (State& l) noexcept
    {
        const double d = l.freezeLatch - l.freezePrev;
        l.freezePrev = l.freezeLatch;
        if (d != 0.0)
            l.frozenLength = l.length;
    }

    //==============================================================================================
    // Window edge and latch trigger

    // The fraction of a pass over which a head's window opens and closes.
    inline double windowEdge (double length) noexcept
    {
        const double x = length <= 0.0 ? -0.5 : (std::min (300.0, length) - 100.0) * 0.005;
        return DspNumerics::isFiniteValue (x) ? x * (-0.49) + 0.5 : 0.5;
    }

    // The heads latch their speed and direction when the write head reaches frame 1 and on a
    // transport reset.
    inline double latchTrigger (State& l, int32_t pos, bool reset) noexcept
    {
        const double atStart = pos == 1 ? 1.0 : 0.0;
        const double trigger = DspNumerics::sign (atStart - l.loopStartPrev) + (reset ? 1.0 : 0.0);
        l.loopStartPrev = atStart;
        return trigger;
    }

    //==============================================================================================
    // One sample of the loop

    [[gnu::always_inline]] inline Sample advance (State& l, const Settings& k, double xL, double xR) noexcept
    {
        const bool firstOfState = glideLength (l, k);
        const bool reset = transportReset (l, k);
        const int32_t pos = moveWriteHead (l, k, reset);
        record (l, k, pos, xL, xR);
        followFreezeLatch (l);
        const double edge = windowEdge (l.length);
        const double trigger = latchTrigger (l, pos, reset);
        return { pos, edge, trigger, firstOfState };
    }

    // Whether the heads can run side by side in this sample: no trigger, no freeze, a loop.
    inline bool pairCovers (const State& l, const Sample& sample) noexcept
    {
        return ! sample.firstOfState && sample.trigger == 0.0 && l.freezeLatch == 0.0 && ! (std::fabs (l.length) <= lengthTolerance);
    }

    // Whether the loop stands still from here on, so that the steady run can take the samples:
    // its length at rest, no time, transport or freeze change pending, no trigger to come but
    // the write head's own.
    inline bool atRest (const State& l, const Settings& k) noexcept
    {
        using DspNumerics::sameBits;
        return l.writeCounter > -1.0 && l.recomputeCount >= 500.0 && l.firstSample != 1.0 && ! (k.timeSum != l.timeSumPrev)
               && (k.timeMode == 0.0 || sameBits (k.playing, l.isPlayingPrev))
               && l.freezeLatch == 0.0 && sameBits (l.freezePrev, l.freezeLatch) && sameBits (l.loopStartPrev, 0.0)
               && ! (std::fabs (l.length) <= lengthTolerance) && l.length > 0.0 && sameBits (glided (l), l.length);
    }
}
