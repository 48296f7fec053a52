#pragma once

#include "DspRegisters.h"
#include "RandomRamp.h"

#include <algorithm>
#include <cmath>

// One read head ("tape") on the shared loop: speed, direction, Age wobble, window, distance gain,
// Shine low-pass and freeze fades. Tape 1 and tape 2 run the same code on their own fields.
namespace TapeReadHead
{
    // The tape's parameter values for the block being processed.
    struct Parameters
    {
        double enabled, speed, reverse, age, shine;
    };

    inline Parameters tape1 (const DspState& s) noexcept
    {
        return { s.Tape1Enabled.load(), s.Tape1Speed.load(), s.Tape1Reverse.load(), s.Tape1Age.load(), s.Tape1Shine.load() };
    }

    inline Parameters tape2 (const DspState& s) noexcept
    {
        return { s.Tape2Enabled.load(), s.Tape2Speed.load(), s.Tape2Reverse.load(), s.Tape2Age.load(), s.Tape2Shine.load() };
    }

    // What the head shares with the rest of the patch for this sample.
    struct Context
    {
        DspRegisters::Tape tape;
        DspRegisters::Ramp& ramp;
        double rate;
        double freezeLatch;
        double frozenLength;
    };

    struct Output
    {
        double left = 0.0, right = 0.0, visual = 0.0;
    };

    inline double speedFactor (double setting) noexcept
    {
        if (setting == 0.0) return 0.5;
        if (setting == 1.0) return 1.0;
        if (setting == 2.0) return 2.0;
        return 0.0;
    }

    // floor(x) converted to a 32-bit integer the way the hardware converts (out of range gives
    // the integer indefinite value), without a call into the maths library.
    inline int32_t floorToInt32 (double x) noexcept
    {
        const int32_t t = DspNumerics::truncToInt32 (x);
        if (t == INT32_MIN)
            return t;
        return static_cast<double> (t) > x ? t - 1 : t;
    }

    // x divided by min(1, speed factor); the factors are 0, 0.5, 1 and 2, so the division by
    // 1 or by 0.5 is exact and is written as such.
    inline double perPassPhase (double x, double speed) noexcept
    {
        if (speed >= 1.0) return x;
        if (speed == 0.5) return x * 2.0;
        return x / std::min (1.0, speed);
    }

    // The one-pole low-pass of one channel; the coefficient is recomputed only when the cutoff moves.
    inline double lowPass (double x, double cutoff, double rate, double& freqPrev, double& coef, double& memory) noexcept
    {
        if (cutoff != freqPrev)
        {
            const double c = rate == 0.0 ? std::sin (0.0)
                                         : std::sin (2.0 * std::fabs (cutoff) * 3.1415926535898 / rate);
            coef = c <= 0.0 ? 0.0 : (c > 1.0 ? 1.0 : c);
        }
        freqPrev = cutoff;
        const double y = (x - memory) * coef + memory;
        memory = DspNumerics::flush (y);
        return y;
    }

    // Read position reduced into the loop, keeping the sign of x.
    inline double wrapIntoLoop (double x, double loop) noexcept
    {
        const double absLoop = std::fabs (loop);
        if (-absLoop < x && x < absLoop) return x;
        if (absLoop <= x && x < 2.0 * absLoop) return x - absLoop;
        if (-2.0 * absLoop < x && x <= -absLoop) return x + absLoop;
        const double q = x / absLoop;
        return (q - static_cast<double> (DspNumerics::truncToInt64 (q))) * absLoop;
    }

    //==============================================================================================
    // The steps of one sample

    // The speed and the direction are latched at the trigger only.
    inline void latch (const Parameters& p, DspRegisters::TapeHead& head, double trigger) noexcept
    {
        if (trigger != 0.0)
        {
            head.speedLatch = speedFactor (p.speed);
            head.reverseLatch = p.reverse;
        }
    }

    // The Age depth glides towards the depth the setting asks for.
    inline double depthTarget (double age) noexcept
    {
        const double a = age * 0.01;
        return DspNumerics::isFiniteValue (a) ? a * 0.03 : 0.0;
    }

    inline void glideDepth (const Parameters& p, DspRegisters::TapeHead& head) noexcept
    {
        head.depth = DspNumerics::flush ((depthTarget (p.age) - head.depth) * 0.04 + head.depth);
    }

    // The read position (before the wobble): the write head's frame, backwards from the end of
    // the loop for a backwards head, at the head's speed, reduced into the loop; 0 without a loop.
    inline double readPosition (const DspRegisters::TapeHead& head, double position, double loop) noexcept
    {
        if (std::fabs (loop) <= 2.220446049250313e-16)
            return 0.0;
        double x = head.reverseLatch != 0.0 ? loop - position : position;
        x = x * head.speedLatch;
        return wrapIntoLoop (x, loop);
    }

    struct Positions
    {
        double audio, visual;
    };

    // The Age wobble moves the audio and (more) the visual read position; the shared ramp moves
    // on only for a head that wobbles.
    inline Positions wobble (const DspRegisters::TapeHead& head, DspRegisters::Ramp& ramp, double r) noexcept
    {
        if (head.depth == 0.0)
            return { r, r };
        const double w = std::fabs (RandomRamp::next (ramp, head.depth));
        return { r * (1.0 - w), r * (1.0 - 17.0 * w) };
    }

    // How far the head is through its pass (0 when it stands still).
    inline double windowPhase (const DspRegisters::TapeHead& head, double r, double loop) noexcept
    {
        double ph = loop == 0.0 ? 0.0 : r / loop;
        ph = perPassPhase (ph, head.speedLatch);
        if (head.speedLatch <= 0.0 || ! DspNumerics::isFiniteValue (ph))
            ph = 0.0;
        return ph;
    }

    struct Frame
    {
        double left, right;
    };

    // The tape's frame at the audio read position, without interpolation; silence off the tape.
    inline Frame readFrame (const DspRegisters::Tape& tape, double audioPos) noexcept
    {
        const int32_t k = DspNumerics::isFiniteValue (audioPos) ? floorToInt32 (audioPos) : 0;
        if (k >= 0 && static_cast<int64_t> (k) < tape.frames && tape.data != nullptr)
        {
            const double* frame = tape.data + static_cast<int64_t> (k) * tape.channels;
            return { frame[0], tape.channels >= 2 ? frame[1] : 0.0 };
        }
        return { 0.0, 0.0 };
    }

    // The window opens over the first `edge` of a pass and closes over its last.
    inline double windowGain (double ph, double edge) noexcept
    {
        using DspNumerics::isFiniteValue;
        double g = 1.0;
        if (ph < edge)
        {
            const double q = edge == 0.0 ? 0.0 : ph / edge;
            g = isFiniteValue (q) ? q : 0.0;
        }
        if (ph > 1.0 - edge)
        {
            const double divisor = 1.0 - (1.0 - edge);
            const double q = divisor == 0.0 ? 0.0 : (ph - (1.0 - edge)) / divisor;
            g = isFiniteValue (q) ? 1.0 - q : 1.0;
        }
        return g;
    }

    // A backwards head is silent where it meets the write head and rises with the distance from
    // it (this follows the reverse setting itself, not the latch).
    inline double distanceGain (const Parameters& p, double position, double audioPos) noexcept
    {
        if (p.reverse == 0.0)
            return 1.0;
        if (position == audioPos)
            return 0.0;
        const double h = std::min (std::fabs (position - audioPos), 9000.0) * 0.00011111111111111;
        return DspNumerics::isFiniteValue (h) ? h : 0.0;
    }

    // Shine's low-pass cutoff for the setting.
    inline double cutoff (double shineSetting) noexcept
    {
        const double shine = shineSetting * 0.01;
        return DspNumerics::isFiniteValue (shine) ? shine * 19300.0 + 700.0 : 700.0;
    }

    inline Frame shine (const Parameters& p, DspRegisters::TapeHead& head, double rate, double xL, double xR) noexcept
    {
        const double c = cutoff (p.shine);
        const double yL = lowPass (xL, c, rate, head.freqPrevL, head.coefL, head.filterL);
        const double yR = lowPass (xR, c, rate, head.freqPrevR, head.coefR, head.filterR);
        return { yL, yR };
    }

    // The fade at the ends of a frozen loop.
    inline double frozenFade (double audioPos, double frozen) noexcept
    {
        using DspNumerics::isFiniteValue;
        const double qz = frozen == 0.0 ? 0.0 : (audioPos > 0.0 ? std::min (audioPos, frozen) : 0.0) / frozen;
        double fade = 1.0;
        if (qz < 0.01)
        {
            fade = qz / 0.01;
            if (! isFiniteValue (fade)) fade = 0.0;
        }
        if (qz > 0.99)
        {
            fade = 1.0 - (qz - 0.99) / 0.010000000000000009;
            if (! isFiniteValue (fade)) fade = 1.0;
        }
        return fade;
    }

    //==============================================================================================
    // One sample of the head

    [[gnu::always_inline]] inline Output process (const Parameters& p, DspRegisters::TapeHead& head, const Context& context,
                                                  int32_t pos, double loop, double edge, double trigger) noexcept
    {
        if (p.enabled == 0.0)
            return {};

        latch (p, head, trigger);
        glideDepth (p, head);
        const double position = static_cast<double> (pos);
        const double r = readPosition (head, position, loop);
        const Positions at = wobble (head, context.ramp, r);
        const double ph = windowPhase (head, r, loop);
        const Frame s = readFrame (context.tape, at.audio);
        const double g = windowGain (ph, edge);
        const double h = distanceGain (p, position, at.audio);
        Frame y = shine (p, head, context.rate, s.left * g * h, s.right * g * h);
        if (context.freezeLatch != 0.0)
        {
            const double fade = frozenFade (at.audio, context.frozenLength);
            y = { y.left * fade, y.right * fade };
        }
        return { y.left, y.right, at.visual };
    }
}
