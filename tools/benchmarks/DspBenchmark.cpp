// Speed of the loop delay: the DSP patch alone and the processor's processBlock, in nanoseconds
// per stereo frame, plus the cost of constructing and preparing a processor.
#include "engine/DrellowAudioProcessor.h"
#include "engine/DspState.h"
#include "engine/LoopDelay.h"
#include "tools/benchmarks/support/PlayingHost.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    // The last benchmark argument: only heavy (1) makes a benchmark call applyHeavy; defaults (0)
    // leaves the patch or processor as constructed.
    enum Settings { defaults = 0, heavy = 1 };

    // Takes a setter so that one list of settings can drive both the bare patch (setparameter) and
    // the processor (genWrapper->setDspParameter). It turns on both tapes with age, reverse and
    // shine, feedback at 80 and time mode 1 at 120 BPM with the transport playing.
    void applyHeavy (const std::function<void (int, double)>& set)
    {
        set (DspPatch::Tape1EnabledIndex, 1);
        set (DspPatch::Tape2EnabledIndex, 1);
        set (DspPatch::Tape1AgeIndex, 100);
        set (DspPatch::Tape2AgeIndex, 100);
        set (DspPatch::Tape1ReverseIndex, 1);
        set (DspPatch::Tape2ReverseIndex, 1);
        set (DspPatch::Tape1ShineIndex, 50);
        set (DspPatch::Tape2ShineIndex, 50);
        set (DspPatch::FeedbackIndex, 80);
        set (DspPatch::TimeModeIndex, 1);
        set (DspPatch::BpmIndex, 120);
        set (DspPatch::IsPlayingIndex, 1);
    }

    // A fixed, repeatable signal: left and right use different frequencies so the channels differ,
    // and both stay within ±0.5. Only left's size is read, so right must be at least as long.
    void fillInput (std::vector<double>& left, std::vector<double>& right)
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = 0.5 * std::sin (0.01 * (double) i);
            right[i] = 0.5 * std::cos (0.013 * (double) i);
        }
    }

    using BenchmarkSupport::PlayingHost;

    // The patch alone on its own tape, fed the same input block every time.
    struct Patch
    {
        // The tape holds tapeBufferFrames stereo frames, hence the factor of 2. The first
        // setparameter call passes the tape's address with parameter 0 before any heavy setting is
        // applied.
        Patch (double rate, int block, bool heavySettings)
            : state (createDspState (rate, block)),
              tape ((size_t) DspPatch::tapeBufferFrames * 2, 0.0),
              inL ((size_t) block), inR ((size_t) block),
              out (6, std::vector<double> ((size_t) block))
        {
            setparameter (*state, 0, 0.0, tape.data());
            if (heavySettings)
                applyHeavy ([&] (int index, double value) { setparameter (*state, index, value); });
            fillInput (inL, inR);
            // These raw pointers point into out's inner vectors, which are never resized, so they
            // stay valid for the Patch's life.
            for (int o = 0; o < 6; ++o)
                outputs[o] = out[(size_t) o].data();
        }

        // The same input block is fed on every call, but the state and tape carry over, so delay
        // lines and feedback keep running across iterations.
        void perform (int block) noexcept
        {
            const double* inputs[2] = { inL.data(), inR.data() };
            ::perform (*state, inputs, outputs, block);
            // Reading one output sample keeps the compiler from discarding the call as unused
            // work.
            benchmark::DoNotOptimize (outputs[0][0]);
        }

        std::unique_ptr<DspState> state;
        std::vector<double> tape, inL, inR;
        std::vector<std::vector<double>> out;
        double* outputs[6];
    };

    void BM_Perform (benchmark::State& bench)
    {
        // The arguments come from frameArguments in the order rate, block, settings.
        const int block = (int) bench.range (1);
        Patch patch ((double) bench.range (0), block, bench.range (2) == heavy);

        for (auto _ : bench)
            patch.perform (block);

        // Seconds per frame, printed with an SI prefix ("25n" is 25 ns).
        bench.counters["per_frame"] = benchmark::Counter ((double) bench.iterations() * block,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // Single blocks at 48 kHz / 512 with heavy settings, each timed as a host's deadline sees
    // it: the median and the 99th percentile of the blocks, in microseconds.
    void BM_PerformBlockTimes (benchmark::State& bench)
    {
        constexpr int block = 512;
        Patch patch (48000.0, block, true);
        std::vector<double> micros;
        // 1 << 20 is 1,048,576 slots, reserved before timing. Samples are pushed only while there
        // is spare capacity, so the vector never reallocates inside the timed loop. Blocks beyond
        // that still run but go unrecorded.
        micros.reserve (1u << 20);

        for (auto _ : bench)
        {
            const auto start = std::chrono::steady_clock::now();
            patch.perform (block);
            const auto end = std::chrono::steady_clock::now();
            if (micros.size() < micros.capacity())
                micros.push_back (std::chrono::duration<double, std::micro> (end - start).count());
        }

        std::sort (micros.begin(), micros.end());
        // The index truncates p × (n − 1). With 1000 blocks, p = 0.99 gives 989.01, so index 989.
        // With no samples the result is 0.
        auto percentile = [&] (double p) { return micros.empty() ? 0.0 : micros[(size_t) (p * (double) (micros.size() - 1))]; };
        bench.counters["median_us"] = percentile (0.5);
        bench.counters["p99_us"] = percentile (0.99);
    }

    void BM_ProcessBlock (benchmark::State& bench)
    {
        const double rate = (double) bench.range (0);
        const int block = (int) bench.range (1);

        DrellowAudioProcessor processor;
        processor.prepareToPlay (rate, block);
        // The heavy settings are applied only after prepareToPlay.
        if (bench.range (2) == heavy)
            applyHeavy ([&] (int index, double value) { processor.genWrapper->setDspParameter (index, value); });

        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        // The buffer is filled once. processBlock works in place, so later iterations process the
        // previous block's output rather than this signal.
        for (int i = 0; i < block; ++i)
            buffer.setSample (0, i, 0.5f * std::sin (0.01f * (float) i)), buffer.setSample (1, i, 0.3f);

        for (auto _ : bench)
        {
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
        }

        // Seconds per frame, printed with an SI prefix ("25n" is 25 ns).
        bench.counters["per_frame"] = benchmark::Counter ((double) bench.iterations() * block,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // processBlock as a host with a playing transport calls it, at 48 kHz: with small blocks
    // the work done once per block (transport, parameters, conversions) weighs the most.
    void BM_ProcessBlockPlaying (benchmark::State& bench)
    {
        const int block = (int) bench.range (0);

        PlayingHost host;
        DrellowAudioProcessor processor;
        // The play head is attached before prepareToPlay, so the processor can read the host's
        // transport from its first block onward.
        processor.setPlayHead (&host);
        processor.prepareToPlay (48000.0, block);
        if (bench.range (1) == heavy)
            applyHeavy ([&] (int index, double value) { processor.genWrapper->setDspParameter (index, value); });

        juce::AudioBuffer<float> buffer (2, block), input (2, block);
        juce::MidiBuffer midi;
        for (int i = 0; i < block; ++i)
            input.setSample (0, i, 0.5f * std::sin (0.01f * (float) i)), input.setSample (1, i, 0.3f * std::cos (0.013f * (float) i));

        for (auto _ : bench)
        {
            // The input is restored before every block so each one processes the same signal. The
            // copy is inside the timed loop and counts toward per_frame.
            for (int c = 0; c < 2; ++c)
                std::memcpy (buffer.getWritePointer (c), input.getReadPointer (c), sizeof (float) * (size_t) block);
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
            // Advances the host's sample position by one block, so the transport moves forward as
            // in real playback.
            host.samples += block;
        }

        bench.counters["per_frame"] = benchmark::Counter ((double) bench.iterations() * block,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // Two settings times five block sizes gives 10 runs. The order of Args matches range (0) =
    // block and range (1) = heavy.
    void playingArguments (benchmark::internal::Benchmark* b)
    {
        for (int settings : { defaults, heavy })
            for (int block : { 64, 128, 256, 512, 2048 })
                b->Args ({ block, settings });
        b->ArgNames ({ "block", "heavy" });
    }

    // Two settings times three rates times four block sizes gives 24 runs.
    void frameArguments (benchmark::internal::Benchmark* b)
    {
        for (int settings : { defaults, heavy })
            for (int rate : { 44100, 48000, 96000 })
                for (int block : { 32, 128, 512, 2048 })
                    b->Args ({ rate, block, settings });
        b->ArgNames ({ "rate", "block", "heavy" });
    }

    // Uses glibc's mallinfo2. uordblks counts bytes allocated from the main heap and hblkhd counts
    // bytes in separately mapped blocks, so large allocations are counted too.
    size_t heapInUse()
    {
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }

    void BM_ConstructAndPrepare (benchmark::State& bench)
    {
        size_t bytes = 0;
        for (auto _ : bench)
        {
            const size_t before = heapInUse();
            auto processor = std::make_unique<DrellowAudioProcessor>();
            processor->prepareToPlay (48000.0, 512);
            // Measured while this iteration's processor is still alive. The previous processor was
            // freed at the end of the last iteration. Only the last iteration's figure survives
            // into the counter.
            bytes = heapInUse() - before;
            benchmark::DoNotOptimize (processor.get());
        }
        // Converts bytes to MiB: 3,145,728 bytes reports 3.0.
        bench.counters["heap_MB"] = (double) bytes / (1024.0 * 1024.0);
    }

    // Identical to the previous benchmark but without prepareToPlay, so the difference between the
    // two shows what preparing costs.
    void BM_ConstructOnly (benchmark::State& bench)
    {
        for (auto _ : bench)
        {
            auto processor = std::make_unique<DrellowAudioProcessor>();
            benchmark::DoNotOptimize (processor.get());
        }
    }
}

BENCHMARK (BM_Perform)->Apply (frameArguments)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PerformBlockTimes)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlock)->Apply (frameArguments)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlockPlaying)->Apply (playingArguments)->Unit (benchmark::kMicrosecond);
// A fixed 10 iterations, because each iteration builds a whole processor.
BENCHMARK (BM_ConstructAndPrepare)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (BM_ConstructOnly)->Unit (benchmark::kMillisecond)->Iterations (10);
