#include "LoopDelay.h"

#include "NoteValues.h"
#include "SteadyRun.h"
#include "TapePair.h"
#include "TapeReadHead.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

namespace
{
    using TapePair::Vec;
    using TapePair::both;
    using TapePair::lanes;
    using TapePair::lane0;
    using TapePair::lane1;

    // The two tapes' gain smoothers side by side (lane 0 tape 1, lane 1 tape 2).
    struct GainPair
    {
        Vec first, previous, target, smoothed;
    };

    GainPair packGains (const Gain& a, const Gain& b) noexcept
    {
        return { lanes (a.first, b.first), lanes (a.previous, b.previous), lanes (a.target, b.target), lanes (a.smoothed, b.smoothed) };
    }

    void unpackGains (const GainPair& p, Gain& a, Gain& b) noexcept
    {
        a = { lane0 (p.first), lane0 (p.previous), lane0 (p.target), lane0 (p.smoothed) };
        b = { lane1 (p.first), lane1 (p.previous), lane1 (p.target), lane1 (p.smoothed) };
    }

    // A smoother whose setting has not changed since its last sample only glides.
    bool gainsSettled (const GainPair& p, Vec settings) noexcept
    {
        return _mm_movemask_pd (_mm_and_pd (_mm_cmpeq_pd (p.first, both (0.0)), _mm_cmpeq_pd (p.previous, settings))) == 3;
    }

    bool sameBits (double a, double b) noexcept
    {
        return std::memcmp (&a, &b, sizeof a) == 0;
    }

    // The factors of the pan law for both tapes: (4 - (1 - pan)) and (1 - pan) on the left,
    // (4 - pan) and pan on the right.
    struct PanFactors
    {
        Vec leftOuter, leftInner, rightOuter, rightInner;
    };

    PanFactors panFactors (double tape1Pan, double tape2Pan) noexcept
    {
        return { lanes (4.0 - (1.0 - tape1Pan), 4.0 - (1.0 - tape2Pan)), lanes (1.0 - tape1Pan, 1.0 - tape2Pan),
                 lanes (4.0 - tape1Pan, 4.0 - tape2Pan), lanes (tape1Pan, tape2Pan) };
    }

    // The block routine. Every sample is worked out in one of three ways, all with the same
    // arithmetic in the same order, so the choice never shows in the output:
    //  - step by step, one head after the other (always, when usePair is false);
    //  - both heads side by side in the lanes of SSE2 registers (TapePair), when the heads'
    //    filters and latches are settled and nothing is frozen;
    //  - a steady run (SteadyRun), for stretches in which the loop length, the Age depths and
    //    the gains are at rest too, which takes everything that stands still out of the loop.
    template <bool usePair>
    void performBlock (DspState& s, const double* const* inputs, double* const* outputs, int n) noexcept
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
        auto heads = TapePair::pack (DspRegisters::loadTape1 (s), DspRegisters::loadTape2 (s));
        auto ramp = DspRegisters::loadRamp (s);
        auto gains = packGains ({ s.tape1GainFirst, s.tape1GainPrev, s.tape1GainTarget, s.tape1GainSmoothed },
                                { s.tape2GainFirst, s.tape2GainPrev, s.tape2GainTarget, s.tape2GainSmoothed });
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

        // Whether the heads, gains and pans are in the steady state the pair reproduces; checked
        // again after every sample that runs the heads one by one.
        const auto pairValues = TapePair::blockValues (params1, params2);
        const Vec gainSettings = lanes (tape1Gain, tape2Gain);
        auto pairReady = [&]
        {
            return usePair && tape.data != nullptr && tape.channels >= 2 && spread == spreadPrev
                   && gainsSettled (gains, gainSettings) && TapePair::headsSettled (heads, pairValues);
        };
        bool pairUsable = pairReady();
        auto pans = panFactors (tape1Pan, tape2Pan);

        // Whether everything but the write head, the filters and the ramp stands still, so that
        // the samples from here on can go to the steady run; fills in the run's settings.
        const double timeSum = timeMs + timeNotes + timeMode + bpm;
        auto steadyFrom = [&] (SteadyRun::Settings& k) -> bool
        {
            if (! (pairUsable && writeCounter > -1.0 && recomputeCount >= 500.0 && firstSample != 1.0 && ! (timeSum != timeSumPrev)
                   && (timeMode == 0.0 || sameBits (playing, isPlayingPrev))
                   && freezeLatch == 0.0 && sameBits (freezePrev, freezeLatch) && sameBits (loopStartPrev, 0.0)
                   && ! (std::fabs (loopLength) <= 2.220446049250313e-16) && loopLength > 0.0
                   && sameBits (flush ((targetLength - loopLength) * glideStep + loopLength), loopLength)
                   && sameBits (spread, spreadPrev) && TapePair::depthAtRest (heads, pairValues)))
                return false;

            const Vec moved = TapePair::flush (_mm_add_pd (_mm_mul_pd (_mm_sub_pd (gains.target, gains.smoothed), both (0.005)),
                                                           gains.smoothed));
            if (! (TapePair::sameBits (moved, gains.smoothed) && TapePair::sameBits (gains.previous, gainSettings)
                   && _mm_movemask_pd (_mm_cmpeq_pd (gains.first, both (0.0))) == 3
                   && TapePair::sameBits (TapePair::select (pairValues.enabled, pairValues.cutoff, heads.freqPrevL), heads.freqPrevL)
                   && TapePair::sameBits (TapePair::select (pairValues.enabled, pairValues.cutoff, heads.freqPrevR), heads.freqPrevR)
                   && (_mm_movemask_pd (_mm_cmplt_pd (heads.depth, both (0.0))) & pairValues.enabledBits) == 0
                   && ((_mm_movemask_pd (_mm_cmpneq_pd (heads.depth, both (0.0))) & pairValues.enabledBits) == 0
                       || ramp.periodMsPrev == RandomRamp::periodMs)))
                return false;

            double edge;
            {
                const double x = (std::min (300.0, loopLength) - 100.0) * 0.005;
                edge = isFiniteValue (x) ? x * (-0.49) + 0.5 : 0.5;
            }
            k = { loopLength, edge, sameBits (freeze, freezeLatch), fb, dry, wet, tape,
                  pairValues.enabled, pairValues.enabledBits, heads.speedLatch, heads.reverseLatch, pairValues.reversed,
                  heads.depth, heads.coefL, heads.coefR, gains.smoothed,
                  pans.leftOuter, pans.leftInner, pans.rightOuter, pans.rightInner };
            return SteadyRun::accepts (k);
        };
        int nextSteadyAttempt = 0;

        for (int i = 0; i < n; ++i)
        {
            if (usePair && i >= nextSteadyAttempt)
            {
                SteadyRun::Settings settings;
                if (steadyFrom (settings))
                {
                    SteadyRun::State steady { writeCounter, heads.filterL, heads.filterR, ramp };
                    i = SteadyRun::run (settings, steady, s.steadyWindows, inputs, outputs, i, n);
                    writeCounter = steady.writeCounter;
                    heads.filterL = steady.filterL;
                    heads.filterR = steady.filterR;
                    ramp = steady.ramp;
                    if (i >= n)
                        break;
                    nextSteadyAttempt = i + 1; // the sample that ended the run goes step by step
                }
                else
                {
                    nextSteadyAttempt = i + 8;
                }
            }

            const double xL = inL[i];
            const double xR = inR[i];

            // Loop length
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

            // Tapes, gains and outputs: both heads at once in the steady state ...
            if (pairUsable && ! firstOfState && trigger == 0.0 && freezeLatch == 0.0
                && ! (std::fabs (loopLength) <= 2.220446049250313e-16))
            {
                const TapePair::SampleContext context { tape, ramp, pos, loopLength, edge };
                TapePair::Output y;
                if (TapePair::process (heads, pairValues, context, y))
                {
                    gains.smoothed = TapePair::flush (_mm_add_pd (_mm_mul_pd (_mm_sub_pd (gains.target, gains.smoothed), both (0.005)),
                                                                  gains.smoothed));
                    const Vec leftGained = _mm_mul_pd (y.left, gains.smoothed);
                    const Vec rightGained = _mm_mul_pd (y.right, gains.smoothed);
                    const Vec third = both (0.33333333333333);
                    const Vec left = _mm_mul_pd (_mm_mul_pd (_mm_mul_pd (pans.leftOuter, leftGained), pans.leftInner), third);
                    const Vec right = _mm_mul_pd (_mm_mul_pd (_mm_mul_pd (pans.rightOuter, rightGained), pans.rightInner), third);
                    const Vec wetSum = _mm_add_pd (_mm_unpacklo_pd (left, right), _mm_unpackhi_pd (left, right));
                    const Vec out = _mm_add_pd (_mm_mul_pd (lanes (xL, xR), both (dry)), _mm_mul_pd (both (wet), wetSum));
                    _mm_store_sd (outL + i, out);
                    _mm_storeh_pd (outR + i, out);

                    const Vec q = _mm_div_pd (y.visual, both (loopLength));
                    const Vec visual = TapePair::select (TapePair::isFinite (q), _mm_sub_pd (_mm_mul_pd (both (2.0), q), both (1.0)),
                                                         both (-1.0));
                    _mm_store_sd (outViz1 + i, visual);
                    _mm_storeh_pd (outViz2 + i, visual);

                    const Vec audio = _mm_add_pd (leftGained, rightGained);
                    _mm_store_sd (outAudio1 + i, audio);
                    _mm_storeh_pd (outAudio2 + i, audio);
                    continue;
                }
            }

            // ... and otherwise one head after the other.
            DspRegisters::TapeHead head1, head2;
            TapePair::unpack (heads, head1, head2);
            Gain gain1, gain2;
            unpackGains (gains, gain1, gain2);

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
                pans = panFactors (tape1Pan, tape2Pan);
            }
            spreadPrev = spread;

            // Outputs
            outL[i] = xL * dry + wet * (panLeft (y1.left, g1, tape1Pan) + panLeft (y2.left, g2, tape2Pan));
            outR[i] = xR * dry + wet * (panRight (y1.right, g1, tape1Pan) + panRight (y2.right, g2, tape2Pan));
            outViz1[i] = visualOutput (y1.visual, loopLength);
            outViz2[i] = visualOutput (y2.visual, loopLength);
            outAudio1[i] = y1.left * g1 + y1.right * g1;
            outAudio2[i] = y2.left * g2 + y2.right * g2;

            heads = TapePair::pack (head1, head2);
            gains = packGains (gain1, gain2);
            pairUsable = pairReady();
        }

        DspRegisters::TapeHead head1, head2;
        TapePair::unpack (heads, head1, head2);
        Gain gain1, gain2;
        unpackGains (gains, gain1, gain2);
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
}

void perform (DspState& s, const double* const* inputs, double* const* outputs, int n) noexcept
{
    performBlock<true> (s, inputs, outputs, n);
}

void performOneHeadAtATime (DspState& s, const double* const* inputs, double* const* outputs, int n) noexcept
{
    performBlock<false> (s, inputs, outputs, n);
}
