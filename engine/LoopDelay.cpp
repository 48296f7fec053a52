#include "LoopDelay.h"

#include "SharedLoop.h"
#include "SteadyRun.h"
#include "TapeMix.h"
#include "TapePair.h"
#include "TapeReadHead.h"

// The block routine. Every sample is worked out in one of three ways, all with the same
// arithmetic in the same order, so the choice never shows in the output:
//  - step by step, one head after the other (always, when usePair is false);
//  - both heads side by side in the lanes of SSE2 registers (TapePair), when the heads'
//    filters and latches are settled and nothing is frozen;
//  - a steady run (SteadyRun), for stretches in which the loop length, the Age depths and
//    the gains are at rest too, which takes everything that stands still out of the loop.
// The steps of a sample are the shared loop's (SharedLoop.h), the heads' (TapeReadHead.h,
// TapePair.h) and the mix's (TapeMix.h).
namespace
{
    using TapePair::Vec;
    using TapePair::both;
    using TapePair::lanes;

    // What the block takes from the parameters. Their values are taken once per block: a change
    // that another thread makes while the block runs is taken up by the next block, as if it had
    // arrived just after this one.
    struct Block
    {
        SharedLoop::Settings loop;
        TapeMix::Levels levels;
        TapeReadHead::Parameters tape1, tape2;
        TapePair::BlockValues pair;
        double tape1Gain, tape2Gain, spread;
        Vec gainSettings;
    };

    [[gnu::always_inline]] inline Block takeParameters (const DspState& s) noexcept
    {
        Block b;
        const double feedback = s.Feedback.load() * 0.01;
        b.levels = TapeMix::levels (s.Mix.load());
        b.tape1 = TapeReadHead::tape1 (s);
        b.tape2 = TapeReadHead::tape2 (s);
        const double timeMs = s.TimeMs.load();
        const double timeNotes = s.TimeNotes.load();
        const double timeMode = s.TimeMode.load();
        const double bpm = s.bpm.load();
        b.loop = { s.rate, timeMs, timeNotes, timeMode, bpm, timeMs + timeNotes + timeMode + bpm,
                   s.isPlaying.load(), s.Freeze.load(), feedback, DspRegisters::tapeOf (s) };
        b.tape1Gain = s.Tape1Gain.load();
        b.tape2Gain = s.Tape2Gain.load();
        b.spread = s.Spread.load();
        b.pair = TapePair::blockValues (b.tape1, b.tape2);
        b.gainSettings = lanes (b.tape1Gain, b.tape2Gain);
        return b;
    }

    // The block's working copies of the state's processing fields (see DspRegisters.h): loaded
    // once before the samples and stored once after them.
    struct Registers
    {
        SharedLoop::State loop;
        TapePair::Heads heads;
        DspRegisters::Ramp ramp;
        TapeMix::GainPair gains;
        TapeMix::Pans pans;
        TapeMix::PanFactors panFactors;
    };

    [[gnu::always_inline]] inline Registers loadRegisters (const DspState& s) noexcept
    {
        const SharedLoop::State loop { s.timeSumPrev, s.recomputeCount, s.targetLength,
                                       s.loopLength, s.glideSamples, SharedLoop::glideStepOf (s.glideSamples), s.firstSample,
                                       s.isPlayingPrev, s.writeCounter,
                                       s.freezeLatch, s.freezePrev, s.frozenLength,
                                       s.loopStartPrev };
        const TapeMix::Gain gain1 { s.tape1GainFirst, s.tape1GainPrev, s.tape1GainTarget, s.tape1GainSmoothed };
        const TapeMix::Gain gain2 { s.tape2GainFirst, s.tape2GainPrev, s.tape2GainTarget, s.tape2GainSmoothed };
        const TapeMix::Pans pans { s.spreadPrev, s.tape1Pan, s.tape2Pan };
        return { loop, TapePair::pack (DspRegisters::loadTape1 (s), DspRegisters::loadTape2 (s)), DspRegisters::loadRamp (s),
                 TapeMix::packGains (gain1, gain2), pans, TapeMix::panFactors (pans) };
    }

    [[gnu::always_inline]] inline void storeRegisters (DspState& s, const Registers& r) noexcept
    {
        const SharedLoop::State& l = r.loop;
        s.timeSumPrev = l.timeSumPrev; s.recomputeCount = l.recomputeCount; s.targetLength = l.targetLength;
        s.loopLength = l.length; s.glideSamples = l.glideSamples; s.firstSample = l.firstSample;
        s.isPlayingPrev = l.isPlayingPrev; s.writeCounter = l.writeCounter;
        s.freezeLatch = l.freezeLatch; s.freezePrev = l.freezePrev; s.frozenLength = l.frozenLength;
        s.loopStartPrev = l.loopStartPrev;

        DspRegisters::TapeHead head1, head2;
        TapePair::unpack (r.heads, head1, head2);
        DspRegisters::storeTape1 (s, head1);
        DspRegisters::storeTape2 (s, head2);
        DspRegisters::storeRamp (s, r.ramp);

        TapeMix::Gain gain1, gain2;
        TapeMix::unpackGains (r.gains, gain1, gain2);
        s.tape1GainFirst = gain1.first; s.tape1GainPrev = gain1.previous; s.tape1GainTarget = gain1.target; s.tape1GainSmoothed = gain1.smoothed;
        s.tape2GainFirst = gain2.first; s.tape2GainPrev = gain2.previous; s.tape2GainTarget = gain2.target; s.tape2GainSmoothed = gain2.smoothed;
        s.spreadPrev = r.pans.spreadPrev; s.tape1Pan = r.pans.tape1; s.tape2Pan = r.pans.tape2;
    }

    //==============================================================================================
    // The three ways through a sample

    // Whether the heads, gains and pans are in the steady state the pair reproduces; checked
    // again after every sample that runs the heads one by one.
    template <bool usePair>
    bool pairReady (const Block& b, const Registers& r) noexcept
    {
        return usePair && b.loop.tape.data != nullptr && b.loop.tape.channels >= 2 && b.spread == r.pans.spreadPrev
               && TapeMix::gainsSettled (r.gains, b.gainSettings) && TapePair::headsSettled (r.heads, b.pair);
    }

    // The steady run's settings: what stands still while it runs.
    SteadyRun::Settings steadySettings (const Block& b, const Registers& r) noexcept
    {
        const double length = r.loop.length;
        return { length, SharedLoop::windowEdge (length), DspNumerics::sameBits (b.loop.freeze, r.loop.freezeLatch),
                 b.loop.feedback, b.levels.dry, b.levels.wet, b.loop.tape,
                 b.pair.enabled, b.pair.enabledBits, r.heads.speedLatch, r.heads.reverseLatch, b.pair.reversed,
                 r.heads.depth, r.heads.coefL, r.heads.coefR, r.gains.smoothed, r.panFactors };
    }

    // Hands the samples from i on to the steady run when everything but the write head, the
    // filters and the ramp stands still (the pair being usable). Returns whether the run took
    // them, with i moved on past the samples it ran (it may run none).
    bool handToSteadyRun (DspState& s, const Block& b, Registers& r, const double* const* inputs, double* const* outputs,
                          int& i, int n) noexcept
    {
        if (! (SharedLoop::atRest (r.loop, b.loop) && DspNumerics::sameBits (b.spread, r.pans.spreadPrev)
               && TapeMix::gainsAtRest (r.gains, b.gainSettings) && TapePair::atRest (r.heads, b.pair, r.ramp)))
            return false;

        const SteadyRun::Settings settings = steadySettings (b, r);
        if (! SteadyRun::accepts (settings))
            return false;

        SteadyRun::State steady { r.loop.writeCounter, r.heads.filterL, r.heads.filterR, r.ramp };
        i = SteadyRun::run (settings, steady, s.steadyWindows, inputs, outputs, i, n);
        r.loop.writeCounter = steady.writeCounter;
        r.heads.filterL = steady.filterL;
        r.heads.filterR = steady.filterR;
        r.ramp = steady.ramp;
        return true;
    }

    // Sample i with both heads side by side; false, having changed nothing but the loop, when a
    // head's read position is outside what the pair covers.
    [[gnu::always_inline]] inline bool pairSample (const Block& b, Registers& r, const SharedLoop::Sample& sample,
                                                   const TapeMix::Outputs& o, int i, double xL, double xR) noexcept
    {
        const TapePair::SampleContext context { b.loop.tape, r.ramp, sample.pos, r.loop.length, sample.edge };
        TapePair::Output y;
        if (! TapePair::process (r.heads, b.pair, context, y))
            return false;

        r.gains.smoothed = TapeMix::glidedGains (r.gains);
        TapeMix::mixPair (o, i, lanes (xL, xR), both (b.levels.dry), both (b.levels.wet), y.left, y.right, r.gains.smoothed,
                          r.panFactors);
        TapeMix::visualPair (o, i, y.visual, r.loop.length);
        return true;
    }

    // Sample i with one head after the other.
    [[gnu::always_inline]] inline void oneByOneSample (const Block& b, Registers& r, const SharedLoop::Sample& sample,
                                                       const TapeMix::Outputs& o, int i, double xL, double xR) noexcept
    {
        DspRegisters::TapeHead head1, head2;
        TapePair::unpack (r.heads, head1, head2);
        TapeMix::Gain gain1, gain2;
        TapeMix::unpackGains (r.gains, gain1, gain2);

        const TapeReadHead::Context context { b.loop.tape, r.ramp, b.loop.rate, r.loop.freezeLatch, r.loop.frozenLength };
        const auto y1 = TapeReadHead::process (b.tape1, head1, context, sample.pos, r.loop.length, sample.edge, sample.trigger);
        const auto y2 = TapeReadHead::process (b.tape2, head2, context, sample.pos, r.loop.length, sample.edge, sample.trigger);
        const double g1 = gain1.next (b.tape1Gain);
        const double g2 = gain2.next (b.tape2Gain);
        TapeMix::followSpread (r.pans, r.panFactors, b.spread, sample.firstOfState);
        TapeMix::mixOne (o, i, xL, xR, b.levels, r.pans, y1, y2, g1, g2, r.loop.length);

        r.heads = TapePair::pack (head1, head2);
        r.gains = TapeMix::packGains (gain1, gain2);
    }

    //==============================================================================================
    // The block

    template <bool usePair>
    void performBlock (DspState& s, const double* const* inputs, double* const* outputs, int n) noexcept
    {
        const Block b = takeParameters (s);
        Registers r = loadRegisters (s);
        const TapeMix::Outputs o = TapeMix::outputsOf (outputs);
        bool pairUsable = pairReady<usePair> (b, r);
        int nextSteadyAttempt = 0;

        for (int i = 0; i < n; ++i)
        {
            if (usePair && i >= nextSteadyAttempt)
            {
                if (pairUsable && handToSteadyRun (s, b, r, inputs, outputs, i, n))
                {
                    if (i >= n)
                        break;
                    nextSteadyAttempt = i + 1; // the sample that ended the run goes step by step
                }
                else
                {
                    nextSteadyAttempt = i + 8;
                }
            }

            const double xL = inputs[0][i];
            const double xR = inputs[1][i];
            const SharedLoop::Sample sample = SharedLoop::advance (r.loop, b.loop, xL, xR);
            if (pairUsable && SharedLoop::pairCovers (r.loop, sample) && pairSample (b, r, sample, o, i, xL, xR))
                continue;

            oneByOneSample (b, r, sample, o, i, xL, xR);
            pairUsable = pairReady<usePair> (b, r);
        }

        storeRegisters (s, r);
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
