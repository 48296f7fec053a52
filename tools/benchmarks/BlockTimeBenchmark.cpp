// How evenly the audio thread's work is spread over the blocks: every block is timed on its own,
// over 20 seconds of audio at 48 kHz (after 2 seconds of warm-up), and the median, 99th
// percentile and largest block time are reported with the mean per frame. A host's DSP load
// follows the worst blocks, so the 99th percentile should stay close to the median. Three
// subjects: the processor's processBlock (with and without an oscilloscope display attached),
// the DSP patch alone, and a fixed amount of work per block that shows how much spread the
// machine itself adds.
//
// Separating the machine's noise from the code's own spread. On a virtual machine a block now
// and then takes tens of microseconds longer because the machine, not the code, was busy (a
// timer interrupt, time stolen by the hypervisor): the fixed-work control shows it. Such a hit
// lands on a different block every time, while a block that costs more because of the code
// (a new segment of the Age ramp, the loop's wrap, a latch) costs more every time. So each
// subject is run `passes` times over the same audio from the same state: a fresh processor or
// patch state each pass, the Age ramp's shared generator put back to its first seed, the same
// input signal and transport from frame 0, the same warm-up. Each block then has `passes`
// timings, and their minimum is that block's cost without the machine's noise (a hit that
// lands on the same block in every pass is very unlikely). Two sets of figures are reported:
//  - raw_*: all timings of all passes pooled, as a host would see them;
//  - min_*: the per-block minimum over the passes, the code's own spread.
// Each set has median_us, p99_us, max_us, p99_per_median and ns_per_frame (the mean). A block
// during which the thread was switched out measures the machine, not the code: that timing is
// left out (and counted in switched_out); a block switched out in every pass is left out of the
// min_* figures.
#include "engine/DrellowAudioProcessor.h"
#include "engine/DspState.h"
#include "engine/LoopDelay.h"
#include "engine/RandomRamp.h"
#include "tools/benchmarks/support/PlayingHost.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    enum Settings { defaults = 0, heavy = 1 };

    constexpr double sampleRate = 48000.0;
    constexpr double secondsTimed = 20.0;
    constexpr double secondsOfWarmUp = 2.0;
    constexpr int passes = 5;

    // Both tapes, Age 100, reverse, Shine 50, Feedback 80, the loop synchronised to a playing host.
    const std::pair<int, double> heavyValues[] = {
        { DspPatch::Tape1EnabledIndex, 1 }, { DspPatch::Tape2EnabledIndex, 1 },
        { DspPatch::Tape1AgeIndex, 100 },   { DspPatch::Tape2AgeIndex, 100 },
        { DspPatch::Tape1ReverseIndex, 1 }, { DspPatch::Tape2ReverseIndex, 1 },
        { DspPatch::Tape1ShineIndex, 50 },  { DspPatch::Tape2ShineIndex, 50 },
        { DspPatch::FeedbackIndex, 80 },    { DspPatch::TimeModeIndex, 1 },
        { DspPatch::BpmIndex, 120 },        { DspPatch::IsPlayingIndex, 1 },
    };

    void applyHeavy (GenWrapper& wrapper)
    {
        for (const auto& [index, value] : heavyValues)
            wrapper.setDspParameter (index, value);
    }

    // A signal that keeps changing from block to block, as music does.
    void fillBlock (juce::AudioBuffer<float>& buffer, int64_t& frame)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++frame)
        {
            const auto t = (double) frame / sampleRate;
            buffer.setSample (0, i, (float) (0.5 * std::sin (2.0 * 3.14159265358979 * 220.0 * t)));
            buffer.setSample (1, i, (float) (0.3 * std::sin (2.0 * 3.14159265358979 * 331.0 * t + 0.7)));
        }
    }

    long contextSwitches()
    {
        rusage usage {};
        getrusage (RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw + usage.ru_nivcsw;
    }

    double percentile (const std::vector<double>& sorted, double fraction)
    {
        const auto index = (size_t) std::min ((double) sorted.size() - 1.0, std::ceil (fraction * (double) sorted.size()) - 1.0);
        return sorted[index];
    }

    // Reports median, 99th percentile, largest and mean of a set of block times, under `prefix`.
    void report (benchmark::State& bench, const char* prefix, std::vector<double> times, int block)
    {
        const std::string p (prefix);
        if (times.empty())
            return;
        std::sort (times.begin(), times.end());
        double sum = 0.0;
        for (auto t : times)
            sum += t;
        const double median = percentile (times, 0.5);
        const double p99 = percentile (times, 0.99);
        bench.counters[p + "median_us"] = median * 1.0e6;
        bench.counters[p + "p99_us"] = p99 * 1.0e6;
        bench.counters[p + "max_us"] = times.back() * 1.0e6;
        bench.counters[p + "p99_per_median"] = p99 / median;
        bench.counters[p + "ns_per_frame"] = sum / (double) (times.size() * (size_t) block) * 1.0e9;
    }

    // Runs `passes` passes; each starts with `startPass()` (which puts the subject back into its
    // first state) and times `processOne` (which fills and processes one block) block by block
    // after a warm-up. Reports the raw and the per-block-minimum figures (see the top of the file).
    template <typename StartPass, typename ProcessOne>
    void timeBlocks (benchmark::State& bench, int block, StartPass&& startPass, ProcessOne&& processOne)
    {
        constexpr double notTimed = std::numeric_limits<double>::infinity();
        const auto blocksTimed = (size_t) (secondsTimed * sampleRate / block);
        int switchedOut = 0;
        std::vector<double> raw, fastest;
        std::vector<double> times (blocksTimed);
        raw.reserve (blocksTimed * passes);

        for (auto _ : bench)
        {
            raw.clear();
            fastest.assign (blocksTimed, notTimed);
            switchedOut = 0;
            double total = 0.0;

            for (int pass = 0; pass < passes; ++pass)
            {
                startPass();
                for (int i = 0; i < (int) (secondsOfWarmUp * sampleRate / block); ++i)
                    processOne ([] {}, [] {});

                for (size_t b = 0; b < blocksTimed; ++b)
                {
                    long switchesBefore = 0;
                    std::chrono::steady_clock::time_point start, end;
                    processOne ([&] { switchesBefore = contextSwitches(); start = std::chrono::steady_clock::now(); },
                                [&] { end = std::chrono::steady_clock::now(); });
                    times[b] = contextSwitches() != switchesBefore ? notTimed : std::chrono::duration<double> (end - start).count();
                }

                for (size_t b = 0; b < blocksTimed; ++b)
                {
                    if (times[b] == notTimed)
                    {
                        ++switchedOut;
                        continue;
                    }
                    raw.push_back (times[b]);
                    total += times[b];
                    fastest[b] = std::min (fastest[b], times[b]);
                }
            }
            bench.SetIterationTime (total / passes);
        }

        fastest.erase (std::remove (fastest.begin(), fastest.end(), notTimed), fastest.end());
        report (bench, "raw_", std::move (raw), block);
        report (bench, "min_", std::move (fastest), block);
        bench.counters["switched_out"] = switchedOut;
    }

    using BenchmarkSupport::PlayingHost;

    // The whole processor, as a host calls it, with a playing transport. With `display` set, an
    // oscilloscope display is attached and its reader keeps up (the capture is emptied after
    // every block, outside the timed part), so that every block is captured. Each pass starts
    // with a fresh processor.
    void BM_BlockTimes (benchmark::State& bench)
    {
        const int block = (int) bench.range (0);
        PlayingHost host;
        std::unique_ptr<DrellowAudioProcessor> processor;
        juce::Component display;
        display.setSize (600, 200);

        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        int64_t frame = 0;

        auto endPass = [&]
        {
            if (processor != nullptr)
                processor->oscilloscopeProcessor.channelInfo.detachDisplay();
            processor.reset();
        };

        timeBlocks (bench, block,
                    [&]
                    {
                        endPass();
                        RandomRamp::seed.store (RandomRamp::initialSeed);
                        frame = 0;
                        host.samples = 0;
                        processor = std::make_unique<DrellowAudioProcessor>();
                        processor->setPlayHead (&host);
                        processor->prepareToPlay (sampleRate, block);
                        if (bench.range (1) == heavy)
                            applyHeavy (*processor->genWrapper);
                        if (bench.range (2) != 0)
                            processor->oscilloscopeProcessor.channelInfo.attachDisplay (display);
                    },
                    [&] (auto&& started, auto&& finished)
                    {
                        fillBlock (buffer, frame);
                        started();
                        processor->processBlock (buffer, midi);
                        finished();
                        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
                        host.samples += block;
                        auto& capture = processor->oscilloscopeProcessor.channelInfo;
                        if (capture.fifo != nullptr)
                            capture.fifo->finishedRead (capture.fifo->getNumReady());
                    });

        endPass();
    }

    // The DSP patch alone, without the processor around it. Each pass starts with a fresh state
    // and a silent tape.
    void BM_BlockTimesOfThePatch (benchmark::State& bench)
    {
        const int block = (int) bench.range (0);
        std::unique_ptr<DspState> state;
        std::vector<double> tape ((size_t) DspPatch::tapeBufferFrames * 2, 0.0);

        juce::AudioBuffer<float> buffer (2, block);
        std::vector<std::vector<double>> in (2, std::vector<double> ((size_t) block));
        std::vector<std::vector<double>> out (DspPatch::numOutputs, std::vector<double> ((size_t) block));
        const double* inputs[2] = { in[0].data(), in[1].data() };
        double* outputs[DspPatch::numOutputs];
        for (int o = 0; o < DspPatch::numOutputs; ++o)
            outputs[o] = out[(size_t) o].data();
        int64_t frame = 0;

        timeBlocks (bench, block,
                    [&]
                    {
                        RandomRamp::seed.store (RandomRamp::initialSeed);
                        frame = 0;
                        std::fill (tape.begin(), tape.end(), 0.0);
                        state = createDspState (sampleRate, block);
                        setparameter (*state, DspPatch::TapeBufferIndex, 0.0, tape.data());
                        if (bench.range (1) == heavy)
                            for (const auto& [index, value] : heavyValues)
                                setparameter (*state, index, value);
                    },
                    [&] (auto&& started, auto&& finished)
                    {
                        fillBlock (buffer, frame);
                        for (int c = 0; c < 2; ++c)
                            for (int i = 0; i < block; ++i)
                                in[(size_t) c][(size_t) i] = buffer.getSample (c, i);
                        started();
                        perform (*state, inputs, outputs, block);
                        finished();
                        benchmark::DoNotOptimize (outputs[0][0]);
                    });
    }

    // The same amount of work in every block (a chain of multiply-adds, about as long as a block
    // of the patch): what this machine's own noise makes of the spread.
    void BM_BlockTimesOfFixedWork (benchmark::State& bench)
    {
        const int block = (int) bench.range (0);
        std::vector<double> values ((size_t) block, 1.0);

        timeBlocks (bench, block, [] {}, [&] (auto&& started, auto&& finished)
        {
            started();
            double acc = 0.0;
            for (int pass = 0; pass < 8; ++pass)
                for (int i = 0; i < block; ++i)
                    acc = acc * 0.999 + values[(size_t) i];
            finished();
            benchmark::DoNotOptimize (acc);
        });
    }

    void blockArguments (benchmark::internal::Benchmark* b)
    {
        for (int settings : { defaults, heavy })
            for (int block : { 64, 128, 256, 512, 1024, 2048 })
                b->Args ({ block, settings });
        b->ArgNames ({ "block", "heavy" });
    }

    void processorArguments (benchmark::internal::Benchmark* b)
    {
        for (int display : { 0, 1 })
            for (int settings : { defaults, heavy })
                for (int block : { 64, 128, 256, 512, 1024, 2048 })
                    b->Args ({ block, settings, display });
        b->ArgNames ({ "block", "heavy", "display" });
    }
}

BENCHMARK (BM_BlockTimes)->Apply (processorArguments)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BlockTimesOfThePatch)->Apply (blockArguments)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BlockTimesOfFixedWork)->Apply (blockArguments)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
