/*
 * Tests the product processor as a host drives it: its bus layout rule, its answers to host
 * queries, how play head values reach the patch, the order and count of its input and output
 * hooks, what a second preparation keeps, preparation requested from inside a block, untouched
 * tape memory, and that hooking outputs leaves the audio unchanged. Most tests prepare first, then
 * run blocks through processSilence or hand-filled buffers and read results from the patch state
 * through dspOf.
 */
#include "ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

using Set = juce::AudioChannelSet;

TEST (Processor, BusesAndLayoutRule)
{
    DrellowAudioProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabled());

    struct Case { Set in, out; bool accepted; };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },       { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },    { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false }, { Set::stereo(), Set::disabled(), false },
        { Set::create5point1(), Set::create5point1(), false }, { Set::disabled(), Set::disabled(), false },
    };
    // Only matching mono or stereo layouts are accepted; a channel mismatch, a disabled bus or a
    // surround layout is refused.
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted) << c.in.getDescription() << " -> " << c.out.getDescription();
    }

    juce::AudioProcessor::BusesLayout none;
    // A layout with no buses at all is refused by the static rule too, without it needing a bus at
    // index 0.
    EXPECT_FALSE (ZibAudioProcessor::isLayoutAccepted (none));
}

TEST (Processor, AnswersTheHostsQueries)
{
    DrellowAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Drellow");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    // There is only one program, so selecting program 3 has no effect and the current program
    // stays 0.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // An out-of-range program index gives an empty name rather than failing.
    EXPECT_EQ (processor.getProgramName (5), "");
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

TEST (Processor, PlayHeadValuesReachThePatch)
{
    DrellowAudioProcessor processor;
    processor.prepareToPlay (44100, 256);
    auto& dsp = dspOf (processor);

    // No play head: the patch keeps what it had.
    processSilence (processor, 2, 256);
    EXPECT_EQ (dsp.bpm.load(), 120.0);

    auto playing = TestPlayHead::playingAt (93.5, true);
    processor.setPlayHead (&playing);
    processSilence (processor, 2, 256);
    EXPECT_EQ (dsp.bpm.load(), 93.5);
    EXPECT_EQ (dsp.isPlaying.load(), 1.0);

    TestPlayHead silentHead; // a play head that reports no position
    processor.setPlayHead (&silentHead);
    processSilence (processor, 2, 256);
    // A head that reports no position resets the tempo to 120 and the transport to stopped, unlike
    // having no play head at all.
    EXPECT_EQ (dsp.bpm.load(), 120.0);
    EXPECT_EQ (dsp.isPlaying.load(), 0.0);

    auto broken = TestPlayHead::playingAt (std::numeric_limits<double>::quiet_NaN(), true);
    processor.setPlayHead (&broken);
    processSilence (processor, 2, 256);
    EXPECT_EQ (dsp.bpm.load(), 120.0); // a non-finite tempo is ignored
    // The playing flag is still taken from the position even though its tempo is dropped.
    EXPECT_EQ (dsp.isPlaying.load(), 1.0);

    auto fast = TestPlayHead::playingAt (5000, false);
    processor.setPlayHead (&fast);
    processSilence (processor, 2, 256);
    // Tempos above the limit are clamped: 5000 reaches the patch as 1000.
    EXPECT_EQ (dsp.bpm.load(), 1000.0);
    // The heads are locals, so the processor is detached from them before they go out of scope.
    processor.setPlayHead (nullptr);
}

TEST (Processor, InputHookGetsACopyOfTheWholeBlockPerChannel)
{
    RecordingProcessor processor;
    processor.prepareToPlay (44100, 256);

    processSilence (processor, 2, 256);
    // One hook call per input channel, and each call gets a buffer holding all channels and the
    // full block length.
    ASSERT_EQ (processor.inputCalls.size(), 2u);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (processor.inputCalls[(size_t) c].channel, c);
        EXPECT_EQ (processor.inputCalls[(size_t) c].numChannels, 2);
        EXPECT_EQ (processor.inputCalls[(size_t) c].numSamples, 256);
    }

    processor.inputCalls.clear();
    // A block with no channels makes no input hook call.
    processSilence (processor, 0, 256);
    EXPECT_TRUE (processor.inputCalls.empty());
}

TEST (Processor, OutputHooksRunPerBlockInOrderButNotForPriming)
{
    RecordingProcessor processor;
    processor.prepareToPlay (48000, 128);
    // Preparation primes the patch without calling any output hook.
    EXPECT_TRUE (processor.outputCalls.empty());

    for (int block = 0; block < 20; ++block)
        processSilence (processor, 2, 128); // silence never puts the patch to sleep here
    // 20 blocks with 6 outputs each give 120 calls, in index order 0 to 5 within every block,
    // which i % 6 checks.
    ASSERT_EQ (processor.outputCalls.size(), 120u);
    for (size_t i = 0; i < processor.outputCalls.size(); ++i)
        EXPECT_EQ (processor.outputCalls[i], (int) (i % 6));
}

TEST (Processor, PreparationKeepsParametersAndTapeButRestartsTheLoop)
{
    RecordingProcessor processor;
    processor.prepareToPlay (44100, 64);
    setPlain (processor, "feedback", 70);
    setPlain (processor, "tape1gain", -3.3f);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    for (int i = 0; i < 64; ++i)
        buffer.setSample (0, i, 0.5f), buffer.setSample (1, i, -0.25f);
    processor.processBlock (buffer, midi);

    const double* tapeBefore = dspOf (processor).tapeData;
    // A value this block wrote to the tape, kept to compare after preparing again.
    const double written = tapeBefore[2 * 10];
    ASSERT_NE (written, 0.0);
    const auto callsBefore = processor.outputCalls.size();

    // Preparing again at a new rate and block size must keep parameter values and tape contents,
    // restart the write counter and call no output hook.
    processor.prepareToPlay (96000, 512);
    auto& dsp = dspOf (processor);
    EXPECT_EQ (dsp.sampleRate, 96000.0);
    EXPECT_EQ (dsp.Feedback.load(), 70.0);
    auto& gain = parameterNamed (processor, "tape1gain");
    // Compared with the parameter's own stored value rather than -3.3, since the normalised value
    // need not convert back to exactly -3.3.
    EXPECT_EQ (dsp.Tape1Gain.load(), (double) gain.convertFrom0to1 (gain.getValue()));
    EXPECT_EQ (dsp.tapeData[2 * 10], written);
    // A counter of 1 shows the loop restarted and only the priming sample has been written since.
    EXPECT_EQ (dsp.writeCounter, 1.0); // the priming sample
    EXPECT_EQ (processor.outputCalls.size(), callsBefore);
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

TEST (Processor, PreparationDuringABlockIsCarriedOutAtTheStartOfTheNextBlock)
{
    RecordingProcessor processor;
    processor.prepareToPlay (44100, 128);
    setPlain (processor, "timems", 321);

    // Two preparations are requested from inside output hook 3 while a block runs; only the last
    // one should take effect.
    processor.duringOutput = [&] (int outputIndex)
    {
        if (outputIndex == 3)
        {
            processor.prepareToPlay (48000, 64);
            processor.prepareToPlay (88200, 32);
        }
    };
    processSilence (processor, 2, 128);
    processor.duringOutput = nullptr;

    EXPECT_EQ (dspOf (processor).sampleRate, 44100.0); // untouched while the block ran
    // During the block the request is only flagged, not carried out.
    EXPECT_TRUE (processor.genWrapper->reinitPending.load());

    // The next block, of the last requested size 32, carries out the pending preparation before
    // processing.
    processSilence (processor, 2, 32);
    auto& dsp = dspOf (processor);
    EXPECT_EQ (dsp.sampleRate, 88200.0);
    EXPECT_EQ (dsp.vectorSize, 32);
    EXPECT_EQ (dsp.TimeMs.load(), 321.0);
    EXPECT_NE (dsp.tapeData, nullptr); // the wrapper's tape is bound again
    // No default tape storage is left allocated once the wrapper's tape is bound.
    EXPECT_EQ (dsp.tapeDefaultStorage, nullptr);
    EXPECT_FALSE (processor.genWrapper->reinitPending.load());
}

TEST (Processor, CaptureLanesHoldTheTapeOutputs)
{
    // Tape outputs 4, 2, 5 and 3 fill capture lanes 0 to 3 in that order; output 0 has no lane and
    // gives -1.
    EXPECT_EQ (DrellowAudioProcessor::captureLaneForOutput (4), 0);
    EXPECT_EQ (DrellowAudioProcessor::captureLaneForOutput (2), 1);
    EXPECT_EQ (DrellowAudioProcessor::captureLaneForOutput (5), 2);
    EXPECT_EQ (DrellowAudioProcessor::captureLaneForOutput (3), 3);
    EXPECT_EQ (DrellowAudioProcessor::captureLaneForOutput (0), -1);

    DrellowAudioProcessor unprepared;
    processSilence (unprepared, 2, 256); // before any preparation nothing is captured
    EXPECT_FALSE (unprepared.oscilloscopeProcessor.captureArmed);
    EXPECT_EQ (unprepared.oscilloscopeProcessor.captureChannels.size(), 0);
}

// A new instance's 32 MB tape takes no memory until the loop is played over it, also in a host
// that has closed instances before: its storage is never zeroed page by page.
TEST (Processor, ANewInstancesTapeHoldsNoMemoryAfterOthersWereClosed)
{
    const auto pageSize = (size_t) sysconf (_SC_PAGESIZE);

    for (int round = 0; round < 4; ++round)
    {
        RecordingProcessor processor;
        processor.prepareToPlay (48000, 512);
        // Preparing twice must leave the tape's pages untouched as well.
        processor.prepareToPlay (48000, 512);

        const juce::MemoryBlock* tape = nullptr;
        // The largest data buffer is taken as the tape.
        for (auto* block : processor.genWrapper->dataBuffers)
            if (tape == nullptr || block->getSize() > tape->getSize())
                tape = block;
        ASSERT_NE (tape, nullptr);
        ASSERT_GE (tape->getSize(), (size_t) 32000000);

        // Rounds the tape start up to a page boundary, as mincore needs an aligned address; with
        // 4096-byte pages an address of 4097 becomes 8192.
        const auto start = ((uintptr_t) tape->getData() + pageSize - 1) / pageSize * pageSize;
        // One page less than fits in 32 MB, so the range stays inside the block after the start
        // was rounded up.
        const auto pages = (size_t) 32000000 / pageSize - 1;
        std::vector<unsigned char> resident (pages);
        ASSERT_EQ (mincore (reinterpret_cast<void*> (start), pages * pageSize, resident.data()), 0);

        size_t residentPages = 0;
        for (auto r : resident)
            residentPages += (r & 1u);
        // Less than 1 MB of the 32 MB tape may be resident.
        EXPECT_LT (residentPages * pageSize, (size_t) 1 << 20) << "round " << round;
    }
}

TEST (Processor, OutputsThatNobodyReadsStillGiveTheSameAudioAndOutputValues)
{
    // The product alone hands no output on while nothing is captured; a processor that hooks the
    // outputs gets them all. Both must give the host and the output values the same.
    DrellowAudioProcessor plain;
    RecordingProcessor hooked;
    juce::MidiBuffer midi;
    // Both processors get the same preparation and settings, so any difference could only come
    // from the hooks.
    for (auto* processor : { (ZibAudioProcessor*) &plain, (ZibAudioProcessor*) &hooked })
    {
        processor->prepareToPlay (48000, 256);
        setPlain (*processor, "tape2", 1);
        setPlain (*processor, "tape1age", 100);
    }

    long t = 0;
    for (int block = 0; block < 40; ++block)
    {
        // Block sizes alternate between 256 and 97, so most blocks do not match the prepared size.
        const int n = block % 3 == 0 ? 256 : 97;
        juce::AudioBuffer<float> a (2, n), b (2, n);
        for (int i = 0; i < n; ++i, ++t)
            for (auto* buffer : { &a, &b })
                buffer->setSample (0, i, (float) std::sin (0.01 * (double) t)), buffer->setSample (1, i, (float) std::cos (0.013 * (double) t));

        plain.processBlock (a, midi);
        hooked.processBlock (b, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << block;
        for (int o = 0; o < DspPatch::numOutputs; ++o)
            ASSERT_EQ (plain.genWrapper->outputValues[(size_t) o].load(), hooked.genWrapper->outputValues[(size_t) o].load()) << block << " " << o;
    }
    // In the hooked processor every block calls the hook once per output.
    EXPECT_EQ (hooked.outputCalls.size(), 40u * DspPatch::numOutputs);
}
