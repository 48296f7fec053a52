#pragma once

#include "DspState.h"

// Working copies of the state's processing fields. The block routine loads them once per block,
// works on these locals (which the compiler can keep in registers, as no tape write can alias
// them) and stores them back at the end of the block; the arithmetic is unchanged.
namespace DspRegisters
{
    struct TapeHead
    {
        double speedLatch, reverseLatch, depth;
        double freqPrevL, coefL, filterL;
        double freqPrevR, coefR, filterR;
    };

    struct Ramp
    {
        double periodMsPrev, period, counter, target, prevTarget, phase, start, end, output;
        double rate;
        double phaseStep; // 1 / period (0 while the period is 0), kept with the period
    };

    struct Tape
    {
        double* data;
        int64_t frames;
        int64_t channels;
    };

    inline TapeHead loadTape1 (const DspState& s)
    {
        return { s.tape1SpeedLatch, s.tape1ReverseLatch, s.tape1Depth, s.tape1FreqPrevL, s.tape1CoefL, s.tape1FilterL,
                 s.tape1FreqPrevR, s.tape1CoefR, s.tape1FilterR };
    }

    inline TapeHead loadTape2 (const DspState& s)
    {
        return { s.tape2SpeedLatch, s.tape2ReverseLatch, s.tape2Depth, s.tape2FreqPrevL, s.tape2CoefL, s.tape2FilterL,
                 s.tape2FreqPrevR, s.tape2CoefR, s.tape2FilterR };
    }

    inline void storeTape1 (DspState& s, const TapeHead& h)
    {
        s.tape1SpeedLatch = h.speedLatch; s.tape1ReverseLatch = h.reverseLatch; s.tape1Depth = h.depth;
        s.tape1FreqPrevL = h.freqPrevL; s.tape1CoefL = h.coefL; s.tape1FilterL = h.filterL;
        s.tape1FreqPrevR = h.freqPrevR; s.tape1CoefR = h.coefR; s.tape1FilterR = h.filterR;
    }

    inline void storeTape2 (DspState& s, const TapeHead& h)
    {
        s.tape2SpeedLatch = h.speedLatch; s.tape2ReverseLatch = h.reverseLatch; s.tape2Depth = h.depth;
        s.tape2FreqPrevL = h.freqPrevL; s.tape2CoefL = h.coefL; s.tape2FilterL = h.filterL;
        s.tape2FreqPrevR = h.freqPrevR; s.tape2CoefR = h.coefR; s.tape2FilterR = h.filterR;
    }

    inline Ramp loadRamp (const DspState& s)
    {
        return { s.rampPeriodMsPrev, s.rampPeriod, s.rampCounter, s.rampTarget, s.rampPrevTarget,
                 s.rampPhase, s.rampStart, s.rampEnd, s.rampOutput, s.rate,
                 s.rampPeriod == 0.0 ? 0.0 : 1.0 / s.rampPeriod };
    }

    inline void storeRamp (DspState& s, const Ramp& r)
    {
        s.rampPeriodMsPrev = r.periodMsPrev; s.rampPeriod = r.period; s.rampCounter = r.counter;
        s.rampTarget = r.target; s.rampPrevTarget = r.prevTarget; s.rampPhase = r.phase;
        s.rampStart = r.start; s.rampEnd = r.end; s.rampOutput = r.output;
    }

    inline Tape tapeOf (const DspState& s) { return { s.tapeData, s.tapeFrames, s.tapeChannels }; }
}
