/*
 * Tests the per-sample loop-delay patch through DspHarness. Each test builds a harness at a sample
 * rate, sets patch parameters by index, and advances it one sample at a time with step (which
 * returns six outputs) or many at a time with run. It then checks fields of the harness state,
 * tape frames or outputs against values worked out by hand. The TapeReadHead tests call the read
 * head directly through a small fixture.
 */
#include "DspHarness.h"

#include "engine/RandomRamp.h"
#include "engine/TapeReadHead.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DspPatch;

TEST (LoopDelay, LoopLengthJumpsToItsTargetOnTheFirstSample)
{
    struct Case { double rate, timeMode, timeMs, notes, bpm, expectedSamples; };
    // Each expected length is the rate times the note's duration: at 44100, 500 ms is 22050
    // samples, 1500 ms is 66150, two thirds of 22050 is 14700 and 4000 ms is 176400; with a tempo
    // of 0 the length is 0.
    const Case cases[] = {
        { 48000, 0, 1000, 14, 120, 48000 },   // milliseconds
        { 44100, 1, 1000, 14, 120, 22050 },   // "1/4" at 120 bpm: 500 ms
        { 44100, 1, 1000, 18, 120, 66150 },   // "1/2D": 1500 ms
        { 44100, 1, 1000, 13, 120, 14700 },   // "1/4T": two thirds of 500 ms
        { 44100, 1, 1000, 20, 120, 176400 },  // "2/1": 4000 ms
        { 44100, 1, 1000, 14, 0, 0 },         // no tempo: no loop
    };

    for (const auto& c : cases)
    {
        DspHarness dsp (c.rate);
        dsp.set (TimeModeIndex, c.timeMode);
        dsp.set (TimeMsIndex, c.timeMs);
        dsp.set (TimeNotesIndex, c.notes);
        dsp.set (BpmIndex, c.bpm);
        // A single step is enough, because the length is already at its target on the first
        // sample.
        dsp.step();
        EXPECT_NEAR (dsp.state->loopLength, c.expectedSamples, 1e-6) << "notes " << c.notes << " bpm " << c.bpm;
    }
}

TEST (LoopDelay, LoopLengthGlidesWithAHalfSecondTimeConstant)
{
    DspHarness dsp (44100);
    dsp.set (TimeModeIndex, 0);
    dsp.step();
    // With the time left at its default, 1000 ms at 44100 gives 44100 samples.
    ASSERT_NEAR (dsp.state->loopLength, 44100, 1e-6);

    dsp.set (TimeMsIndex, 500);
    dsp.run (22050);

    // The gap of 22050 shrinks by a factor of 1 - 1/22050 each sample, so after half a second
    // about e^-1 of it is left: roughly 22050 + 8112.
    const double expected = 22050.0 + 22050.0 * std::pow (1.0 - 1.0 / 22050.0, 22050.0);
    EXPECT_NEAR (dsp.state->loopLength, expected, 1e-3);
    // The target changes at once; only loopLength follows it slowly.
    EXPECT_NEAR (dsp.state->targetLength, 22050, 1e-6);
}

TEST (LoopDelay, TransportStartResetsTheWritePositionOnlyInSyncMode)
{
    for (const double timeMode : { 1.0, 0.0 })
    {
        DspHarness dsp (44100);
        dsp.set (TimeModeIndex, timeMode);
        // Without a transport edge the counter has advanced once per sample.
        dsp.run (100);
        ASSERT_EQ (dsp.state->writeCounter, 100.0);

        dsp.set (IsPlayingIndex, 1);
        dsp.step();
        // In sync mode (1) the playing edge restarts writing at 0 on that sample, while free mode
        // simply counts on to 101.
        EXPECT_EQ (dsp.state->writeCounter, timeMode != 0.0 ? 0.0 : 101.0) << "time mode " << timeMode;
        dsp.step();
        // The next step counts on from the reset, so the reset happens only on the edge and not on
        // every playing sample.
        EXPECT_EQ (dsp.state->writeCounter, timeMode != 0.0 ? 1.0 : 102.0);
    }
}

TEST (LoopDelay, FeedbackScalesEachPassAndFreezeStopsWritingAtTheLoopBoundary)
{
    DspHarness dsp (48000);
    dsp.set (TimeModeIndex, 0);
    dsp.set (TimeMsIndex, 10);
    dsp.set (FeedbackIndex, 95);

    dsp.step (1.0, -1.0); // written at frame 1
    // 10 ms at 48000 is 480 samples.
    const int loop = (int) std::lround (dsp.state->loopLength);
    ASSERT_EQ (loop, 480);

    const double fb = 95.0 * 0.01;
    double expected = 1.0;
    // Each full loop scales frame 1 by the feedback of 0.95: 0.95, then 0.9025, then 0.857375,
    // with the right channel keeping its negative sign.
    for (int pass = 1; pass <= 3; ++pass)
    {
        dsp.run (loop);
        expected *= fb;
        EXPECT_DOUBLE_EQ (dsp.tapeLeft (1), expected) << "pass " << pass;
        EXPECT_DOUBLE_EQ (dsp.tapeRight (1), -expected);
    }

    // Freeze is taken over at the next wrap only; from then on nothing is written.
    dsp.set (FreezeIndex, 1);
    // One more loop reaches the wrap at which the freeze takes effect; the value read here is the
    // one that must then hold.
    dsp.run (loop);
    const double frozen = dsp.tapeLeft (1);
    // Three loops of constant 0.25 input would change frame 1 if anything were still written.
    for (int i = 0; i < 3 * loop; ++i)
        dsp.step (0.25, 0.25);
    EXPECT_EQ (dsp.tapeLeft (1), frozen);
    EXPECT_EQ (dsp.state->frozenLength, dsp.state->loopLength);
}

TEST (LoopDelay, MixLawWithBothTapesOff)
{
    struct Case { double mix, dryGain; };
    const Case cases[] = { { 0, 1.0 }, { 100, 0.0 }, { 50, 0.75 } };

    for (const auto& c : cases)
    {
        DspHarness dsp (44100);
        dsp.set (Tape1EnabledIndex, 0);
        dsp.set (Tape2EnabledIndex, 0);
        dsp.set (MixIndex, c.mix);
        const auto out = dsp.step (0.3, -0.7);
        EXPECT_EQ (out[0], 0.3 * c.dryGain) << "mix " << c.mix;
        EXPECT_EQ (out[1], -0.7 * c.dryGain);
        // out[4] is zero because neither tape adds anything.
        EXPECT_EQ (out[2], -1.0); // a switched-off tape shows -1
        EXPECT_EQ (out[4], 0.0);
    }
}

TEST (LoopDelay, SpreadPansTheTapesApart)
{
    struct Case { double spread, leftShare, rightShare; };
    // Share of tape 1's signal (left plus right) that reaches each output.
    const Case cases[] = {
        { 75, (3.125 * 0.875) / 3.0 / 2.0, (3.875 * 0.125) / 3.0 / 2.0 },
        { 100, 0.5, 0.0 },
        { 0, 0.5 * 1.75 / 3.0, 0.5 * 1.75 / 3.0 },
    };

    for (const auto& c : cases)
    {
        DspHarness dsp (44100);
        dsp.set (Tape2EnabledIndex, 0);
        dsp.set (SpreadIndex, c.spread);
        std::array<double, 6> out {};
        // 2000 samples of constant input make tape 1's signal nonzero, as 229 checks; dividing by
        // out[4] makes the shares independent of its level.
        for (int i = 0; i < 2000; ++i)
            out = dsp.step (0.5, 0.5);

        ASSERT_GT (out[4], 0.0);
        EXPECT_NEAR (out[0] / out[4], c.leftShare, 1e-12) << "spread " << c.spread;
        EXPECT_NEAR (out[1] / out[4], c.rightShare, 1e-12) << "spread " << c.spread;
    }
}

TEST (LoopDelay, GainSmoothsTowardsItsTarget)
{
    DspHarness dsp (44100);
    dsp.set (Tape1GainIndex, -12);
    const double target = std::pow (10.0, -0.6);

    // The smoothers start at 0 and move 0.005 of the way per sample, so the first value is 0.005
    // of the target; tape 2's target is 1.
    dsp.step();
    EXPECT_DOUBLE_EQ (dsp.state->tape1GainSmoothed, target * 0.005);
    EXPECT_DOUBLE_EQ (dsp.state->tape2GainSmoothed, 0.005);

    dsp.run (1999);
    // After n samples the value is target * (1 - 0.995^n).
    EXPECT_NEAR (dsp.state->tape1GainSmoothed, target * (1.0 - std::pow (0.995, 2000.0)), 1e-12);
    dsp.run (20000);
    // After 22000 samples 0.995^n is negligible, so the value equals the target 10^(-12/20), about
    // 0.2512.
    EXPECT_NEAR (dsp.state->tape1GainSmoothed, 0.251188643150958, 1e-9);
}

TEST (LoopDelay, ShineCoefficientIsTheSineOfTheCutoff)
{
    struct Case { double rate, shine, coefficient; };
    const Case cases[] = {
        { 44100, 0, 0.09956784659581687 }, { 44100, 50, 0.9953791129491986 },
        { 44100, 100, 0.2879404501025131 }, { 48000, 100, 0.5 },
    };

    for (const auto& c : cases)
    {
        DspHarness dsp (c.rate);
        dsp.set (Tape1ShineIndex, c.shine);
        dsp.step();
        EXPECT_NEAR (dsp.state->tape1CoefL, c.coefficient, 1e-12) << c.rate << " " << c.shine;
        // Both channels of tape 1 share one coefficient.
        EXPECT_EQ (dsp.state->tape1CoefR, dsp.state->tape1CoefL);
    }
}

namespace
{
    // A read head over a tape full of ones, with a low-pass that passes everything
    // (at 80 kHz, 20 kHz is a quarter of the rate: the coefficient is 1).
    struct ReadHeadFixture
    {
        ReadHeadFixture() : dsp (80000)
        {
            // With a tape of ones and a filter that passes everything, each read returns the
            // window gain itself.
            dsp.fillTape (1.0);
            dsp.set (Tape1ShineIndex, 100);
        }

        double readAt (int pos, double loop, double edge, double trigger = 0.0)
        {
            // The context is built from the harness state and the fixture's ramp; readAt returns
            // only the left sample.
            const TapeReadHead::Context context { DspRegisters::tapeOf (*dsp.state), ramp, dsp.state->rate, 0.0, 0.0 };
            return TapeReadHead::process (TapeReadHead::tape1 (*dsp.state), head, context, pos, loop, edge, trigger).left;
        }

        DspHarness dsp;
        // Head and ramp are loaded once and reused across readAt calls, so a speed or direction
        // latched by a trigger carries over to the later reads.
        DspRegisters::TapeHead head = DspRegisters::loadTape1 (*dsp.state);
        DspRegisters::Ramp ramp = DspRegisters::loadRamp (*dsp.state);
    };
}

TEST (TapeReadHead, WindowRisesAndFallsOverTheEdgeFraction)
{
    ReadHeadFixture head;
    head.readAt (1, 1000, 0.01, 1.0); // latch Normal speed, forwards

    struct Case { int pos; double gain; };
    // An edge of 0.01 in a loop of 1000 is 10 samples: the gain rises linearly from 0 at position
    // 0 to 1 at 10, and falls over the last 10, giving 0.5 at 995 and 0.1 at 999.
    const Case cases[] = { { 0, 0.0 }, { 5, 0.5 }, { 10, 1.0 }, { 500, 1.0 }, { 995, 0.5 }, { 999, 0.1 } };
    for (const auto& c : cases)
        EXPECT_NEAR (head.readAt (c.pos, 1000, 0.01), c.gain, 1e-9) << "pos " << c.pos;
}

TEST (TapeReadHead, ReverseHeadIsSilentWhereItMeetsTheWriteHead)
{
    ReadHeadFixture head;
    head.dsp.set (Tape1ReverseIndex, 1);
    head.readAt (1, 20000, 0.01, 1.0); // latch reverse

    struct Case { int pos; double gain; };
    const Case cases[] = { { 10000, 0.0 }, { 9000, 2000.0 / 9000.0 }, { 5000, 1.0 } };
    for (const auto& c : cases)
        EXPECT_NEAR (head.readAt (c.pos, 20000, 0.01), c.gain, 1e-9) << "pos " << c.pos;
}

TEST (TapeReadHead, SpeedsReadTheLoopAtHalfNormalAndDoubleRate)
{
    struct Case { double speed; int pos; double visual; };
    // Visual output is 2 * r / L - 1 with r the read position in a loop of 4800 samples.
    const Case cases[] = {
        { 1, 2400, 0.0 }, { 2, 1200, 0.0 }, { 2, 3600, 0.0 }, { 2, 2400, -1.0 }, { 0, 2400, -0.5 }, { 0, 4799, 2.0 * 2399.5 / 4800 - 1 },
    };

    for (const auto& c : cases)
    {
        DspHarness dsp (48000);
        dsp.set (TimeModeIndex, 0);
        dsp.set (TimeMsIndex, 100);
        dsp.set (Tape1SpeedIndex, c.speed);
        std::array<double, 6> out {};
        for (int i = 0; i < c.pos; ++i)
            out = dsp.step();
        // This checks that the steps taken match the write position the expected value was worked
        // out for.
        ASSERT_EQ (DspNumerics::truncToInt32 (dsp.state->writeCounter), c.pos);
        EXPECT_NEAR (out[2], c.visual, 1e-9) << "speed " << c.speed << " pos " << c.pos;
    }
}

TEST (RandomRamp, FirstTargetsFromTheProcessSeed)
{
    // The seed is shared by the whole process, so it is reset to make the drawn targets
    // repeatable.
    RandomRamp::seed.store (RandomRamp::initialSeed);

    DspHarness dsp (44100);
    dsp.set (Tape1AgeIndex, 100);
    dsp.set (Tape2EnabledIndex, 0);

    // One ramp period is 22050 samples here; for the first 22049 no target has been drawn yet.
    dsp.run (22049);
    EXPECT_EQ (dsp.state->rampTarget, 0.0);
    EXPECT_EQ (dsp.state->rampOutput, 0.0); // no wobble during the first period
    EXPECT_NEAR (dsp.state->tape1Depth, 0.03, 1e-9);

    // The sample that completes the first period draws the first target.
    dsp.step();
    EXPECT_EQ (dsp.state->rampTarget, -0.4726884365081787);
    dsp.run (22050);
    EXPECT_EQ (dsp.state->rampTarget, 0.013825416564941406);
    // The new ramp starts where the previous one had got to, one step short of its target.
    EXPECT_NEAR (dsp.state->rampOutput, -0.4726884365081787 * (22049.0 / 22050.0), 1e-9);
    EXPECT_EQ (dsp.state->rampStart, dsp.state->rampOutput);
    EXPECT_EQ (RandomRamp::seed.load(), 1693211227644548ull);
}

TEST (LoopDelay, LoopLongerThanTheTapeReadsAndWritesNothingBeyondIt)
{
    DspHarness dsp (44100, 4096);
    // "2/1" at 120 bpm is 176400 samples, far more than the 4096-frame tape.
    dsp.set (TimeNotesIndex, 20);
    dsp.set (BpmIndex, 120);
    dsp.set (FeedbackIndex, 50);

    std::array<double, 6> out {};
    for (int i = 0; i < 10000; ++i)
        out = dsp.step (1.0, 1.0);

    EXPECT_GT (dsp.state->writeCounter, 4096.0);
    EXPECT_EQ (out[4], 0.0); // reads beyond the tape give silence
    // The read back is silent, so no feedback is added to the input of 1.0 at the last frame.
    EXPECT_EQ (dsp.tapeLeft (4095), 1.0 + 1.0 * 0.0); // written once, never wrapped
}
