// How evenly the audio thread's work is spread over the blocks: every block is timed on its own,
// over 20 seconds of audio at 48 kHz, and the median, 99th percentile and largest block time are
// reported with the mean per frame. A host's DSP load follows the worst blocks, so the 99th
// percentile should stay close to the median. Three subjects: the processor's processBlock (with
// and without an oscilloscope display attached), the DSP patch alone, and a fixed amount of work
// per block that shows how much spread the machine itself adds. A block during which the thread
// was switched out measures the machine, not the code: it is left out and counted.
#include "engine/DrellowAudioProcessor.h"
#include "engine/DspState.h"
#include "engine/LoopDelay.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace
{
    enum Settings { defaults = 0, heavy = 1 };

    constexpr double sampleRate = 48000.0;
    constexpr double secondsTimed = 20.0;
    constexpr double secondsOfWarmUp = 2.0;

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

    // Times `processOne` (which fills and processes one block) block by block, after a warm-up,
    // and reports the spread of the block times.
    template <typename ProcessOne>
    void timeBlocks (benchmark::State& bench, int block, ProcessOne&& processOne)
    {
        const auto blocksTimed = (size_t) (secondsTimed * sampleRate / block);
        int switchedOut = 0;
        std::vector<double> times;
        times.reserve (blocksTimed);

        for (auto _ : bench)
        {
            for (int i = 0; i < (int) (secondsOfWarmUp * sampleRate / block); ++i)
                processOne ([] {}, [] {});

            times.clear();
            switchedOut = 0;
            double total = 0.0;
            for (size_t b = 0; b < blocksTimed; ++b)
            {
                long switchesBefore = 0;
                std::chrono::steady_clock::time_point start, end;
                processOne ([&] { switchesBefore = contextSwitches(); start = std::chrono::steady_clock::now(); },
                            [&] { end = std::chrono::steady_clock::now(); });
                if (contextSwitches() != switchesBefore)
                {
                    ++switchedOut;
                    continue;
                }
                const double seconds = std::chrono::duration<double> (end - start).count();
                times.push_back (seconds);
                total += seconds;
            }
            bench.SetIterationTime (total);
        }

        std::sort (times.begin(), times.end());
        double sum = 0.0;
        for (auto t : times)
            sum += t;
        const double median = percentile (times, 0.5);
        const double p99 = percentile (times, 0.99);
        bench.counters["median_us"] = median * 1.0e6;
        bench.counters["p99_us"] = p99 * 1.0e6;
        bench.counters["max_us"] = times.back() * 1.0e6;
        bench.counters["p99_per_median"] = p99 / median;
        bench.counters["switched_out"] = switchedOut;
        bench.counters["ns_per_frame"] = sum / (double) (times.size() * (size_t) block) * 1.0e9;
    }

    // A host's transport: playing at 120 bpm in 4/4, moving on with every block.
    struct PlayingHost : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setTimeInSamples (samples);
            info.setTimeInSeconds ((double) samples / sampleRate);
            info.setPpqPosition ((double) samples / sampleRate * 2.0);
            info.setPpqPositionOfLastBarStart (std::floor ((double) samples / sampleRate * 0.5) * 4.0);
            info.setIsPlaying (true);
            return info;
        }

        int64_t samples = 0;
    };

    // The whole processor, as a host calls it, with a playing transport. With `display` set, an
    // oscilloscope display is attached and its reader keeps up (the capture is emptied after
    // every block, outside the timed part), so that every block is captured.
    void BM_BlockTimes (benchmark::State& bench)
    {
        const int block = (int) bench.range (0);
        DrellowAudioProcessor processor;
        PlayingHost host;
        processor.setPlayHead (&host);
        processor.prepareToPlay (sampleRate, block);
        if (bench.range (1) == heavy)
            applyHeavy (*processor.genWrapper);

        auto& capture = processor.oscilloscopeProcessor.channelInfo;
        juce::Component display;
        display.setSize (600, 200);
        if (bench.range (2) != 0)
            capture.attachDisplay (display);

        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        int64_t frame = 0;

        timeBlocks (bench, block, [&] (auto&& started, auto&& finished)
        {
            fillBlock (buffer, frame);
            started();
            processor.processBlock (buffer, midi);
            finished();
            benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
            host.samples += block;
            if (capture.fifo != nullptr)
                capture.fifo->finishedRead (capture.fifo->getNumReady());
        });

        capture.detachDisplay();
    }

    // The DSP patch alone, without the processor around it.
    void BM_BlockTimesOfThePatch (benchmark::State& bench)
    {
        const int block = (int) bench.range (0);
        auto state = createDspState (sampleRate, block);
        std::vector<double> tape ((size_t) DspPatch::tapeBufferFrames * 2, 0.0);
        setparameter (*state, DspPatch::TapeBufferIndex, 0.0, tape.data());
        if (bench.range (1) == heavy)
            for (const auto& [index, value] : heavyValues)
                setparameter (*state, index, value);

        juce::AudioBuffer<float> buffer (2, block);
        std::vector<std::vector<double>> in (2, std::vector<double> ((size_t) block));
        std::vector<std::vector<double>> out (DspPatch::numOutputs, std::vector<double> ((size_t) block));
        const double* inputs[2] = { in[0].data(), in[1].data() };
        double* outputs[DspPatch::numOutputs];
        for (int o = 0; o < DspPatch::numOutputs; ++o)
            outputs[o] = out[(size_t) o].data();
        int64_t frame = 0;

        timeBlocks (bench, block, [&] (auto&& started, auto&& finished)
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

        timeBlocks (bench, block, [&] (auto&& started, auto&& finished)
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

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
