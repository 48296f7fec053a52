#include "LoopDelay.h"

#include "NoteValues.h"
#include "TapeReadHead.h"

#include <algorithm>
#include <cmath>

namespace
{
    using namespace DspNumerics;

    double loopTargetLength (const DspState& s, double timeMode, double timeMs, double timeNotes, double bpm) noexcept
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
        return (s.rate * 0.001) * ms;
    }

    struct GainFields
    {
        RelaxedDouble& setting;
        double& first;
        double& previous;
        double& target;
        double& smoothed;
    };

    inline double smoothedGain (const GainFields& f) noexcept
    {
        const double setting = f.setting.load();
        if (f.first != 0.0 || setting != f.previous)
        {
            f.first = 0.0;
            f.target = setting > -64.0 ? std::pow (10.0, setting * 0.05) : 0.0;
        }
        f.previous = setting;
        f.smoothed = flush ((f.target - f.smoothed) * 0.005 + f.smoothed);
        return f.smoothed;
    }

    inline double visualOutput (double visual, double loop) noexcept
    {
        const double q = loop == 0.0 ? 0.0 : visual / loop;
        return isFiniteValue (q) ? 2.0 * q - 1.0 : -1.0;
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

    const auto tape1 = TapeReadHead::tape1 (s);
    const auto tape2 = TapeReadHead::tape2 (s);
    const GainFields gain1 { s.Tape1Gain, s.tape1GainFirst, s.tape1GainPrev, s.tape1GainTarget, s.tape1GainSmoothed };
    const GainFields gain2 { s.Tape2Gain, s.tape2GainFirst, s.tape2GainPrev, s.tape2GainTarget, s.tape2GainSmoothed };

    for (int i = 0; i < n; ++i)
    {
        const double xL = inL[i];
        const double xR = inR[i];

        // Loop length
        const double timeMs = s.TimeMs.load();
        const double timeNotes = s.TimeNotes.load();
        const double timeMode = s.TimeMode.load();
        const double bpm = s.bpm.load();

        const double timeSum = timeMs + timeNotes + timeMode + bpm;
        const bool timeChanged = timeSum != s.timeSumPrev;
        s.timeSumPrev = timeSum;

        if (s.recomputeCount < 500.0)
        {
            s.recomputeCount += 1.0;
            s.targetLength = loopTargetLength (s, timeMode, timeMs, timeNotes, bpm);
        }
        else if (timeChanged)
        {
            s.targetLength = loopTargetLength (s, timeMode, timeMs, timeNotes, bpm);
        }

        s.loopLength = flush ((s.targetLength - s.loopLength) * (1.0 / std::max (std::fabs (s.glideSamples), 1.0)) + s.loopLength);

        const bool firstOfState = s.firstSample == 1.0;
        if (firstOfState)
        {
            s.glideSamples = s.rate * 0.001 * 500.0;
            s.firstSample = 0.0;
        }

        // Transport reset (synchronised mode only)
        bool reset = false;
        if (timeMode != 0.0)
        {
            const double playing = s.isPlaying.load();
            const double d = playing - s.isPlayingPrev;
            s.isPlayingPrev = playing;
            reset = d > 0.0;
        }

        // Write head
        if (reset)
        {
            s.writeCounter = 0.0;
        }
        else
        {
            s.writeCounter = flush (s.writeCounter + 1.0);
            if (s.loopLength > 0.0 && s.writeCounter >= s.loopLength)
            {
                const int32_t k = truncToInt32 (s.writeCounter / s.loopLength);
                s.writeCounter = s.writeCounter - static_cast<double> (k) * s.loopLength;
                s.freezeLatch = s.Freeze.load();
            }
        }

        const int32_t pos = truncToInt32 (s.writeCounter);

        if (pos >= 0 && static_cast<int64_t> (pos) < s.tapeFrames && s.tapeData != nullptr && s.freezeLatch == 0.0)
        {
            double* frame = s.tapeData + static_cast<int64_t> (pos) * s.tapeChannels;
            frame[0] = frame[0] * fb + xL;
            if (s.tapeChannels >= 2)
                frame[1] = frame[1] * fb + xR;
        }

        {
            const double d = s.freezeLatch - s.freezePrev;
            s.freezePrev = s.freezeLatch;
            if (d != 0.0)
                s.frozenLength = s.loopLength;
        }

        // Window edge and latch trigger
        double edge;
        {
            const double x = s.loopLength <= 0.0 ? -0.5 : (std::min (300.0, s.loopLength) - 100.0) * 0.005;
            edge = isFiniteValue (x) ? x * (-0.49) + 0.5 : 0.5;
        }

        const double atStart = pos == 1 ? 1.0 : 0.0;
        const double trigger = sign (atStart - s.loopStartPrev) + (reset ? 1.0 : 0.0);
        s.loopStartPrev = atStart;

        // Tapes
        const auto y1 = TapeReadHead::process (s, tape1, pos, s.loopLength, edge, trigger);
        const auto y2 = TapeReadHead::process (s, tape2, pos, s.loopLength, edge, trigger);

        // Gains
        const double g1 = smoothedGain (gain1);
        const double g2 = smoothedGain (gain2);

        // Spread
        const double spread = s.Spread.load();
        if (firstOfState || spread != s.spreadPrev)
        {
            const double amount = spread * 0.01;
            const double half = isFiniteValue (amount) ? amount * 0.5 : 0.0;
            s.tape1Pan = 0.5 - half;
            s.tape2Pan = 0.5 + half;
        }
        s.spreadPrev = spread;

        // Outputs
        const double p1 = s.tape1Pan;
        const double p2 = s.tape2Pan;
        const double left1 = (4.0 - (1.0 - p1)) * (y1.left * g1) * (1.0 - p1) * 0.33333333333333;
        const double right1 = (4.0 - p1) * (y1.right * g1) * p1 * 0.33333333333333;
        const double left2 = (4.0 - (1.0 - p2)) * (y2.left * g2) * (1.0 - p2) * 0.33333333333333;
        const double right2 = (4.0 - p2) * (y2.right * g2) * p2 * 0.33333333333333;

        outL[i] = xL * dry + wet * (left1 + left2);
        outR[i] = xR * dry + wet * (right1 + right2);
        outViz1[i] = visualOutput (y1.visual, s.loopLength);
        outViz2[i] = visualOutput (y2.visual, s.loopLength);
        outAudio1[i] = y1.left * g1 + y1.right * g1;
        outAudio2[i] = y2.left * g2 + y2.right * g2;
    }
}
