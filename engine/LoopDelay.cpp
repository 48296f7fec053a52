#include "LoopDelay.h"

#include "NoteValues.h"
#include "TapeReadHead.h"

#include <algorithm>
#include <cmath>

namespace
{
    using namespace DspNumerics;

    double loopTargetLength (double rate, double timeMode, double timeMs, double timeNotes, double bpm) noexcept
    {
        double ms;
        if (timeMode == 0.0)
        {
            ms = timeMs;
        }
        else
        {
            const double beat = bpm == 0.0 ? 0.0 : (60.0 / bpm) * 1000.0;
            ms = NoteValues::lengthMs (beat, truncToInt32 (timeNotes));
        }
        return (rate * 0.001) * ms;
    }

    struct Gain
    {
        double first, previous, target, smoothed;

        double next (double setting) noexcept
        {
            if (first != 0.0 || setting != previous)
            {
                first = 0.0;
                target = setting > -64.0 ? std::pow (10.0, setting * 0.05) : 0.0;
            }
            previous = setting;
            smoothed = flush ((target - smoothed) * 0.005 + smoothed);
            return smoothed;
        }
    };

    inline double visualOutput (double visual, double loop) noexcept
    {
        const double q = loop == 0.0 ? 0.0 : visual / loop;
        return isFiniteValue (q) ? 2.0 * q - 1.0 : -1.0;
    }

    inline double panLeft (double y, double gain, double pan) noexcept
    {
        return (4.0 - (1.0 - pan)) * (y * gain) * (1.0 - pan) * 0.33333333333333;
    }

    inline double panRight (double y, double gain, double pan) noexcept
    {
        return (4.0 - pan) * (y * gain) * pan * 0.33333333333333;
    }
}

void perform (DspState& s, const double* const* inputs, double* const* outputs, int n) noexcept
{
    const double* inL = inputs[0];
    const double* inR = inputs[1];
    double* outL = outputs[0];
    double* outR = outputs[1];
    double* outViz1 = outputs[2];
    double* outViz2 = outputs[3];
    double* outAudio1 = outputs[4];
    double* outAudio2 = outputs[5];

    const double fb = s.Feedback.load() * 0.01;
    const double m = s.Mix.load() * 0.01;
    const double dry = (2.0 - (1.0 - m)) * (1.0 - m);
    const double wet = (2.0 - m) * m;

    // Working copies of the state (stored back at the end of the block).
    const double rate = s.rate;
    const auto tape = DspRegisters::tapeOf (s);
    auto head1 = DspRegisters::loadTape1 (s);
    auto head2 = DspRegisters::loadTape2 (s);
    auto ramp = DspRegisters::loadRamp (s);
    Gain gain1 { s.tape1GainFirst, s.tape1GainPrev, s.tape1GainTarget, s.tape1GainSmoothed };
    Gain gain2 { s.tape2GainFirst, s.tape2GainPrev, s.tape2GainTarget, s.tape2GainSmoothed };
    double timeSumPrev = s.timeSumPrev, recomputeCount = s.recomputeCount, targetLength = s.targetLength;
    double loopLength = s.loopLength, glideSamples = s.glideSamples, firstSample = s.firstSample;
    double isPlayingPrev = s.isPlayingPrev, writeCounter = s.writeCounter, freezeLatch = s.freezeLatch;
    double freezePrev = s.freezePrev, frozenLength = s.frozenLength, loopStartPrev = s.loopStartPrev;
    double spreadPrev = s.spreadPrev, tape1Pan = s.tape1Pan, tape2Pan = s.tape2Pan;
    double glideStep = 1.0 / std::max (std::fabs (glideSamples), 1.0);

    // Parameter values are taken once per block: a change that another thread makes while the
    // block runs is taken up by the next block, as if it had arrived just after this one.
    const auto params1 = TapeReadHead::tape1 (s);
    const auto params2 = TapeReadHead::tape2 (s);
    const double timeMs = s.TimeMs.load();
    const double timeNotes = s.TimeNotes.load();
    const double timeMode = s.TimeMode.load();
    const double bpm = s.bpm.load();
    const double playing = s.isPlaying.load();
    const double freeze = s.Freeze.load();
    const double tape1Gain = s.Tape1Gain.load();
    const double tape2Gain = s.Tape2Gain.load();
    const double spread = s.Spread.load();

    for (int i = 0; i < n; ++i)
    {
        const double xL = inL[i];
        const double xR = inR[i];

        // Loop length
        const double timeSum = timeMs + timeNotes + timeMode + bpm;
        const bool timeChanged = timeSum != timeSumPrev;
        timeSumPrev = timeSum;

        if (recomputeCount < 500.0)
        {
            recomputeCount += 1.0;
            targetLength = loopTargetLength (rate, timeMode, timeMs, timeNotes, bpm);
        }
        else if (timeChanged)
        {
            targetLength = loopTargetLength (rate, timeMode, timeMs, timeNotes, bpm);
        }

        loopLength = flush ((targetLength - loopLength) * glideStep + loopLength);

        const bool firstOfState = firstSample == 1.0;
        if (firstOfState)
        {
            glideSamples = rate * 0.001 * 500.0;
            glideStep = 1.0 / std::max (std::fabs (glideSamples), 1.0);
            firstSample = 0.0;
        }

        // Transport reset (synchronised mode only)
        bool reset = false;
        if (timeMode != 0.0)
        {
            const double d = playing - isPlayingPrev;
            isPlayingPrev = playing;
            reset = d > 0.0;
        }

        // Write head
        if (reset)
        {
            writeCounter = 0.0;
        }
        else
        {
            writeCounter = flush (writeCounter + 1.0);
            if (loopLength > 0.0 && writeCounter >= loopLength)
            {
                const int32_t k = truncToInt32 (writeCounter / loopLength);
                writeCounter = writeCounter - static_cast<double> (k) * loopLength;
                freezeLatch = freeze;
            }
        }

        const int32_t pos = truncToInt32 (writeCounter);

        if (freezeLatch == 0.0 && pos >= 0 && static_cast<int64_t> (pos) < tape.frames && tape.data != nullptr)
        {
            double* frame = tape.data + static_cast<int64_t> (pos) * tape.channels;
            frame[0] = frame[0] * fb + xL;
            if (tape.channels >= 2)
                frame[1] = frame[1] * fb + xR;
        }

        {
            const double d = freezeLatch - freezePrev;
            freezePrev = freezeLatch;
            if (d != 0.0)
                frozenLength = loopLength;
        }

        // Window edge and latch trigger
        double edge;
        {
            const double x = loopLength <= 0.0 ? -0.5 : (std::min (300.0, loopLength) - 100.0) * 0.005;
            edge = isFiniteValue (x) ? x * (-0.49) + 0.5 : 0.5;
        }

        const double atStart = pos == 1 ? 1.0 : 0.0;
        const double trigger = sign (atStart - loopStartPrev) + (reset ? 1.0 : 0.0);
        loopStartPrev = atStart;

        // Tapes
        const TapeReadHead::Context context { tape, ramp, rate, freezeLatch, frozenLength };
        const auto y1 = TapeReadHead::process (params1, head1, context, pos, loopLength, edge, trigger);
        const auto y2 = TapeReadHead::process (params2, head2, context, pos, loopLength, edge, trigger);

        // Gains
        const double g1 = gain1.next (tape1Gain);
        const double g2 = gain2.next (tape2Gain);

        // Spread
        if (firstOfState || spread != spreadPrev)
        {
            const double amount = spread * 0.01;
            const double half = isFiniteValue (amount) ? amount * 0.5 : 0.0;
            tape1Pan = 0.5 - half;
            tape2Pan = 0.5 + half;
        }
        spreadPrev = spread;

        // Outputs
        outL[i] = xL * dry + wet * (panLeft (y1.left, g1, tape1Pan) + panLeft (y2.left, g2, tape2Pan));
        outR[i] = xR * dry + wet * (panRight (y1.right, g1, tape1Pan) + panRight (y2.right, g2, tape2Pan));
        outViz1[i] = visualOutput (y1.visual, loopLength);
        outViz2[i] = visualOutput (y2.visual, loopLength);
        outAudio1[i] = y1.left * g1 + y1.right * g1;
        outAudio2[i] = y2.left * g2 + y2.right * g2;
    }

    DspRegisters::storeTape1 (s, head1);
    DspRegisters::storeTape2 (s, head2);
    DspRegisters::storeRamp (s, ramp);
    s.tape1GainFirst = gain1.first; s.tape1GainPrev = gain1.previous; s.tape1GainTarget = gain1.target; s.tape1GainSmoothed = gain1.smoothed;
    s.tape2GainFirst = gain2.first; s.tape2GainPrev = gain2.previous; s.tape2GainTarget = gain2.target; s.tape2GainSmoothed = gain2.smoothed;
    s.timeSumPrev = timeSumPrev; s.recomputeCount = recomputeCount; s.targetLength = targetLength;
    s.loopLength = loopLength; s.glideSamples = glideSamples; s.firstSample = firstSample;
    s.isPlayingPrev = isPlayingPrev; s.writeCounter = writeCounter; s.freezeLatch = freezeLatch;
    s.freezePrev = freezePrev; s.frozenLength = frozenLength; s.loopStartPrev = loopStartPrev;
    s.spreadPrev = spreadPrev; s.tape1Pan = tape1Pan; s.tape2Pan = tape2Pan;
}
