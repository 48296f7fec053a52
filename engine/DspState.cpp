/*
 * Builds the patch state, gives it default zeroed tape storage, maps parameter indices to their
 * stored fields, and clamps and stores parameter writes. createDspState fills the state, tries
 * tape sizes from largest to smallest, then fills paramInfo from paramSpecs and from each field's
 * initial value. setparameter either points the tape header at caller storage (index 0) or clamps
 * a finite value into a field. The row order of paramSpecs and the cases of parameterField are
 * both keyed by ParamIndex, so the two must stay in that order.
 */
#include "DspState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace DspPatch
{
    const char* const inputNames[numInputs] = { "AudioIn_L", "AudioIn_R" };
    const char* const outputNames[numOutputs] = { "AudioOut_L", "AudioOut_R", "VIZ_Tape1",
                                                  "VIZ_Tape2", "VIZAudio_Tape1", "VIZAudio_Tape2" };
}

namespace
{
    // Name and output range of one parameter; row i describes DSP parameter i.
    struct ParamSpec
    {
        const char* name;
        double minimum, maximum;
    };

    // Names sorted by byte value; the index is the DSP parameter index.
    constexpr ParamSpec paramSpecs[DspPatch::numParams] = {
        { "buffer_TapeBuffer_2000000", 0, 1 },
        { "list_Tape1Speed_3_Slow_Normal_Fast", 0, 2 },
        { "list_Tape2Speed_3_Slow_Normal_Fast", 0, 2 },
        { "playhead_bpm", 0, 1000 },
        { "playhead_isPlaying", 0, 1 },
        { "slider_Feedback_Percent_1_0", 0, 95 },
        { "slider_Mix_Percent_1_0", 0, 100 },
        { "slider_Spread_Percent_1_0", 0, 100 },
        { "slider_Tape1Age_Percent_1_0", 0, 100 },
        { "slider_Tape1Gain_dB_0_1", -12, 12 },
        { "slider_Tape1Shine_Percent_1_0", 0, 100 },
        { "slider_Tape2Age_Percent_1_0", 0, 100 },
        { "slider_Tape2Gain_dB_0_1", -12, 12 },
        { "slider_Tape2Shine_Percent_1_0", 0, 100 },
        { "slider_TimeMs_Ms_1_0", 10, 4000 },
        { "slider_TimeNotes_Notes_1_0", 5, 20 },
        { "toggle_Freeze_OffOn", 0, 1 },
        { "toggle_Tape1Reverse_OffOn", 0, 1 },
        { "toggle_Tape1_Enabled", 0, 1 },
        { "toggle_Tape2Reverse_OffOn", 0, 1 },
        { "toggle_Tape2_Enabled", 0, 1 },
        { "toggle_TimeMode_TimeMode", 0, 1 },
    };

    // Requests storage for the TapeBuffer, falling back to smaller sizes when memory is short.
    // Zeroed storage for `count` doubles, null when memory is short. A large block is mapped
    // straight from the system, which hands out zero pages without touching them, so an unused
    // default tape costs no time. (calloc would do the same only until the allocator, having
    // seen such blocks freed, starts serving them from its heap and clearing them.)
    std::unique_ptr<double[], DspState::FreeStorage> zeroedStorage (size_t count)
    {
        // The default tape is 2,000,000 frames × 2 channels = 4,000,000 doubles = 32,000,000
        // bytes, well over 1 MiB (1,048,576), so it is mapped; the 512 × 1 fallback is 4096 bytes
        // and comes from calloc.
        const size_t bytes = count * sizeof (double);
        if (bytes >= (size_t) 1 << 20)
        {
            void* mapped = ::mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            // The deleter keeps the mapped length because munmap needs it; a failed mapping gives
            // a null pointer, which the deleter is never called for.
            return { mapped != MAP_FAILED ? static_cast<double*> (mapped) : nullptr, DspState::FreeStorage (bytes) };
        }
        // A default FreeStorage has mappedBytes 0, so this block is released with std::free;
        // calloc gives null when memory is short.
        return { static_cast<double*> (std::calloc (count, sizeof (double))), DspState::FreeStorage() };
    }

    void allocateDefaultTapeStorage (DspState& state)
    {
        struct Request { int32_t frames, channels; };
        // Tried in order: the full stereo tape, then 512 mono frames, then 4 mono frames; the
        // first request that gets storage wins.
        constexpr Request requests[] = { { DspPatch::tapeBufferFrames, DspPatch::tapeBufferChannels }, { 512, 1 }, { 4, 1 } };

        for (auto request : requests)
        {
            const auto count = static_cast<size_t> (request.frames) * static_cast<size_t> (request.channels);

            auto storage = zeroedStorage (count);

            // A failed request is reported and the next, smaller one is tried.
            if (storage == nullptr)
            {
                std::fputs ("allocating [data]: out of memory\n", stderr);
                continue;
            }

            // The header, the owning pointer and the state's view are all set from the same
            // request, so frames, channels and data agree.
            state.tapeHeader->frames = request.frames;
            state.tapeHeader->channels = request.channels;
            state.tapeHeader->data = storage.get();
            state.tapeDefaultStorage = std::move (storage);
            state.tapeFrames = request.frames;
            state.tapeChannels = request.channels;
            state.tapeData = state.tapeHeader->data;
            return;
        }
        // Not even the smallest request could be met: the state keeps an empty header,
        // so reads give 0 and writes are skipped.
    }
}

void DspState::FreeStorage::operator() (double* p) const noexcept
{
    // mappedBytes tells mapped storage from heap storage, so each is released the way it was
    // obtained.
    if (mappedBytes > 0)
        ::munmap (p, mappedBytes);
    else
        std::free (p);
}

// Index 0 (the TapeBuffer) has no value field, so it falls to the default case with out-of-range
// indices.
RelaxedDouble* DspState::parameterField (long index) noexcept
{
    using namespace DspPatch;
    switch (index)
    {
        case Tape1SpeedIndex:   return &Tape1Speed;
        case Tape2SpeedIndex:   return &Tape2Speed;
        case BpmIndex:          return &bpm;
        case IsPlayingIndex:    return &isPlaying;
        case FeedbackIndex:     return &Feedback;
        case MixIndex:          return &Mix;
        case SpreadIndex:       return &Spread;
        case Tape1AgeIndex:     return &Tape1Age;
        case Tape1GainIndex:    return &Tape1Gain;
        case Tape1ShineIndex:   return &Tape1Shine;
        case Tape2AgeIndex:     return &Tape2Age;
        case Tape2GainIndex:    return &Tape2Gain;
        case Tape2ShineIndex:   return &Tape2Shine;
        case TimeMsIndex:       return &TimeMs;
        case TimeNotesIndex:    return &TimeNotes;
        case FreezeIndex:       return &Freeze;
        case Tape1ReverseIndex: return &Tape1Reverse;
        case Tape1EnabledIndex: return &Tape1Enabled;
        case Tape2ReverseIndex: return &Tape2Reverse;
        case Tape2EnabledIndex: return &Tape2Enabled;
        case TimeModeIndex:     return &TimeMode;
        default:                return nullptr;
    }
}

double DspState::parameterValue (long index) const noexcept
{
    // parameterField only returns an address and the value is just loaded, so the const_cast
    // changes nothing; index 0 and out-of-range indices read as 0.
    auto* field = const_cast<DspState*> (this)->parameterField (index);
    return field != nullptr ? field->load() : 0.0;
}

std::unique_ptr<DspState> createDspState (double sampleRate, int vectorSize)
{
    auto state = std::make_unique<DspState>();
    state->sampleRate = sampleRate;
    state->rate = sampleRate;
    state->vectorSize = vectorSize;
    state->blockLength = vectorSize;

    // A failed allocation leaves the header null; setparameter then ignores index 0 and the tape
    // stays empty.
    state->tapeHeader.reset (new (std::nothrow) DspData());

    if (state->tapeHeader == nullptr)
        std::fputs ("failed to acquire data\n", stderr);
    else
        allocateDefaultTapeStorage (*state);

    // Defaults are read back from the fields' initial values, e.g. TimeMs 1000 and TimeNotes 14;
    // index 0 reads 0.
    for (int i = 0; i < DspPatch::numParams; ++i)
    {
        auto& info = state->paramInfo[(size_t) i];
        info.defaultValue = state->parameterValue (i);
        // The TapeBuffer is the one data-buffer entry (type 1) and has no output range.
        info.hasOutputRange = (i != DspPatch::TapeBufferIndex);
        info.outputMin = paramSpecs[i].minimum;
        info.outputMax = paramSpecs[i].maximum;
        info.name = paramSpecs[i].name;
        info.type = (i == DspPatch::TapeBufferIndex) ? 1 : 0;
    }

    return state;
}

double clampToParameterRange (const DspState& state, long index, double value) noexcept
{
    // Uses the ranges that createDspState copied into paramInfo.
    if (index < 0 || index >= state.numParams)
        return 0.0;

    const auto& info = state.paramInfo[(size_t) index];
    return DspNumerics::clampToRange (value, info.outputMin, info.outputMax);
}

double DspPatch::clampToParameterRange (long index, double value) noexcept
{
    if (index < 0 || index >= numParams)
        return 0.0;
    // Reads the same ranges straight from paramSpecs, so it needs no state.
    return DspNumerics::clampToRange (value, paramSpecs[index].minimum, paramSpecs[index].maximum);
}

void setparameter (DspState& state, long index, double value, double* storage)
{
    if (index < 0 || index >= state.numParams)
        return;

    // For index 0 the value is ignored; storage may be null, which leaves the view with null data.
    if (index == DspPatch::TapeBufferIndex)
    {
        if (state.tapeHeader == nullptr)
            return;

        // Frames stay as the last successful request set them, while channels become 2: after the
        // 512 × 1 fallback the view is 512 frames × 2 channels.
        state.tapeDefaultStorage.reset(); // only ever holds the state's own storage
        state.tapeHeader->channels = DspPatch::tapeBufferChannels;
        state.tapeHeader->data = storage;
        state.tapeFrames = state.tapeHeader->frames;
        state.tapeChannels = DspPatch::tapeBufferChannels;
        state.tapeData = storage;
        return;
    }

    // A NaN fails both comparisons in clampToRange and would be stored as NaN, so it is rejected
    // here.
    if (! std::isfinite (value))
        return;

    // For example Feedback 120 is stored as 95, and Tape1Gain -20 as -12.
    if (auto* field = state.parameterField (index))
        *field = clampToParameterRange (state, index, value);
}
