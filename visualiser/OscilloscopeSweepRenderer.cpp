#include "OscilloscopeChannelInfo.h"

#include "OscilloscopeDisplay.h"
#include "OscilloscopeSweep.h"

#include <cmath>

namespace ZibAudio::Oscilloscope
{
    namespace
    {
        // The last sync marker among regions of the ring: its region (1 or 2) and its index in
        // that region, or region 0 when there is none. Region 2 holds the newer samples.
        // Only the first sample of a run can carry one.
        std::pair<int, int> findLastMarker (const juce::Array<PositionSlot>& slots, const juce::Array<juce::uint8>& runStarts,
                                            const ReadRegions& r) noexcept
        {
            auto marked = [&] (int index) { return runStarts.getUnchecked (index) != 0 && slots.getReference (index).syncMarker; };

            for (int k = r.size2; --k >= 0;)
                if (marked (r.start2 + k))
                    return { 2, k };

            for (int k = r.size1; --k >= 0;)
                if (marked (r.start1 + k))
                    return { 1, k };

            return { 0, 0 };
        }
    }

    float ChannelInfo::getBeatsPerSweep() const noexcept
    {
        const auto* attached = getAttachedDisplay();
        return beatsPerSweep (attached != nullptr ? attached->noteIndex.load() : 0);
    }

    void ChannelInfo::renderStep (FrameClock& clock)
    {
        const double rate = sampleRate.load();

        if (! (rate > 0.0))
            return;

        clock.tick();

        // Excludes re-preparation and layout changes for the whole step (the audio thread is not
        // held up: it only try-locks sampleLock, which is not taken here).
        const juce::ScopedLock layoutScope (layoutLock);

        if (! (clock.elapsedMs > 0.0) || display == nullptr || fifo == nullptr)
            return;

        const int capacity = fifo->getTotalSize();

        // A long pause (the display off screen for minutes) would otherwise ask for millions of
        // reset-value samples per lane; more than a full ring of them draws nothing new.
        const int n = (int) juce::jlimit (0.0, (double) capacity, std::ceil (rate * clock.elapsedMs / 1000.0));

        int ready = fifo->getNumReady();

        // Starvation: while the audio thread is pushing, wait until enough is buffered.
        if (ready < minReady.load() && pushed.load())
            return;

        pushed.store (false);

        // Backlog: keep only what this step needs.
        if (ready > capacity / 2)
        {
            const int skip = juce::jmin (ready, ready - n);

            if (skip > 0)
                finishReading (skip);

            ready = fifo->getNumReady();
        }

        const int count = juce::jmin (ready, n);

        if (! image.isValid() || slots.size() < capacity || runStarts.size() < capacity)
        {
            displayPhase = 1.0f - phase;
            return;
        }

        juce::Graphics g (image);

        ReadRegions regions;
        fifo->prepareToRead (count, regions.start1, regions.size1, regions.start2, regions.size2);
        const int consumed = regions.size1 + regions.size2;

        if (count > 0)
        {
            const auto& first = runStarts.getUnchecked (regions.start1) != 0 ? slots.getReference (regions.start1) : readRunSlot;

            if (first.hasPosition())
                position = first.getPosition();
        }

        if (position.hasValue())
        {
            const bool playing = position->getIsPlaying() || position->getIsRecording();

            if (playing)
            {
                if (wrapMode.load() == 0 && ! wasPlaying)
                {
                    restartPending = true;
                    phase = 0.0f;
                }

                wasPlaying = true;
            }
            else
            {
                wasPlaying = false;
            }

            // A tempo that is not a positive number (or a rate of 0) would run the sweep
            // backwards or to infinity: the last good one stays.
            if (position->getTimeSignature().hasValue() && position->getBpm().hasValue())
            {
                const float perSample = (float) (*position->getBpm() / 60.0) / sweepSampleRate.load();

                if (std::isfinite (perSample) && perSample > 0.0f)
                    beatsPerSample = perSample;
            }
        }

        phaseIncrement = beatsPerSample / getBeatsPerSweep();

        if (restartPending)
        {
            clearImage();
            resetLanes();
        }

        const auto area = getRenderArea();
        int blockLength = n;

        if (mode.load() == 1)
        {
            const auto [region, k] = findLastMarker (slots, runStarts, regions);

            if (region != 0)
            {
                if (region == 2)
                {
                    regions.start1 = regions.start2 + k;
                    regions.size1 = regions.size2 - k;
                    regions.start2 = 0;
                    regions.size2 = 0;
                }
                else
                {
                    regions.start1 += k;
                    regions.size1 -= k;
                }

                blockLength = juce::jmax (0, blockLength - k);
                clearImage();
                resetLanes();
                restartPending = true;
                phase = 0.0f;
            }
        }

        renderBlock (blockLength, regions, area, g);
        finishReading (consumed);
        displayPhase = 1.0f - phase;
    }

    void ChannelInfo::renderBlock (int n, const ReadRegions& regions, juce::Rectangle<int> area, juce::Graphics& g)
    {
        const int wrap = wrapMode.load();
        const float newPhase = advanceSweepPhase (phase, (float) n * phaseIncrement, wrap);

        previousPhase = phase;
        phase = newPhase;
        const bool restarted = restartPending;
        restartPending = false;

        const int x = area.getX(), w = area.getWidth();
        const int xOld = (int) std::ceil (previousPhase * (float) w + (float) x);
        const int xNew = (int) std::ceil (phase * (float) w + (float) x);

        juce::Rectangle<int> clear1, clear2;

        // Every step starts where the last one ended, so the columns it enters have not been
        // cleared yet, also when the last step reached no new column (its start and end are then
        // this step's start): a slow sweep must not leave the previous sweep's trace behind.
        if (xNew != xOld)
        {
            const auto band = [&area] (int from, int to)
            {
                return juce::Rectangle<int> (from, area.getY(), juce::jmax (0, to - from), area.getHeight());
            };

            if (xNew > xOld)
            {
                clear1 = band (xOld, xNew);
            }
            else if (xNew < xOld)
            {
                clear1 = band (xOld, x + w);
                clear2 = band (x, xNew);
            }
        }

        lastSweepStart = xOld;
        lastSweepEnd = xNew;

        const juce::ScopedLock imageScope (imageLock);

        // A step that does not reach a new column clears nothing, but its samples still go
        // into the lanes' column extremes, so the next column that is drawn shows their peaks.
        if (xNew != xOld)
        {
            if (! clear1.isEmpty())
                clearImage (clear1);

            if (! clear2.isEmpty())
                clearImage (clear2);
        }

        float thickest = 1.0f;

        for (auto* lane : lanes)
        {
            if (restarted)
                lane->lanePhase = 0.0f;

            lane->render (g, n, regions, previousPhase, phaseIncrement, wrap);
            thickest = juce::jmax (thickest, lane->lineThickness.load());
        }

        // What the lanes may have drawn: the swept columns, the gap a lane bridges back to its
        // last column, and the line width; both ends when the sweep wrapped.
        const int scale = juce::jmax (1, pixelScale);
        const int margin = (int) std::ceil (thickest) + 12;
        const auto span = [&] (int from, int to)
        {
            markDirty (juce::Rectangle<int> (from - margin, area.getY(), to - from + 2 * margin, area.getHeight()) * scale);
        };

        if (xNew >= xOld)
        {
            span (xOld, xNew);
        }
        else
        {
            span (xOld, x + w);
            span (x, xNew);
        }
    }
}
