#pragma once

#include "DspAccessGate.h"
#include "DspState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

// Owns the DSP patch's state, the host parameters made from the patch's parameter names, the
// undo manager and the internals tree, and runs the patch over the host's blocks.
class GenWrapper : public juce::AudioProcessorValueTreeState::Listener,
                   public juce::ValueTree::Listener
{
public:
    GenWrapper (juce::AudioProcessor& processor, bool skipParamsState);
    ~GenWrapper() override;

    // Parameter and tree listeners (any thread).
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    // Re-creates the DSP state for a rate and block size, keeping the parameter values. While a
    // block is being processed on another thread it waits for that block; asked for from inside a
    // block (on the audio thread) it is deferred to the start of the next block.
    void initDspState (double sampleRate, int blockSize);
    void rebuildDataBuffers();
    void bindDataBuffers();

    // Processes the buffer in place (audio thread). Blocks longer than the prepared block size
    // are processed in pieces.
    void processBlock (juce::AudioBuffer<float>& buffer);

    // The same, for the audio thread while it holds a ProcessingScope already.
    void processWithAccess (juce::AudioBuffer<float>& buffer);

    // Writes a parameter value into the current state (any thread). Non-finite values are ignored.
    void setDspParameter (int index, double value) noexcept;

    // The same, from the audio thread while it holds a ProcessingScope: the state cannot be
    // replaced meanwhile, so the write needs no hand-shake with a re-creation and no fence.
    void setDspParameterWhileProcessing (int index, double value) noexcept;

    // The longest piece that one run of the patch can take with the current buffers.
    int maxBlockLength() const noexcept;

    // Exclusive access to the DSP state for a block (audio thread); see DspAccessGate.
    class ProcessingScope
    {
    public:
        explicit ProcessingScope (GenWrapper& wrapper) noexcept;
        ~ProcessingScope();
        explicit operator bool() const noexcept { return entered; }

    private:
        GenWrapper& wrapper;
        bool entered = false, nested = false;
        JUCE_DECLARE_NON_COPYABLE (ProcessingScope)
    };

    // Exclusive access to the DSP state for a preparation; waits while a block runs on another
    // thread. Inside a block on the calling thread itself, `deferred()` is true and the caller
    // must not touch the DSP side.
    class PreparationScope
    {
    public:
        explicit PreparationScope (GenWrapper& wrapper) noexcept;
        ~PreparationScope();
        bool deferred() const noexcept { return access == DspAccessGate::Preparation::blockRunning; }

    private:
        GenWrapper& wrapper;
        DspAccessGate::Preparation access;
        JUCE_DECLARE_NON_COPYABLE (PreparationScope)
    };

    // Records a preparation that has to wait for the running block.
    void deferRecreation (double sampleRate, int blockSize) noexcept;

    // The current state. Safe to use while holding a ProcessingScope or PreparationScope.
    DspState* getDspState() const noexcept { return dspState.load (std::memory_order_acquire); }

    //==============================================================================
    // Construction and tree side
    std::function<void (int spikeIndex, int sampleIndex)> sampleSpikeCallback;
    std::function<void()> treeChangedCallback;
    std::array<std::function<void (int, juce::AudioBuffer<float>&)>, DspPatch::numOutputs> outputCallbacks;
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;
    const bool skipParamsState;
    juce::ValueTree internalsTree { "PluginSpecificInternals" };

    //==============================================================================
    // Block processing
    // The last block's value of every output (its peak for the two audio outputs), polled by
    // the editor. Each is read on its own and nothing else is published with it, so the audio
    // thread stores them without ordering (a plain store, not a locked exchange).
    std::array<std::atomic<float>, DspPatch::numOutputs> outputValues {};
    juce::AudioBuffer<float> outputBuffer { 1, 512 };

    // Audio thread: where an output other than the two audio outputs is converted to in the next
    // block instead of outputBuffer, or null. The output's callback then gets a buffer of the
    // block's length on that memory. Used only for a block that is processed in one piece (no
    // longer than maxBlockLength()): a longer one is delivered through outputBuffer.
    std::array<float*, DspPatch::numOutputs> outputSinks {};

    // Audio thread: the outputs (bit o for output o) whose callbacks would not read the next
    // block. Their callbacks are not called, and an output that only feeds its callback is
    // converted no further than the first sample that outputValues keeps. Set by the processor
    // around a block; 0 delivers everything.
    juce::uint32 unreadOutputs = 0;
    int silentBlockCount = 0;
    int silentBlocksBeforeSleep = 5;
    std::atomic<bool> sleepWhenSilent { true };
    bool suppressOutputCallbacks = false;

    //==============================================================================
    // Parameter table, filled once by initParamTree
    juce::StringArray paramTypes, paramIds, paramNames;
    juce::Array<int> paramDspIndices;
    juce::Array<juce::StringArray> paramListItems;
    juce::StringArray paramUnits;
    juce::StringArray playheadFieldNames;
    juce::Array<int> playheadParamIndices;
    int latencyIndex = -1;
    juce::MemoryBlock latencyData;
    juce::Array<int> bufferParamIndices, bufferParamLengths;
    int internalParameterChangeIndex = -1;
    int internalBlockSizeIndex = -1;
    juce::Array<int> sampleSpikeOutputs;

    //==============================================================================
    // DSP side
    juce::OwnedArray<juce::MemoryBlock> dataBuffers;
    std::atomic<bool> reinitPending { false };
    std::atomic<double> deferredSampleRate { 44100.0 };
    std::atomic<int> deferredBlockSize { 512 };

    bool isProcessing() const noexcept { return accessGate.currentHolder() == DspAccessGate::Holder::processing; }
    bool reinitInProgress() const noexcept { return accessGate.currentHolder() == DspAccessGate::Holder::recreating; }

private:
    void initParamTree();
    void recreateDspState (double sampleRate, int blockSize);
    void runPendingRecreation();
    void processPiece (juce::AudioBuffer<float>& buffer);
    void deliverOutputs (juce::AudioBuffer<float>& buffer, int numSamples);
    DspState* acquireForWriting() noexcept;
    void releaseAfterWriting() noexcept;

    DspAccessGate accessGate;
    std::atomic<DspState*> dspState { nullptr };
    std::unique_ptr<DspState> ownedState; // the same object as dspState; owned here

    std::array<std::unique_ptr<double[]>, DspPatch::numInputs> dspInputs;
    std::array<std::unique_ptr<double[]>, DspPatch::numOutputs> dspOutputs;
    int channelBufferLength = 0;

    // The value last requested for every DSP parameter. A write that lands while the state is
    // being replaced is carried into the new state from here.
    std::array<std::atomic<double>, DspPatch::numParams> requestedValues {};
    std::atomic<int> writersInFlight { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenWrapper)
};
