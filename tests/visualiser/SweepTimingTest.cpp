#include "RenderTestSupport.h"

using namespace RenderTestSupport;

namespace
{
    class SweepTiming : public SweepFixture {};

    // 40 kHz makes 20 ms exactly 800 samples; the ring is still 131072 long.
    class SweepTimingAt40k : public SweepFixture
    {
    protected:
        SweepTimingAt40k() : SweepFixture (40000.0, 512) {}
    };

TEST_F (SweepTiming, AHalfNoteAt120BpmTakesOneSecondPerSweep)
{
    TempoPlayHead playHead;
    pushSilence (4096, &playHead);

    step (0.0);    // the first step only starts the clock
    EXPECT_EQ (info().fifo->getNumReady(), 4096);

    step (10.0);
    EXPECT_EQ (info().fifo->getNumReady(), 4096 - 480);
    EXPECT_FLOAT_EQ (info().beatsPerSample, 2.0f / 48000.0f);
    EXPECT_FLOAT_EQ (info().phaseIncrement, 1.0f / 48000.0f);

    // A second of steps (64 frames of 750 samples) comes back to where it started.
    const float start = info().phase;
    for (int frame = 0; frame < 64; ++frame)
    {
        pushSilence (750, &playHead);
        step (1000.0 / 64.0);
    }
    EXPECT_NEAR (info().phase, start, 1.0e-3f);
}

TEST_F (SweepTiming, TheFirstStepConsumesNothingAndTheSecondWhatTheClockSays)
{
    // The displayed sweep note is a half note (2 beats) once the display's selections arrive.
    EXPECT_EQ (display->noteIndex.load(), 1);
    EXPECT_FLOAT_EQ (beatsPerSweep (display->noteIndex.load()), 2.0f);
    EXPECT_FLOAT_EQ (beatsPerSweep (-1), 4.0f);
    EXPECT_FLOAT_EQ (beatsPerSweep (7), 4.0f);
    EXPECT_FLOAT_EQ (beatsPerSweep (6), 0.0625f);

    pushSilence (3000);
    step (5.0);
    EXPECT_EQ (display->frameClock.elapsedMs, 0.0);
    EXPECT_EQ (info().fifo->getNumReady(), 3000);

    const struct { double ms; int consumed; } cases[] = { { 10.0, 480 }, { 1.01, 49 }, { 0.5, 24 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ms);
        pushSilence (2000);
        const int before = info().fifo->getNumReady();
        step (c.ms);
        EXPECT_EQ (before - info().fifo->getNumReady(), c.consumed);
    }

    // A step at the same time as the last one does nothing.
    const int before = info().fifo->getNumReady();
    step (0.0);
    EXPECT_EQ (info().fifo->getNumReady(), before);
}

TEST_F (SweepTiming, StarvationWaitsWhileTheAudioPushesAndDrainsWhenItStops)
{
    ASSERT_EQ (info().minReady.load(), 1536);
    step (0.0);

    pushSilence (1000);
    step (10.0);
    EXPECT_EQ (info().fifo->getNumReady(), 1000);
    EXPECT_TRUE (info().pushed.load());

    // No push since the last step: the rest is drained by the clock.
    info().pushed = false;
    step (10.0);
    EXPECT_EQ (info().fifo->getNumReady(), 1000 - 480);
    step (20.0);
    EXPECT_EQ (info().fifo->getNumReady(), 0);
}

TEST_F (SweepTimingAt40k, ABacklogBeyondHalfTheRingIsDroppedToWhatTheStepNeeds)
{
    ASSERT_EQ (info().getCapacity(), 131072);
    step (0.0);
    pushSilence (70000);

    step (20.0);
    EXPECT_EQ (info().fifo->getNumReady(), 0);  // 69200 dropped, 800 rendered

    // At half the ring or less nothing is dropped.
    pushSilence (65536);
    step (20.0);
    EXPECT_EQ (info().fifo->getNumReady(), 65536 - 800);
}

TEST_F (SweepTiming, ALongPauseNeitherHangsNorOverrunsTheStep)
{
    colourLanes();
    pushSilence (4096);
    step (0.0);
    step (60.0 * 60.0 * 1000.0);  // an hour off screen
    EXPECT_EQ (info().fifo->getNumReady(), 0);
    EXPECT_TRUE (std::isfinite (info().phase));
}

TEST_F (SweepTiming, NothingHappensWithoutARateOrADisplay)
{
    pushSilence (4096);

    Processor unprepared;
    FrameClock clock;
    clock.now = [this] { return nowMs; };
    unprepared.channelInfo.renderStep (clock);
    EXPECT_EQ (clock.nowMs, 0.0);  // not even the clock is read

    display.reset();
    FrameClock detachedClock;
    detachedClock.now = [this] { return nowMs; };
    info().renderStep (detachedClock);
    nowMs += 10.0;
    info().renderStep (detachedClock);
    EXPECT_EQ (detachedClock.elapsedMs, 10.0);
    EXPECT_FALSE (info().image.isValid());
}

// The host starting to play restarts a Free sweep; a Trigger sweep waits for its marks and
// runs on. Every render step leaves the displayed phase where the sweep is.
TEST_F (SweepTiming, TheHostStartingToPlayRestartsOnlyAFreeSweep)
{
    struct Row { const char* mode; int modeIndex; float phaseAfterPlay; };
    const Row rows[] = { { "Free", 0, 480.0f / 48000.0f }, { "Trigger", 1, (1920.0f + 480.0f) / 48000.0f } };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.mode);
        info().prepareBuffers();
        info().mode = r.modeIndex;
        info().wrapMode = r.modeIndex;
        info().phase = 0.0f;
        info().wasPlaying = false;
        info().displayPhase = -1.0f;

        TempoPlayHead playHead;
        playHead.playing = false;
        pushSilence (8192, &playHead);
        step (0.0);
        step (40.0);
        EXPECT_NEAR (info().phase, 1920.0f / 48000.0f, 1.0e-5f);
        EXPECT_FALSE (info().wasPlaying);
        EXPECT_FLOAT_EQ (info().displayPhase, 1.0f - info().phase);

        playHead.playing = true;
        info().fifo->finishedRead (info().fifo->getNumReady());
        pushSilence (8192, &playHead);
        step (10.0);
        EXPECT_TRUE (info().wasPlaying);
        EXPECT_NEAR (info().phase, r.phaseAfterPlay, 1.0e-5f);
        EXPECT_FLOAT_EQ (info().displayPhase, 1.0f - info().phase);
    }
}

// The newest Trigger mark wins, also when the read wraps round the end of the ring and the
// mark lies in the part read from the ring's start: the sweep starts again at that sample.
TEST_F (SweepTiming, ATriggerMarkAfterTheRingsEndRestartsTheSweepThere)
{
    info().mode = 1;
    info().wrapMode = 1;
    TempoPlayHead playHead;
    const int capacity = info().fifo->getTotalSize();

    // The read and write positions 1000 samples before the ring's end.
    info().fifo->finishedWrite (capacity - 1000);
    info().fifo->finishedRead (capacity - 1000);
    pushedSoFar = 0;
    push (2000, [] (int, int) { return 0.25f; }, &playHead);
    ASSERT_EQ (info().fifo->getNumReady(), 2000);

    info().slots.getReference (500).syncMarker = true;
    info().runStarts.set (500, 1);
    info().slots.getReference (capacity - 800).syncMarker = true;   // older: ignored
    info().runStarts.set (capacity - 800, 1);

    step (0.0);
    step (2000.0 / 48.0);   // the whole 2000 samples: 1000 before the end, 1000 from the start
    EXPECT_EQ (info().fifo->getNumReady(), 0);
    EXPECT_NEAR (info().phase, 1500.0f / 48000.0f, 2.0f / 48000.0f);
    EXPECT_FLOAT_EQ (info().displayPhase, 1.0f - info().phase);
}

TEST_F (SweepTiming, ATempoThatIsNotAPositiveNumberKeepsTheLastGoodOne)
{
    TempoPlayHead playHead;
    pushSilence (4096, &playHead);
    step (0.0);
    step (10.0);
    ASSERT_FLOAT_EQ (info().beatsPerSample, 2.0f / 48000.0f);

    for (double bad : { -120.0, 0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE (bad);
        playHead.bpm = bad;
        info().fifo->finishedRead (info().fifo->getNumReady());
        pushSilence (4096, &playHead);
        step (10.0);
        EXPECT_FLOAT_EQ (info().beatsPerSample, 2.0f / 48000.0f);
        EXPECT_GE (info().phase, 0.0f);
        EXPECT_LT (info().phase, 1.0f);
    }
}

TEST_F (SweepTiming, AStepThatStartsInsideABlockTakesThatBlocksTempo)
{
    TempoPlayHead fast, slow;
    slow.bpm = 60.0;
    const float perSampleAt120 = 2.0f / 48000.0f, perSampleAt60 = 1.0f / 48000.0f;

    // Blocks of 512 + 488 at 120 bpm, then 512, 512, 512, 464 at 60 bpm.
    pushSilence (1000, &fast);
    pushSilence (2000, &slow);
    step (0.0);

    // Each step reads 480 samples; the read index lands at 480, 960, 1440 and 1920, each time
    // inside a block whose first sample an earlier step read.
    const float expected[] = { perSampleAt120, perSampleAt120, perSampleAt120, perSampleAt60, perSampleAt60 };
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        info().beatsPerSample = 0.5f;
        step (10.0);
        EXPECT_FLOAT_EQ (info().beatsPerSample, expected[i]);
    }

    // A backlog skip lands inside a block too: its tempo is the one read, not the last read one.
    info().prepareBuffers();
    pushSilence (512, &slow);
    pushSilence (70000, &fast);
    info().beatsPerSample = 0.5f;
    step (10.0);
    EXPECT_EQ (info().fifo->getNumReady(), 0);
    EXPECT_FLOAT_EQ (info().beatsPerSample, perSampleAt120);
}

} // namespace
