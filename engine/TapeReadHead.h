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

    [[gnu::always_inline]] inline Output process (const Parameters& p, DspRegisters::TapeHead& head, const Context& context,
                           int32_t pos, double loop, double edge, double trigger) noexcept
    {
        using namespace DspNumerics;

        if (p.enabled == 0.0)
            return {};

        if (trigger != 0.0)
        {
            head.speedLatch = speedFactor (p.speed);
            head.reverseLatch = p.reverse;
        }

        // Age depth
        const double a = p.age * 0.01;
        const double depthTarget = isFiniteValue (a) ? a * 0.03 : 0.0;
        head.depth = flush ((depthTarget - head.depth) * 0.04 + head.depth);

        // Read position
        const double position = static_cast<double> (pos);
        double r = 0.0;
        if (! (std::fabs (loop) <= 2.220446049250313e-16))
        {
            double x = head.reverseLatch != 0.0 ? loop - position : position;
            x = x * head.speedLatch;
            r = wrapIntoLoop (x, loop);
        }

        // Wobble
        double audioPos = r, visualPos = r;
        if (head.depth != 0.0)
        {
            const double w = std::fabs (RandomRamp::next (context.ramp, head.depth));
            audioPos = r * (1.0 - w);
            visualPos = r * (1.0 - 17.0 * w);
        }

        // Window phase
        double ph = loop == 0.0 ? 0.0 : r / loop;
        ph = perPassPhase (ph, head.speedLatch);
        if (head.speedLatch <= 0.0 || ! isFiniteValue (ph))
            ph = 0.0;

        // Read, without interpolation
        double sL = 0.0, sR = 0.0;
        {
            const int32_t k = isFiniteValue (audioPos) ? floorToInt32 (audioPos) : 0;
            const auto& tape = context.tape;
            if (k >= 0 && static_cast<int64_t> (k) < tape.frames && tape.data != nullptr)
            {
                const double* frame = tape.data + static_cast<int64_t> (k) * tape.channels;
                sL = frame[0];
                sR = tape.channels >= 2 ? frame[1] : 0.0;
            }
        }

        // Window gain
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

        // Distance gain of a backwards head (follows the reverse setting itself)
        double h = 1.0;
        if (p.reverse != 0.0)
        {
            if (position == audioPos)
                h = 0.0;
            else
            {
                h = std::min (std::fabs (position - audioPos), 9000.0) * 0.00011111111111111;
                if (! isFiniteValue (h))
                    h = 0.0;
            }
        }

        const double xL = sL * g * h;
        const double xR = sR * g * h;

        // Shine
        const double shine = p.shine * 0.01;
        const double cutoff = isFiniteValue (shine) ? shine * 19300.0 + 700.0 : 700.0;
        double yL = lowPass (xL, cutoff, context.rate, head.freqPrevL, head.coefL, head.filterL);
        double yR = lowPass (xR, cutoff, context.rate, head.freqPrevR, head.coefR, head.filterR);

        // Fades at the ends of a frozen loop
        if (context.freezeLatch != 0.0)
        {
            const double frozen = context.frozenLength;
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
            yL = yL * fade;
            yR = yR * fade;
        }

        return { yL, yR, visualPos };
    }
}
