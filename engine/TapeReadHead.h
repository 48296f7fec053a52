#pragma once

#include "DspState.h"
#include "RandomRamp.h"

#include <algorithm>
#include <cmath>

// One read head ("tape") on the shared loop: speed, direction, Age wobble, window, distance gain,
// Shine low-pass and freeze fades. Tape 1 and tape 2 run the same code on their own fields.
namespace TapeReadHead
{
    struct Fields
    {
        RelaxedDouble& enabled;
        RelaxedDouble& speed;
        RelaxedDouble& reverse;
        RelaxedDouble& age;
        RelaxedDouble& shine;
        double& speedLatch;
        double& reverseLatch;
        double& depth;
        double& freqPrevL;
        double& coefL;
        double& filterL;
        double& freqPrevR;
        double& coefR;
        double& filterR;
    };

    inline Fields tape1 (DspState& s) noexcept
    {
        return { s.Tape1Enabled, s.Tape1Speed, s.Tape1Reverse, s.Tape1Age, s.Tape1Shine,
                 s.tape1SpeedLatch, s.tape1ReverseLatch, s.tape1Depth,
                 s.tape1FreqPrevL, s.tape1CoefL, s.tape1FilterL,
                 s.tape1FreqPrevR, s.tape1CoefR, s.tape1FilterR };
    }

    inline Fields tape2 (DspState& s) noexcept
    {
        return { s.Tape2Enabled, s.Tape2Speed, s.Tape2Reverse, s.Tape2Age, s.Tape2Shine,
                 s.tape2SpeedLatch, s.tape2ReverseLatch, s.tape2Depth,
                 s.tape2FreqPrevL, s.tape2CoefL, s.tape2FilterL,
                 s.tape2FreqPrevR, s.tape2CoefR, s.tape2FilterR };
    }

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

    inline Output process (DspState& s, const Fields& f, int32_t pos, double loop, double edge, double trigger) noexcept
    {
        using namespace DspNumerics;

        if (f.enabled.load() == 0.0)
            return {};

        if (trigger != 0.0)
        {
            f.speedLatch = speedFactor (f.speed.load());
            f.reverseLatch = f.reverse.load();
        }

        // Age depth
        const double a = f.age.load() * 0.01;
        const double depthTarget = isFiniteValue (a) ? a * 0.03 : 0.0;
        f.depth = flush ((depthTarget - f.depth) * 0.04 + f.depth);

        // Read position
        const double position = static_cast<double> (pos);
        double r = 0.0;
        if (! (std::fabs (loop) <= 2.220446049250313e-16))
        {
            double x = f.reverseLatch != 0.0 ? loop - position : position;
            x = x * f.speedLatch;
            r = wrapIntoLoop (x, loop);
        }

        // Wobble
        double audioPos = r, visualPos = r;
        if (f.depth != 0.0)
        {
            const double w = std::fabs (RandomRamp::next (s, f.depth));
            audioPos = r * (1.0 - w);
            visualPos = r * (1.0 - 17.0 * w);
        }

        // Window phase
        double ph = loop == 0.0 ? 0.0 : r / loop;
        ph = ph / std::min (1.0, f.speedLatch);
        if (f.speedLatch <= 0.0 || ! isFiniteValue (ph))
            ph = 0.0;

        // Read, without interpolation
        double sL = 0.0, sR = 0.0;
        {
            const double fl = std::floor (audioPos);
            const int32_t k = isFiniteValue (fl) ? truncToInt32 (fl) : 0;
            if (k >= 0 && static_cast<int64_t> (k) < s.tapeFrames && s.tapeData != nullptr)
            {
                const double* frame = s.tapeData + static_cast<int64_t> (k) * s.tapeChannels;
                sL = frame[0];
                sR = s.tapeChannels >= 2 ? frame[1] : 0.0;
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
        if (f.reverse.load() != 0.0)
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
        const double shine = f.shine.load() * 0.01;
        const double cutoff = isFiniteValue (shine) ? shine * 19300.0 + 700.0 : 700.0;
        double yL = lowPass (xL, cutoff, s.rate, f.freqPrevL, f.coefL, f.filterL);
        double yR = lowPass (xR, cutoff, s.rate, f.freqPrevR, f.coefR, f.filterR);

        // Fades at the ends of a frozen loop
        if (s.freezeLatch != 0.0)
        {
            const double qz = s.frozenLength == 0.0 ? 0.0
                                                    : (audioPos > 0.0 ? std::min (audioPos, s.frozenLength) : 0.0) / s.frozenLength;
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
