#include "GenWrapper.h"

#include "LoopDelay.h"
#include "SampleConversion.h"

#include <cstring>
#include <sched.h>

GenWrapper::GenWrapper (juce::AudioProcessor& processor, bool skipState)
    : apvts (processor, &undoManager),
      skipParamsState (skipState)
{
    for (auto& value : outputValues)
        value.store (0.0f);

    initDspState (44100.0, 512);
    initParamTree();
}

GenWrapper::~GenWrapper()
{
    for (auto& id : paramIds)
        apvts.removeParameterListener (id, this);
    apvts.state.removeListener (this);
    internalsTree.removeListener (this);
}

//==============================================================================
GenWrapper::ProcessingScope::ProcessingScope (GenWrapper& w) noexcept : wrapper (w)
{
    entered = wrapper.getDspState() != nullptr && wrapper.accessGate.tryBeginProcessing (nested);

    if (entered && ! nested && wrapper.reinitPending.load())
        wrapper.runPendingRecreation();
}

GenWrapper::ProcessingScope::~ProcessingScope()
{
    if (entered && ! nested)
        wrapper.accessGate.release();
}

GenWrapper::PreparationScope::PreparationScope (GenWrapper& w) noexcept
    : wrapper (w), access (w.accessGate.beginPreparation())
{
}

GenWrapper::PreparationScope::~PreparationScope()
{
    if (access == DspAccessGate::Preparation::acquired)
        wrapper.accessGate.release();
}

//==============================================================================
void GenWrapper::initDspState (double sampleRate, int blockSize)
{
    PreparationScope scope (*this);

    if (scope.deferred())
    {
        deferRecreation (sampleRate, blockSize);
        return;
    }

    recreateDspState (sampleRate, blockSize);
}

void GenWrapper::deferRecreation (double sampleRate, int blockSize) noexcept
{
    deferredSampleRate.store (sampleRate);
    deferredBlockSize.store (blockSize);
    reinitPending.exchange (true);
}

void GenWrapper::runPendingRecreation()
{
    recreateDspState (deferredSampleRate.load(), deferredBlockSize.load());

    // Only a preparation asked for from inside the very first block finds no tape storage yet.
    if (dataBuffers.size() < bufferParamIndices.size())
        rebuildDataBuffers();
    else
        bindDataBuffers();
}

void GenWrapper::recreateDspState (double sampleRate, int blockSize)
{
    auto fresh = createDspState (sampleRate, blockSize);
    const bool replacing = ownedState != nullptr;

    if (replacing)
        setparameter (*fresh, DspPatch::TapeBufferIndex, 0.0, nullptr); // detached until the wrapper binds its storage
    else
        for (int i = 1; i < DspPatch::numParams; ++i)
            requestedValues[(size_t) i].store (fresh->parameterValue (i));

    DspState* const newState = fresh.get();
    dspState.store (newState);
    auto previous = std::move (ownedState);
    ownedState = std::move (fresh);

    // Parameter values carry over through single precision. A write that lands while the state
    // is swapped is either seen here or made by its writer into the new state afterwards.
    for (int i = 1; i < DspPatch::numParams; ++i)
    {
        for (;;)
        {
            const double requested = requestedValues[(size_t) i].load();
            setparameter (*newState, i, clampToParameterRange (*newState, i, (double) (float) requested));
            if (requestedValues[(size_t) i].load() == requested)
                break;
        }
    }

    // Writers that picked up the previous state finish before it goes.
    while (writersInFlight.load() != 0)
        sched_yield();
    previous.reset();

    const int length = juce::jmax (1, blockSize);
    auto makeChannel = [length]
    {
        std::unique_ptr<double[]> channel (new (std::nothrow) double[(size_t) length]);
        if (channel != nullptr)
            std::fill (channel.get(), channel.get() + length, 0.0);
        return channel;
    };
    for (auto& input : dspInputs)
        input = makeChannel();
    for (auto& output : dspOutputs)
        output = makeChannel();
    channelBufferLength = length;

    if (internalBlockSizeIndex >= 0)
        setDspParameter (internalBlockSizeIndex, clampToParameterRange (*newState, internalBlockSizeIndex, (double) (float) blockSize));

    reinitPending.exchange (false);
}

namespace
{
    // The C library hands out blocks of many megabytes as fresh zero pages of their own, but when
    // such a block of at most 32 MiB is freed it raises the size from which it does so; the next
    // instance's tape (32,000,000 bytes) then comes from reused heap memory, which has to be zeroed
    // page by page: hundreds of milliseconds and 32 MB resident per instance in a host that has
    // closed instances before. Blocks of more than 32 MiB always get fresh pages and raise nothing,
    // so a large buffer's storage is rounded up past that size. The extra pages are never touched.
    size_t storageBytesFor (size_t bytes) noexcept
    {
        constexpr size_t largeBuffer = (size_t) 8 << 20;
        constexpr size_t beyondReuse = ((size_t) 32 << 20) + 4096;
        return bytes >= largeBuffer ? juce::jmax (bytes, beyondReuse) : bytes;
    }
}

void GenWrapper::rebuildDataBuffers()
{
    juce::OwnedArray<juce::MemoryBlock> previous;
    previous.swapWith (dataBuffers);

    // A buffer that exists already moves to the new state with its contents (the tape keeps what
    // it holds across a preparation); copying it would touch all 32 MB of the tape again.
    for (int i = 0; i < bufferParamIndices.size(); ++i)
    {
        juce::MemoryBlock* block = nullptr;
        if (i < previous.size())
        {
            block = previous.getUnchecked (i);
            previous.set (i, nullptr, false); // released, not deleted
        }
        else
        {
            block = new juce::MemoryBlock (storageBytesFor ((size_t) juce::jmax (0, bufferParamLengths[i]) * 16), true);
        }
        dataBuffers.add (block);
        if (auto* state = getDspState())
            setparameter (*state, bufferParamIndices[i], 0.0, static_cast<double*> (block->getData()));
    }
}

void GenWrapper::bindDataBuffers()
{
    auto* state = getDspState();
    if (state == nullptr)
        return;

    for (int i = 0; i < dataBuffers.size() && i < bufferParamIndices.size(); ++i)
        setparameter (*state, bufferParamIndices[i], 0.0, static_cast<double*> (dataBuffers[i]->getData()));
}

//==============================================================================
void GenWrapper::setDspParameter (int index, double value) noexcept
{
    if (index <= DspPatch::TapeBufferIndex || index >= DspPatch::numParams || ! std::isfinite (value))
        return;

    requestedValues[(size_t) index].store (value);

    writersInFlight.fetch_add (1);
    if (auto* state = dspState.load())
        setparameter (*state, index, value);
    writersInFlight.fetch_sub (1);
}

void GenWrapper::setDspParameterWhileProcessing (int index, double value) noexcept
{
    if (index <= DspPatch::TapeBufferIndex || index >= DspPatch::numParams || ! std::isfinite (value))
        return;

    // A re-creation waits for the block, and the gate's release at the end of the block
    // publishes this store to it.
    requestedValues[(size_t) index].store (value, std::memory_order_relaxed);
    if (auto* state = dspState.load (std::memory_order_relaxed))
        setparameter (*state, index, value);
}

void GenWrapper::parameterChanged (const juce::String& parameterID, float newValue)
{
    const int position = paramIds.indexOf (parameterID, true);
    if (position < 0)
        return;

    const int dspIndex = paramDspIndices[position];

    if (! std::isfinite (newValue))
    {
        // A non-finite value never reaches the patch; the host parameter goes back to the value in use.
        if (dspIndex > 0)
            if (auto* parameter = apvts.getParameter (parameterID))
                parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) requestedValues[(size_t) dspIndex].load()));
        return;
    }

    if (dspIndex >= 0)
        setDspParameter (dspIndex, (double) (float) DspPatch::clampToParameterRange (dspIndex, (double) newValue));

    if (internalParameterChangeIndex >= 0)
        setDspParameter (internalParameterChangeIndex, DspPatch::clampToParameterRange (internalParameterChangeIndex, 1.0));
}

void GenWrapper::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    if (tree.getParent() == internalsTree)
    {
        const int index = (int) tree.getProperty ("paramIndex");
        const double value = (double) (float) (double) tree.getProperty ("value");
        const double clamped = (index >= 0 && index < DspPatch::numParams) ? DspPatch::clampToParameterRange (index, value) : 0.0;
        setDspParameter (index, clamped);
        return;
    }

    if (treeChangedCallback)
        treeChangedCallback();
}

//==============================================================================
int GenWrapper::maxBlockLength() const noexcept
{
    return juce::jmax (1, juce::jmin (channelBufferLength, outputBuffer.getNumSamples()));
}

void GenWrapper::processBlock (juce::AudioBuffer<float>& buffer)
{
    ProcessingScope scope (*this);
    if (scope)
        processWithAccess (buffer);
}

void GenWrapper::processWithAccess (juce::AudioBuffer<float>& buffer)
{
    const int total = buffer.getNumSamples();
    const int limit = maxBlockLength();

    if (total <= limit)
    {
        processPiece (buffer);
        return;
    }

    outputSinks.fill (nullptr);

    const int channels = juce::jmin (buffer.getNumChannels(), DspPatch::numInputs);
    for (int start = 0; start < total; start += limit)
    {
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), channels, start, juce::jmin (limit, total - start));
        processPiece (piece);
    }
}

void GenWrapper::processPiece (juce::AudioBuffer<float>& buffer)
{
    auto* state = getDspState();
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();

    // Inputs
    bool anyNonZero = false;
    for (int c = 0; c < DspPatch::numInputs; ++c)
    {
        double* input = dspInputs[(size_t) c].get();
        if (input == nullptr)
            continue;

        if (c < channels)
        {
            const bool nonZero = SampleConversion::toDouble (buffer.getReadPointer (c), input, n);
            anyNonZero = anyNonZero || nonZero;
        }
        else
        {
            std::fill (input, input + n, 0.0);
        }
    }

    silentBlockCount = anyNonZero ? 0 : silentBlockCount + 1;

    if (silentBlockCount >= silentBlocksBeforeSleep && sleepWhenSilent.load())
    {
        outputBuffer.clear();
        for (auto& value : outputValues)
            value.store (0.0f, std::memory_order_relaxed);
    }
    else
    {
        state->blockLength = n;

        if (state->errorWord == 0)
        {
            bool missing = false;
            for (auto& input : dspInputs)  missing = missing || input == nullptr;
            for (auto& output : dspOutputs) missing = missing || output == nullptr;
            if (missing)
                state->errorWord = 101;
        }

        if (state->errorWord == 0 && n > 0)
        {
            const double* inputs[DspPatch::numInputs] = { dspInputs[0].get(), dspInputs[1].get() };
            double* outputs[DspPatch::numOutputs];
            for (int o = 0; o < DspPatch::numOutputs; ++o)
                outputs[o] = dspOutputs[(size_t) o].get();
            perform (*state, inputs, outputs, n);
        }

        deliverOutputs (buffer, n);
    }

    if (internalParameterChangeIndex >= 0)
        setDspParameterWhileProcessing (internalParameterChangeIndex, DspPatch::clampToParameterRange (internalParameterChangeIndex, 0.0));
}

void GenWrapper::deliverOutputs (juce::AudioBuffer<float>& buffer, int n)
{
    auto callOutput = [this] (int index)
    {
        if (outputCallbacks[(size_t) index] && ! suppressOutputCallbacks)
            outputCallbacks[(size_t) index] (index, outputBuffer);
    };

    // The callbacks see the output in the first n samples of outputBuffer and silence after
    // them. Only that tail is cleared: the first n samples are written over anyway.
    const int outputLength = outputBuffer.getNumSamples();
    auto startOutput = [this, n, outputLength]
    {
        if (n < outputLength)
            outputBuffer.clear (0, n, outputLength - n);
        return outputBuffer.getWritePointer (0);
    };

    // A missing output buffer (failed allocation) delivers silence.
    auto convert = [n] (const double* output, float* destination)
    {
        if (output == nullptr)
            std::fill (destination, destination + n, 0.0f);
        else
            SampleConversion::toFloat (output, destination, n);
    };

    for (int o = 0; o < DspPatch::numOutputs; ++o)
    {
        const double* output = dspOutputs[(size_t) o].get();
        const bool unread = (unreadOutputs & (1u << o)) != 0;

        if (o < 2)
        {
            if (o < buffer.getNumChannels())
            {
                float* destination = buffer.getWritePointer (o);
                convert (output, destination);
                outputValues[(size_t) o].store (SampleConversion::peakOf (destination, n), std::memory_order_relaxed);
                if (! unread)
                    std::memcpy (startOutput(), destination, sizeof (float) * (size_t) n);
            }
            else if (! unread)
            {
                outputBuffer.clear();
            }
            if (! unread)
                callOutput (o);
        }
        else if (sampleSpikeOutputs.contains (o))
        {
            const int spikeIndex = sampleSpikeOutputs.indexOf (o);
            for (int i = 0; i < n; ++i)
                if (output != nullptr && output[i] != 0.0 && sampleSpikeCallback)
                    sampleSpikeCallback (spikeIndex, i);
        }
        else if (float* sink = outputSinks[(size_t) o])
        {
            convert (output, sink);
            outputValues[(size_t) o].store (n > 0 ? sink[0] : 0.0f, std::memory_order_relaxed);
            if (outputCallbacks[(size_t) o] && ! suppressOutputCallbacks)
            {
                juce::AudioBuffer<float> delivered (&sink, 1, n);
                outputCallbacks[(size_t) o] (o, delivered);
            }
        }
        else if (unread)
        {
            outputValues[(size_t) o].store (n > 0 && output != nullptr ? (float) output[0] : 0.0f, std::memory_order_relaxed);
        }
        else
        {
            float* destination = startOutput();
            convert (output, destination);
            outputValues[(size_t) o].store (n > 0 ? destination[0] : 0.0f, std::memory_order_relaxed);
            callOutput (o);
        }
    }
}
