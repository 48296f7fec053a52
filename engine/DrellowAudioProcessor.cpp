#include "DrellowAudioProcessor.h"

#include "product_ui/DrellowAudioProcessorEditor.h"
#include "product_ui/PanelArtPreloader.h"

namespace
{
    constexpr int numCaptureLanes = 4;
}

DrellowAudioProcessor::DrellowAudioProcessor()
    : ZibAudioProcessor (false, nullptr, juce::String())
{
    genWrapper->sleepWhenSilent.store (false);

    // The editor's large bitmaps are decoded while the host gets on with other things.
    DrellowUI::PanelArtPreloader::start();
}

DrellowAudioProcessor::~DrellowAudioProcessor()
{
    DrellowUI::PanelArtPreloader::processorGone();
}

juce::AudioProcessorEditor* DrellowAudioProcessor::createEditor()
{
    return new DrellowAudioProcessorEditor (*this);
}

bool DrellowAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isLayoutAccepted (layouts);
}

int DrellowAudioProcessor::captureLaneForOutput (int outputIndex) noexcept
{
    switch (outputIndex)
    {
        case 2: return 1;
        case 3: return 3;
        case 4: return 0;
        case 5: return 2;
        default: return -1;
    }
}

void DrellowAudioProcessor::prepareToPlay (double sampleRate, int blockSize)
{
    GenWrapper::PreparationScope access (*genWrapper);

    if (access.deferred())
    {
        genWrapper->deferRecreation (sampleRate, blockSize);
        return;
    }

    oscilloscopeProcessor.prepare (sampleRate, blockSize);
    preparedSampleRate = sampleRate;
    preparedBlockSize = blockSize;

    ZibAudioProcessor::prepareToPlay (sampleRate, blockSize);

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

    if (! handOver || ! capture.channelInfo.isCapturing())
    {
        ZibAudioProcessor::processBlock (buffer, midi);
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

    ZibAudioProcessor::processBlock (buffer, midi);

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
