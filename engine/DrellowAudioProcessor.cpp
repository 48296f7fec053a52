#include "DrellowAudioProcessor.h"

#include "product_ui/DrellowAudioProcessorEditor.h"
#include "product_ui/ProductArt.h"

namespace
{
    constexpr int numCaptureLanes = 4;
    constexpr juce::uint32 allOutputs = (1u << DspPatch::numOutputs) - 1;

    // The outputs that no capture lane takes.
    constexpr juce::uint32 uncapturedOutputsMask()
    {
        juce::uint32 mask = 0;
        for (int output = 0; output < DspPatch::numOutputs; ++output)
            if (DrellowAudioProcessor::captureLaneForOutput (output) < 0)
                mask |= 1u << output;
        return mask;
    }

    constexpr juce::uint32 uncapturedOutputs = uncapturedOutputsMask();
}

DrellowAudioProcessor::DrellowAudioProcessor()
    : ZibAudioProcessor (false, nullptr, juce::String())
{
    genWrapper->sleepWhenSilent.store (false);

    // The editor's art is prepared while the host gets on with other things.
    DrellowUI::ArtSource::processorMade();
}

DrellowAudioProcessor::~DrellowAudioProcessor()
{
    DrellowUI::ArtSource::processorGone();
}

juce::AudioProcessorEditor* DrellowAudioProcessor::createEditor()
{
    return new DrellowAudioProcessorEditor (*this);
}

bool DrellowAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isLayoutAccepted (layouts);
}

// Whether handleExtraGenOutput is this class's own, which reads nothing but the capture's
// lanes while a block is captured. GCC gives the function that a virtual call on this object
// reaches (a bound member function converted to a function pointer) and this class's own (a
// member function constant converted). Elsewhere every output is always handed on.
bool DrellowAudioProcessor::outputHookIsTheCaptures() noexcept
{
   #if defined (__GNUC__) && ! defined (__clang__)
    #pragma GCC diagnostic push
    #pragma GCC diagnostic ignored "-Wpmf-conversions"
    #pragma GCC diagnostic ignored "-Wpedantic"
    using Hook = void (*) (ZibAudioProcessor*, int, juce::AudioBuffer<float>&);
    return reinterpret_cast<Hook> (this->*(&ZibAudioProcessor::handleExtraGenOutput))
           == reinterpret_cast<Hook> (&DrellowAudioProcessor::handleExtraGenOutput);
    #pragma GCC diagnostic pop
   #else
    return false;
   #endif
}

void DrellowAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    GenWrapper::PreparationScope access (*genWrapper);

    if (access.deferred())
    {
        genWrapper->deferRecreation (sampleRate, samplesPerBlock);
        return;
    }

    oscilloscopeProcessor.prepare (sampleRate, samplesPerBlock);
    preparedSampleRate = sampleRate;
    preparedBlockSize = samplesPerBlock;

    ZibAudioProcessor::prepareToPlay (sampleRate, samplesPerBlock);

    if (onPrepared)
        onPrepared (preparedSampleRate, preparedBlockSize);
}

void DrellowAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    GenWrapper::ProcessingScope access (*genWrapper);
    if (! access)
        return;

    // Pieces fit the DSP buffers and the capture lanes, whatever the host sends.
    int limit = maxPieceLength();
    if (oscilloscopeProcessor.captureChannels.size() == numCaptureLanes)
        limit = juce::jmin (limit, juce::jmax (1, oscilloscopeProcessor.captureBuffer.getNumSamples()));

    forEachPiece (buffer, limit, [this, &midi] (juce::AudioBuffer<float>& piece) { processCapturedPiece (piece, midi); });
}

void DrellowAudioProcessor::processCapturedPiece (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    auto& capture = oscilloscopeProcessor;
    currentBlockLength = buffer.getNumSamples();

    // Without a display nothing is stored: the lanes are not even copied.
    const bool handOver = capture.captureChannels.size() == numCaptureLanes;

    // The capture is the only reader of the engine's outputs besides the host's buffer (unless
    // a subclass hooks them too): while nothing is captured, none of them is handed on.
    const bool onlyTheCaptureReads = outputHookIsTheCaptures();

    if (! handOver || ! capture.channelInfo.isCapturing())
    {
        genWrapper->unreadOutputs = onlyTheCaptureReads ? allOutputs : 0;
        ZibAudioProcessor::processBlock (buffer, midi);
        genWrapper->unreadOutputs = 0;
        if (handOver)
            capture.channelInfo.skipBlock();
        return;
    }

    // The engine converts the captured outputs straight into the ring when the block fits
    // there in one piece; otherwise into the hand-over buffer, which is then pushed.
    ZibAudio::Oscilloscope::ChannelInfo::InPlaceBlock ring (capture.channelInfo, currentBlockLength);
    capture.captureArmed = true;
    capture.captureNumChannels = numCaptureLanes;
    capture.captureNumSamples = currentBlockLength;
    lanesWrittenInPlace = 0;

    if (currentBlockLength <= genWrapper->maxBlockLength())
        for (int output = 0; output < DspPatch::numOutputs; ++output)
            if (const int lane = captureLaneForOutput (output); lane >= 0)
                genWrapper->outputSinks[(size_t) output] = ring.laneDestination (lane);

    genWrapper->unreadOutputs = onlyTheCaptureReads ? uncapturedOutputs : 0;
    ZibAudioProcessor::processBlock (buffer, midi);
    genWrapper->unreadOutputs = 0;

    genWrapper->outputSinks.fill (nullptr);
    ring.finish (capture.captureBuffer.getArrayOfReadPointers(), capture.captureNumChannels, lanesWrittenInPlace, getPlayHead());
    capture.captureArmed = false;
}

void DrellowAudioProcessor::handleExtraGenOutput (int outputIndex, juce::AudioBuffer<float>& block)
{
    const int lane = captureLaneForOutput (outputIndex);
    auto& capture = oscilloscopeProcessor;

    if (lane < 0 || ! capture.captureArmed || lane >= capture.captureChannels.size())
        return;

    // Delivered into the ring already.
    if (block.getReadPointer (0) == genWrapper->outputSinks[(size_t) outputIndex] && block.getNumSamples() == currentBlockLength)
    {
        lanesWrittenInPlace |= 1u << lane;
        return;
    }

    if (currentBlockLength > 0)
        capture.captureBuffer.copyFrom (lane, 0, block, 0, 0, currentBlockLength);
}
