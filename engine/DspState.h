#pragma once

#include "DspNumerics.h"

#include <array>
#include <cstdint>
#include <memory>

// The state record of the two-tape loop-delay patch, its parameter table and its parameter store.

struct DspData
{
    int32_t frames = 0;
    int32_t channels = 0;
    double* data = nullptr;
};

struct DspParamInfo
{
    double defaultValue = 0.0;
    void* defaultRef = nullptr;
    bool hasInputRange = false;
    bool hasOutputRange = true;
    double inputMin = 0.0, inputMax = 1.0;
    double outputMin = 0.0, outputMax = 1.0;
    const char* name = "";
    const char* units = "";
    int32_t type = 0; // 1 for a data buffer, 0 for a value
    double exponent = 0.0;
};

namespace DspPatch
{
    constexpr int numParams = 22;
    constexpr int numInputs = 2;
    constexpr int numOutputs = 6;
    constexpr int tapeBufferFrames = 2000000;
    constexpr int tapeBufferChannels = 2;

    enum ParamIndex
    {
        TapeBufferIndex = 0,
        Tape1SpeedIndex, Tape2SpeedIndex, BpmIndex, IsPlayingIndex, FeedbackIndex, MixIndex, SpreadIndex,
        Tape1AgeIndex, Tape1GainIndex, Tape1ShineIndex, Tape2AgeIndex, Tape2GainIndex, Tape2ShineIndex,
        TimeMsIndex, TimeNotesIndex, FreezeIndex, Tape1ReverseIndex, Tape1EnabledIndex,
        Tape2ReverseIndex, Tape2EnabledIndex, TimeModeIndex
    };

    extern const char* const inputNames[numInputs];
    extern const char* const outputNames[numOutputs];
}

struct DspState
{
    double sampleRate = 44100.0;
    int32_t vectorSize = 512;
    int32_t numInputs = DspPatch::numInputs;
    int32_t numOutputs = DspPatch::numOutputs;
    const char* const* inputNames = DspPatch::inputNames;
    const char* const* outputNames = DspPatch::outputNames;
    int32_t numParams = DspPatch::numParams;
    std::array<DspParamInfo, DspPatch::numParams> paramInfo {};

    double tape1FreqPrevL = 0, tape1GainPrev = 0, tape1FreqPrevR = 0, freezePrev = 0;
    double tape2FreqPrevL = 0, isPlayingPrev = 0, timeSumPrev = 0, tape2FreqPrevR = 0;
    double loopStartPrev = 0, tape2GainPrev = 0, rampPeriodMsPrev = 0, spreadPrev = 0;

    // View of the TapeBuffer.
    int64_t tapeFrames = 0;
    int64_t tapeChannels = 1;
    double* tapeData = nullptr;
    std::unique_ptr<DspData> tapeHeader;
    struct FreeStorage
    {
        FreeStorage() noexcept : mappedBytes (0) {}
        explicit FreeStorage (size_t mapped) noexcept : mappedBytes (mapped) {}
        void operator() (double* p) const noexcept;

        size_t mappedBytes; // storage mapped from the system (unmapped), or 0 for the heap (freed)
    };
    std::unique_ptr<double[], FreeStorage> tapeDefaultStorage; // set while the header holds the state's own storage

    double rampPrevTarget = 0, rampPhase = 0;
    int32_t blockLength = 512;
    int32_t errorWord = 0;
    double tape1FilterR = 0, tape1CoefL = 0, rampStart = 0, rampEnd = 0, tape1FilterL = 0;
    double rampTarget = 0, rampOutput = 0, tape1CoefR = 0, tape2FilterL = 0, tape2ReverseLatch = 0;
    double tape2GainFirst = 1, tape1GainTarget = 0, tape2GainSmoothed = 0, tape2GainTarget = 0;
    double tape2SpeedLatch = 0, tape1GainFirst = 1, tape2CoefL = 0, tape2Depth = 0;
    double tape1GainSmoothed = 0, tape2FilterR = 0, tape2CoefR = 0, rampCounter = 0, tape1Depth = 0;
    double tape1Pan = 0;

    // The steady run's window bounds (opening tape 1, tape 2, closing tape 1, tape 2) and the
    // loop, edge and speed factors they were worked out for, kept for the next block's run.
    struct SteadyWindows
    {
        double loop = 0, edge = 0, speed1 = 0, speed2 = 0;
        double bounds[4] {};
        bool filled = false;
    };
    SteadyWindows steadyWindows;

    // Parameter fields: written by any thread, read by the audio thread.
    RelaxedDouble Tape1Shine { 50 }, Tape2Shine { 50 }, Tape1Gain { 0 }, Tape2Age { 0 };
    RelaxedDouble Tape2Reverse { 1 }, Tape1Age { 0 }, Tape1Reverse { 0 }, Mix { 100 };
    RelaxedDouble Tape2Gain { 0 }, Tape2Speed { 1 };
    double glideSamples = 0;
    double rate = 44100.0;
    RelaxedDouble Tape1Speed { 1 };
    double firstSample = 1;
    RelaxedDouble Tape1Enabled { 1 }, Tape2Enabled { 1 };
    double rampPeriod = 0;
    RelaxedDouble TimeMode { 1 }, TimeMs { 1000 };
    double freezeLatch = 0, writeCounter = 0, frozenLength = 0, tape1ReverseLatch = 0, tape1SpeedLatch = 0;
    RelaxedDouble TimeNotes { 14 };
    double loopLength = 0, recomputeCount = 0;
    RelaxedDouble bpm { 120 }, isPlaying { 0 };
    double targetLength = 0;
    RelaxedDouble Spread { 75 }, Feedback { 0 }, Freeze { 0 };
    double tape2Pan = 0;

    // The field that parameter `index` (1 to 21) is stored in; null for index 0 and out of range.
    RelaxedDouble* parameterField (long index) noexcept;
    double parameterValue (long index) const noexcept;
};

// Builds a fresh state for the given rate and block size, with its own zeroed TapeBuffer.
std::unique_ptr<DspState> createDspState (double sampleRate, int vectorSize);

// The only parameter writer: clamps indices 1..21 to their ranges; index 0 binds (storage given)
// or detaches (no storage) the TapeBuffer. Non-finite values are rejected and change nothing.
void setparameter (DspState& state, long index, double value, double* storage = nullptr);

// Clamp to the parameter's output range; indices outside the table clamp to 0.
double clampToParameterRange (const DspState& state, long index, double value) noexcept;

namespace DspPatch
{
    // The same clamp from the patch's constant parameter table, for callers without a state.
    double clampToParameterRange (long index, double value) noexcept;
}
