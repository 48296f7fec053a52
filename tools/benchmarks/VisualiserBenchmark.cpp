// The visualiser's costs: one display refresh (render step plus paint) at the panel's 1x and 2x
// sizes, and at 1x on a screen of pixel scale 2, with both tapes playing at 48 kHz; the
// capture's share of the audio thread per block of 512, and the memory the capture holds per
// instance.
#include "engine/DrellowAudioProcessor.h"
#include "engine/SampleConversion.h"
#include "visualiser/OscilloscopeDisplay.h"

#include <BinaryData.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double frameMs = 16.0;  // 768 samples per refresh at 48 kHz

    struct TempoHead : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setIsPlaying (true);
            return info;
        }
    };

    // The product processor with both tapes on, fed a tone in blocks of `block`.
    struct PlayingProduct
    {
        explicit PlayingProduct (int blockSize) : block (blockSize), buffer (2, blockSize)
        {
            for (auto* id : { "tape1", "tape2" })
            {
                auto* parameter = processor.genWrapper->apvts.getParameter (id);
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (1.0f));
            }
            processor.setPlayHead (&head);
            processor.prepareToPlay (sampleRate, block);
        }

        ~PlayingProduct() { processor.setPlayHead (nullptr); }

        void play (int numSamples)
        {
            for (int done = 0; done < numSamples; done += block)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < block; ++i)
                        buffer.setSample (c, i, 0.5f * std::sin (0.02f * (float) (position + i)));
                position += block;
                processor.processBlock (buffer, midi);
            }
        }

        DrellowAudioProcessor processor;
        TempoHead head;
        int block;
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
        int position = 0;
    };

    // The display as the panel configures it.
    std::unique_ptr<ZibAudio::Oscilloscope::Display> makePanelDisplay (DrellowAudioProcessor& processor, int scale)
    {
        auto display = std::make_unique<ZibAudio::Oscilloscope::Display> (processor.oscilloscopeProcessor);
        display->setSize (524 * scale, 303 * scale);
        display->backgroundImage = juce::ImageCache::getFromMemory (BinaryData::Display_BG_png, BinaryData::Display_BG_pngSize);
        display->foregroundImage = juce::ImageCache::getFromMemory (BinaryData::Display_Glanz_png, BinaryData::Display_Glanz_pngSize);
        display->rowSplit = 1.0f;
        display->renderInsets = juce::BorderSize<float> (0.07f, 0.01f, 0.07f, 0.01f);
        display->renderOffset = { 0.0f, 0.05f };
        display->resized();

        auto& lanes = processor.oscilloscopeProcessor.channelInfo.channels;
        const juce::uint32 colours[] = { 0x5950ceae, 0xff50ceae, 0x593e9acc, 0xff3e9acc };
        for (int i = 0; i < lanes.size(); ++i)
        {
            auto* lane = lanes.getUnchecked (i);
            lane->colour = colours[i];
            lane->lineThickness = (i % 2 == 1) ? 0.006f * 662.0f * (float) scale * 0.6f : 1.0f;
        }
        return display;
    }

    // One refresh: the render step and a paint of the whole display into an image.
    void BM_DisplayRefresh (benchmark::State& bench)
    {
        const int scale = (int) bench.range (0);
        const int pixelScale = (int) bench.range (1);
        PlayingProduct product (256);
        auto display = makePanelDisplay (product.processor, scale);

        double now = 1000.0;
        display->frameClock.now = [&now] { return now; };
        // An opaque editor's window on Linux is drawn through an RGB back buffer.
        // A pixel scale above 1 is a HiDPI screen: a back buffer of that many pixels per unit.
        juce::Image screen (juce::Image::RGB, display->getWidth() * pixelScale, display->getHeight() * pixelScale, true);

        product.play (4096);
        display->onVBlank();

        for (auto _ : bench)
        {
            bench.PauseTiming();
            product.play (768);
            now += frameMs;
            bench.ResumeTiming();

            product.processor.oscilloscopeProcessor.channelInfo.renderStep (display->frameClock);
            juce::Graphics g (screen);
            g.addTransform (juce::AffineTransform::scale ((float) pixelScale));
            display->paint (g);
        }

    }

    // The audio thread's capture of one block of 512 into the ring (four lanes, positions).
    void BM_CapturePush512 (benchmark::State& bench)
    {
        ZibAudio::Oscilloscope::Processor capture;
        capture.prepare (sampleRate, 512);
        juce::Component display;
        display.setSize (524, 303);
        capture.channelInfo.attachDisplay (display);
        TempoHead head;

        juce::AudioBuffer<float> lanes (4, 512);
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 512; ++i)
                lanes.setSample (c, i, std::sin (0.01f * (float) (i + c)));

        auto& info = capture.channelInfo;
        for (auto _ : bench)
        {
            info.pushSamples (lanes.getArrayOfReadPointers(), 4, 512, &head);
            info.fifo->finishedRead (info.fifo->getNumReady());  // the renderer keeps up
        }

        info.detachDisplay();
    }

    // What any capture that keeps every sample of four lanes pays at the least: the bare copy of
    // one block of 512 into four ring lanes of two seconds (no lock, no position, no indices),
    // lap after lap, with nothing else competing for the cache.
    void BM_CaptureCopyOnly512 (benchmark::State& bench)
    {
        const int capacity = ZibAudio::Oscilloscope::ChannelInfo::capacityForSampleRate (sampleRate);
        std::vector<std::vector<float>> ring (4, std::vector<float> ((size_t) capacity, 0.0f));
        std::vector<std::vector<float>> lanes (4, std::vector<float> (512, 0.25f));
        int write = 0;

        for (auto _ : bench)
        {
            for (int c = 0; c < 4; ++c)
                std::memcpy (ring[(size_t) c].data() + write, lanes[(size_t) c].data(), 512 * sizeof (float));
            write = (write + 512) & (capacity - 1);
            benchmark::ClobberMemory();
        }
    }

    // The engine's four captured outputs of a block of 512, converted from the engine's doubles
    // into floats in a buffer that stays in the cache: the part of the capture's cost that
    // comes from handing the outputs on at all.
    void BM_ConvertFourOutputs512 (benchmark::State& bench)
    {
        std::vector<std::vector<double>> outputs (4, std::vector<double> (512, 0.25));
        std::vector<std::vector<float>> lanes (4, std::vector<float> (512, 0.0f));

        for (auto _ : bench)
        {
            for (int c = 0; c < 4; ++c)
                SampleConversion::toFloat (outputs[(size_t) c].data(), lanes[(size_t) c].data(), 512);
            benchmark::ClobberMemory();
        }
    }

    // The product's whole block (DSP, hand-over copies and capture) with and without a display;
    // display:-1 is the DSP alone, the capture's hand-over switched off, to measure the capture against.
    void BM_ProductBlock512 (benchmark::State& bench)
    {
        PlayingProduct product (512);
        std::unique_ptr<juce::Component> display;
        if (bench.range (0) == -1)
            product.processor.oscilloscopeProcessor.captureChannels.clearQuick();
        if (bench.range (0) == 1)
        {
            display = std::make_unique<juce::Component>();
            display->setSize (524, 303);
            product.processor.oscilloscopeProcessor.channelInfo.attachDisplay (*display);
        }

        auto& info = product.processor.oscilloscopeProcessor.channelInfo;
        for (auto _ : bench)
        {
            product.processor.processBlock (product.buffer, product.midi);
            if (info.fifo != nullptr)
                info.fifo->finishedRead (info.fifo->getNumReady());
        }

        if (display != nullptr)
            info.detachDisplay();
    }

    // Creating and preparing an instance at 48 kHz / 512 (a host's first activation), twice
    // prepared as hosts do; and the bytes the capture holds, closed and with a display.
    void BM_CreateAndPrepareTwice (benchmark::State& bench)
    {
        for (auto _ : bench)
        {
            auto processor = std::make_unique<DrellowAudioProcessor>();
            processor->prepareToPlay (sampleRate, 512);
            processor->prepareToPlay (sampleRate, 512);
            benchmark::DoNotOptimize (processor.get());
        }

        auto bytesHeld = [] (const ZibAudio::Oscilloscope::ChannelInfo& info)
        {
            double bytes = (double) info.slots.size() * sizeof (ZibAudio::Oscilloscope::PositionSlot) + (double) info.runStarts.size();
            for (auto* lane : info.lanes)
                bytes += (double) lane->samples.size() * sizeof (float);
            return bytes / (1024.0 * 1024.0);
        };

        DrellowAudioProcessor processor;
        processor.prepareToPlay (sampleRate, 512);
        auto& info = processor.oscilloscopeProcessor.channelInfo;
        bench.counters["capture_MB_closed"] = bytesHeld (info);
        juce::Component display;
        display.setSize (524, 303);
        info.attachDisplay (display);
        bench.counters["capture_MB_open"] = bytesHeld (info);
        info.detachDisplay();

        // What one slot per ring index with a full position record would hold.
        bench.counters["full_position_slots_MB"] = (double) info.getCapacity()
                                                   * (sizeof (juce::Optional<juce::AudioPlayHead::PositionInfo>) + sizeof (bool))
                                                   / (1024.0 * 1024.0);
    }

    // For comparison: what preparing the ring cost with one full position record per ring
    // index (the former slot layout), sized and cleared on every activation, twice per instance.
    void BM_FullPositionSlotsPrepareTwice (benchmark::State& bench)
    {
        struct FullSlot
        {
            juce::Optional<juce::AudioPlayHead::PositionInfo> position;
            bool syncMarker = false;
        };

        const int capacity = ZibAudio::Oscilloscope::ChannelInfo::capacityForSampleRate (sampleRate);
        for (auto _ : bench)
        {
            juce::Array<FullSlot> slots;
            juce::OwnedArray<juce::Array<float>> lanes;
            for (int activation = 0; activation < 2; ++activation)
            {
                slots.resize (capacity);
                for (auto& slot : slots)
                    slot = FullSlot();
                for (int lane = 0; lane < 4; ++lane)
                {
                    auto* samples = activation == 0 ? lanes.add (new juce::Array<float>()) : lanes[lane];
                    samples->resize (capacity);
                    juce::FloatVectorOperations::clear (samples->getRawDataPointer(), capacity);
                }
            }
            benchmark::DoNotOptimize (slots.getRawDataPointer());
        }
    }

    // The same two activations now, with no display attached (the editor closed).
    void BM_CapturePrepareTwiceClosed (benchmark::State& bench)
    {
        for (auto _ : bench)
        {
            ZibAudio::Oscilloscope::Processor capture;
            capture.prepare (sampleRate, 512);
            capture.prepare (sampleRate, 512);
            benchmark::DoNotOptimize (capture.channelInfo.fifo.get());
        }
    }
}

BENCHMARK (BM_FullPositionSlotsPrepareTwice)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CapturePrepareTwiceClosed)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DisplayRefresh)->Args ({ 1, 1 })->Args ({ 2, 1 })->Args ({ 1, 2 })->ArgNames ({ "scale", "pixels" })->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_CapturePush512)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_CaptureCopyOnly512)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ConvertFourOutputs512)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProductBlock512)->Arg (-1)->Arg (0)->Arg (1)->ArgName ("display")->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_CreateAndPrepareTwice)->Unit (benchmark::kMillisecond)->Iterations (8);
