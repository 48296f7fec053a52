/*
 * Hosts the patch as a JUCE audio processor whose main input and output are the same set, mono or
 * stereo. The GenWrapper it owns holds the patch state. prepareToPlay builds that state, or defers
 * it when called inside a block. processBlock takes the wrapper's processing scope and cuts the
 * host buffer into pieces no longer than the wrapper's largest block. For each piece, the host
 * playhead goes into patch parameters, the input hook gets copies, outputs without an input are
 * cleared, the wrapper runs, and the latency the patch reports goes to the host.
 */
#include "ZibAudioProcessor.h"

#include "DspNumerics.h"
#include "StateIdentifiers.h"
#include "editor/ZibAudioProcessorEditor.h"
#include "presets/Presets.h"

#include <cstring>

// Stereo in and stereo out, both enabled; used when the constructor is given no buses.
juce::AudioProcessor::BusesProperties ZibAudioProcessor::defaultBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

// Presets is created first and genWrapper in the body; the presets start listening to the
// wrapper's parameter tree only at the end, once the wrapper exists.
ZibAudioProcessor::ZibAudioProcessor (bool skipParamsState, juce::AudioProcessor::BusesProperties* buses,
                                      const juce::String& defaultPresetName)
    : juce::AudioProcessor (buses != nullptr ? *buses : defaultBuses()),
      presets (std::make_unique<ZibPresetMenu::Presets> (*this, defaultPresetName))
{
    genWrapper = std::make_unique<GenWrapper> (*this, skipParamsState);

    // Every output slot forwards to the same hook, passing its own index.
    for (size_t i = 0; i < genWrapper->outputCallbacks.size(); ++i)
        genWrapper->outputCallbacks[i] = [this] (int outputIndex, juce::AudioBuffer<float>& block)
        {
            handleExtraGenOutput (outputIndex, block);
        };

    genWrapper->sampleSpikeCallback = [this] (int spikeIndex, int sampleIndex)
    {
        handleSampleSpike (spikeIndex, sampleIndex);
    };

    presets->connectAPVTSListener (genWrapper->apvts);
}

ZibAudioProcessor::~ZibAudioProcessor() = default;

const juce::String ZibAudioProcessor::getName() const { return StateIds::productName; }
void ZibAudioProcessor::releaseResources() {}
double ZibAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool ZibAudioProcessor::acceptsMidi() const { return false; }
bool ZibAudioProcessor::producesMidi() const { return false; }
bool ZibAudioProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorEditor* ZibAudioProcessor::createEditor() { return new ZibAudioProcessorEditor (*this, nullptr); }
bool ZibAudioProcessor::hasEditor() const { return true; }
int ZibAudioProcessor::getNumPrograms() { return 1; }
int ZibAudioProcessor::getCurrentProgram() { return 0; }
void ZibAudioProcessor::setCurrentProgram (int) {}
const juce::String ZibAudioProcessor::getProgramName (int) { return {}; }
void ZibAudioProcessor::changeProgramName (int, const juce::String&) {}
void ZibAudioProcessor::updateTrackProperties (const TrackProperties&) {}

// Empty hooks: extra patch outputs, input copies and sample spikes are dropped unless a derived
// class gives them a body.
void ZibAudioProcessor::handleExtraGenOutput (int, juce::AudioBuffer<float>&) {}
void ZibAudioProcessor::handleInputChannel (int, juce::AudioBuffer<float>&) {}
void ZibAudioProcessor::handleSampleSpike (int, int) {}

// Whether the class of this processor gives handleInputChannel a body of its own: the base's
// does nothing with its copy, so without one no copy needs to be made. GCC gives the function
// that a virtual call on this object reaches (a bound member function converted to a function
// pointer) and the base's own (a member function constant converted). Elsewhere the copies are
// always made.
bool ZibAudioProcessor::hasInputChannelHook() noexcept
{
   #if defined (__GNUC__) && ! defined (__clang__)
    #pragma GCC diagnostic push
    #pragma GCC diagnostic ignored "-Wpmf-conversions"
    #pragma GCC diagnostic ignored "-Wpedantic"
    using Hook = void (*) (ZibAudioProcessor*, int, juce::AudioBuffer<float>&);
    return reinterpret_cast<Hook> (this->*(&ZibAudioProcessor::handleInputChannel))
           != reinterpret_cast<Hook> (&ZibAudioProcessor::handleInputChannel);
    #pragma GCC diagnostic pop
   #else
    return true;
   #endif
}

bool ZibAudioProcessor::isLayoutAccepted (const BusesLayout& layouts)
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    // Input and output must be the same set, so mono in with stereo out is refused, as is any set
    // other than mono or stereo.
    if (input != output)
        return false;

    return input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo();
}

bool ZibAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isLayoutAccepted (layouts);
}

//==============================================================================
void ZibAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    GenWrapper::PreparationScope access (*genWrapper);

    if (access.deferred())
    {
        // Asked for from inside a block: the next block re-creates the state and binds the tape.
        genWrapper->deferRecreation (sampleRate, samplesPerBlock);
        return;
    }

    prepareWithAccess (sampleRate, samplesPerBlock);
}

void ZibAudioProcessor::prepareWithAccess (double sampleRate, int samplesPerBlock)
{
    auto& wrapper = *genWrapper;
    // At least one sample, so a block size of zero still gives buffers of one sample.
    const int length = juce::jmax (1, samplesPerBlock);

    wrapper.initDspState (sampleRate, samplesPerBlock);

    // The one-channel output buffer is resized only when its shape differs.
    if (wrapper.outputBuffer.getNumChannels() != 1 || wrapper.outputBuffer.getNumSamples() != length)
        wrapper.outputBuffer.setSize (1, length, false, true, false);

    wrapper.rebuildDataBuffers();

    // When the patch has a latency parameter and a state exists, that parameter is set with
    // latencyData's storage; reportLatency reads a double back from that storage after each piece.
    if (wrapper.latencyIndex >= 0)
        if (auto* state = wrapper.getDspState())
            setparameter (*state, wrapper.latencyIndex, 0.0, static_cast<double*> (wrapper.latencyData.getData()));

    // Prime the new state with one silent sample; nobody hears or sees it.
    wrapper.suppressOutputCallbacks = true;
    // Two channels of one sample, processed while output callbacks are suppressed, so no hook sees
    // this sample.
    juce::AudioBuffer<float> silence (2, 1);
    silence.clear();
    wrapper.processBlock (silence);
    wrapper.suppressOutputCallbacks = false;

    // Room for a copy of every host channel, so that blocks up to this size never allocate.
    const int channels = juce::jmax (1, getTotalNumInputChannels(), getTotalNumOutputChannels());
    // The last argument avoids reallocation, so the setSize calls in processPiece reuse this room
    // for blocks up to length samples.
    inputChannelBuffer.setSize (channels, length, false, false, true);

    // The optional callback runs only after the state, the buffers and the latency parameter are
    // ready.
    if (onPrepareToPlay)
        onPrepareToPlay (sampleRate, samplesPerBlock);
}

//==============================================================================
int ZibAudioProcessor::maxPieceLength() const noexcept
{
    return genWrapper->maxBlockLength();
}

void ZibAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    GenWrapper::ProcessingScope access (*genWrapper);
    if (! access)
        return;

    // Each piece is at most the wrapper's largest block, so the patch never sees a longer one.
    forEachPiece (buffer, maxPieceLength(), [this] (juce::AudioBuffer<float>& piece) { processPiece (piece); });
}

void ZibAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;

    const int totalInputs = getTotalNumInputChannels();
    const int totalOutputs = getTotalNumOutputChannels();

    // Transport values are written before the patch runs, so the piece is processed with them.
    writePlayheadValues();

    // Every channel's hook gets a fresh copy of the whole block (a hook may change its copy);
    // without a hook of the product's there is nothing to copy for.
    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    const int hookedChannels = hasInputChannelHook() ? numChannels : 0;
    for (int channel = 0; channel < hookedChannels; ++channel)
    {
        // Resizing without reallocation keeps the room made in prepareToPlay. The copy is
        // refreshed for each channel because the previous hook may have changed it, and a buffer
        // flagged as cleared becomes silence.
        inputChannelBuffer.setSize (numChannels, numSamples, false, false, true);
        if (buffer.hasBeenCleared())
            inputChannelBuffer.clear();
        else
            for (int c = 0; c < numChannels; ++c)
                std::memcpy (inputChannelBuffer.getWritePointer (c), buffer.getReadPointer (c), sizeof (float) * (size_t) numSamples);
        handleInputChannel (channel, inputChannelBuffer);
    }

    // Output channels beyond the inputs may hold leftover host data, so they are zeroed before the
    // patch reads the buffer.
    for (int channel = totalInputs; channel < totalOutputs && channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    genWrapper->processWithAccess (buffer); // (the caller holds the wrapper's scope)

    // Read after every piece, so a latency change made by the patch reaches the host from the next
    // piece on.
    reportLatency();
}

void ZibAudioProcessor::writePlayheadValues()
{
    auto* head = getPlayHead();
    // Without a playhead nothing is written and the parameters keep their last values; a playhead
    // without a position writes the defaults below.
    if (head == nullptr)
        return;

    // Defaults in parameter order: tempo 120, signature 4/4, time in samples and in seconds, edit
    // origin, PPQ position, last bar start, frame rate, playing, recording, loop start and end in
    // PPQ, looping.
    double values[14] = { 120.0, 4.0, 4.0, 0.0, 0.0, 0.0, 0.0, 0.0, 24.0 / 1.001, 0.0, 0.0, 0.0, 0.0, 0.0 };

    if (const auto position = head->getPosition())
    {
        if (const auto bpm = position->getBpm())                   values[0] = *bpm;
        if (const auto signature = position->getTimeSignature())
        {
            values[1] = signature->numerator;
            values[2] = signature->denominator;
        }
        if (const auto samples = position->getTimeInSamples())     values[3] = (double) *samples;
        if (const auto seconds = position->getTimeInSeconds())     values[4] = *seconds;
        if (const auto origin = position->getEditOriginTime())     values[5] = *origin;
        if (const auto ppq = position->getPpqPosition())           values[6] = *ppq;
        if (const auto barStart = position->getPpqPositionOfLastBarStart()) values[7] = *barStart;
        if (const auto frameRate = position->getFrameRate())       values[8] = frameRate->getEffectiveRate();
        values[9] = position->getIsPlaying() ? 1.0 : 0.0;
        values[10] = position->getIsRecording() ? 1.0 : 0.0;
        if (const auto loop = position->getLoopPoints())
        {
            values[11] = loop->ppqStart;
            values[12] = loop->ppqEnd;
        }
        values[13] = position->getIsLooping() ? 1.0 : 0.0;
    }

    auto& wrapper = *genWrapper;
    for (int i = 0; i < 14 && i < wrapper.playheadParamIndices.size(); ++i)
    {
        // Each value is rounded to float first, so a sample time of 16777217 is written as
        // 16777216.
        const int index = wrapper.playheadParamIndices.getUnchecked (i);
        if (index >= 0)
            wrapper.setDspParameterWhileProcessing (index, (double) (float) values[i]); // non-finite values are ignored there
    }
}

void ZibAudioProcessor::reportLatency()
{
    auto& wrapper = *genWrapper;
    int latency = 0;

    if (wrapper.latencyIndex >= 0 && wrapper.getDspState() != nullptr && wrapper.latencyData.getSize() >= sizeof (double))
    {
        const double value = *static_cast<const double*> (wrapper.latencyData.getData());
        // A non-finite value gives 0 and any other is truncated, so 128.9 reports 128 samples.
        latency = DspNumerics::isFiniteValue (value) ? DspNumerics::truncToInt32 (value) : 0;
    }

    // The host is told only when the latency changes.
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}
