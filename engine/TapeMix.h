#pragma once

#include "TapePair.h"

#include <cmath>

// What follows the read heads: each tape's gain (smoothed), the pans that Spread sets, and the
// mix into the six outputs (left, right, the two visual positions and the two tapes' audio).
// Every step comes as the one-head-at-a-time code and as the pair's (lane 0 tape 1, lane 1
// tape 2), with the same arithmetic in the same order.
namespace TapeMix
{
    using TapePair::Vec;
    using TapePair::both;
    using TapePair::lanes;
    using TapePair::lane0;
    using TapePair::lane1;

    // The output columns of the block.
    struct Outputs
    {
        double* left;
        double* right;
        double* visual1;
        double* visual2;
        double* audio1;
        double* audio2;
    };

    inline Outputs outputsOf (double* const* outputs) noexcept
    {
        return { outputs[0], outputs[1], outputs[2], outputs[3], outputs[4], outputs[5] };
    }

    //==============================================================================================
    // Gains

    // One tape's gain in decibels, smoothed.
    struct Gain
    {
        double first, previous, target, smoothed;

        double next (double setting) noexcept
        {
            if (first != 0.0 || setting != previous)
            {
                first = 0.0;
                target = setting > -64.0 ? std::pow (10.0, setting * 0.05) : 0.0;
            }
            previous = setting;
            smoothed = DspNumerics::flush ((target - smoothed) * 0.005 + smoothed);
            return smoothed;
        }
    };

    // The two tapes' gain smoothers side by side.
    struct GainPair
    {
        Vec first, previous, target, smoothed;
    };

    inline GainPair packGains (const Gain& a, const Gain& b) noexcept
    {
        return { lanes (a.first, b.first), lanes (a.previous, b.previous), lanes (a.target, b.target), lanes (a.smoothed, b.smoothed) };
    }

    inline void unpackGains (const GainPair& p, Gain& a, Gain& b) noexcept
    {
        a = { lane0 (p.first), lane0 (p.previous), lane0 (p.target), lane0 (p.smoothed) };
        b = { lane1 (p.first), lane1 (p.previous), lane1 (p.target), lane1 (p.smoothed) };
    }

    // A smoother whose setting has not changed since its last sample only glides.
    inline bool gainsSettled (const GainPair& p, Vec settings) noexcept
    {
        return _mm_movemask_pd (_mm_and_pd (_mm_cmpeq_pd (p.first, both (0.0)), _mm_cmpeq_pd (p.previous, settings))) == 3;
    }

    // The smoothed gains one glide step on (for settled smoothers).
    inline Vec glidedGains (const GainPair& p) noexcept
    {
        return TapePair::flush (_mm_add_pd (_mm_mul_pd (_mm_sub_pd (p.target, p.smoothed), both (0.005)), p.smoothed));
    }

    // Settled smoothers whose glide has come to rest: the gains stay as they are.
    inline bool gainsAtRest (const GainPair& p, Vec settings) noexcept
    {
        return TapePair::sameBits (glidedGains (p), p.smoothed) && TapePair::sameBits (p.previous, settings)
               && _mm_movemask_pd (_mm_cmpeq_pd (p.first, both (0.0))) == 3;
    }

    //==============================================================================================
    // Pans

    // Each tape's pan and the factors of the pan law for both: (4 - (1 - pan)) and (1 - pan) on
    // the left, (4 - pan) and pan on the right.
    struct Pans
    {
        double spreadPrev, tape1, tape2;
    };

    struct PanFactors
    {
        Vec leftOuter, leftInner, rightOuter, rightInner;
    };

    inline PanFactors panFactors (const Pans& p) noexcept
    {
        return { lanes (4.0 - (1.0 - p.tape1), 4.0 - (1.0 - p.tape2)), lanes (1.0 - p.tape1, 1.0 - p.tape2),
                 lanes (4.0 - p.tape1, 4.0 - p.tape2), lanes (p.tape1, p.tape2) };
    }

    // Spread moves the tapes apart from the centre; the pans follow it at the state's first
    // sample and on every change.
    inline void followSpread (Pans& p, PanFactors& factors, double spread, bool firstOfState) noexcept
    {
        if (firstOfState || spread != p.spreadPrev)
        {
            const double amount = spread * 0.01;
            const double half = DspNumerics::isFiniteValue (amount) ? amount * 0.5 : 0.0;
            p.tape1 = 0.5 - half;
            p.tape2 = 0.5 + half;
            factors = panFactors (p);
        }
        p.spreadPrev = spread;
    }

    inline double panLeft (double y, double gain, double pan) noexcept
    {
        return (4.0 - (1.0 - pan)) * (y * gain) * (1.0 - pan) * 0.33333333333333;
    }

    inline double panRight (double y, double gain, double pan) noexcept
    {
        return (4.0 - pan) * (y * gain) * pan * 0.33333333333333;
    }

    //==============================================================================================
    // Outputs

    // The dry and wet levels that Mix sets.
    struct Levels
    {
        double dry, wet;
    };

    inline Levels levels (double mix) noexcept
    {
        const double m = mix * 0.01;
        return { (2.0 - (1.0 - m)) * (1.0 - m), (2.0 - m) * m };
    }

    inline double visualOutput (double visual, double loop) noexcept
    {
        const double q = loop == 0.0 ? 0.0 : visual / loop;
        return DspNumerics::isFiniteValue (q) ? 2.0 * q - 1.0 : -1.0;
    }

    // Sample i of every output from the heads one by one.
    [[gnu::always_inline]] inline void mixOne (const Outputs& o, int i, double xL, double xR, const Levels& l, const Pans& p,
                                               const TapeReadHead::Output& y1, const TapeReadHead::Output& y2, double g1, double g2,
                                               double loop) noexcept
    {
        o.left[i] = xL * l.dry + l.wet * (panLeft (y1.left, g1, p.tape1) + panLeft (y2.left, g2, p.tape2));
        o.right[i] = xR * l.dry + l.wet * (panRight (y1.right, g1, p.tape1) + panRight (y2.right, g2, p.tape2));
        o.visual1[i] = visualOutput (y1.visual, loop);
        o.visual2[i] = visualOutput (y2.visual, loop);
        o.audio1[i] = y1.left * g1 + y1.right * g1;
        o.audio2[i] = y2.left * g2 + y2.right * g2;
    }

    // Sample i of the left, right and audio outputs from both heads' left and right signals.
    [[gnu::always_inline]] inline void mixPair (const Outputs& o, int i, Vec input, Vec dry, Vec wet, Vec yL, Vec yR, Vec gains,
                                                const PanFactors& f) noexcept
    {
        const Vec leftGained = _mm_mul_pd (yL, gains);
        const Vec rightGained = _mm_mul_pd (yR, gains);
        const Vec third = both (0.33333333333333);
        const Vec left = _mm_mul_pd (_mm_mul_pd (_mm_mul_pd (f.leftOuter, leftGained), f.leftInner), third);
        const Vec right = _mm_mul_pd (_mm_mul_pd (_mm_mul_pd (f.rightOuter, rightGained), f.rightInner), third);
        const Vec wetSum = _mm_add_pd (_mm_unpacklo_pd (left, right), _mm_unpackhi_pd (left, right));
        const Vec out = _mm_add_pd (_mm_mul_pd (input, dry), _mm_mul_pd (wet, wetSum));
        _mm_store_sd (o.left + i, out);
        _mm_storeh_pd (o.right + i, out);

        const Vec audio = _mm_add_pd (leftGained, rightGained);
        _mm_store_sd (o.audio1 + i, audio);
        _mm_storeh_pd (o.audio2 + i, audio);
    }

    // Sample i of the visual outputs from both heads' visual positions.
    [[gnu::always_inline]] inline void visualPair (const Outputs& o, int i, Vec visual, double loop) noexcept
    {
        const Vec q = _mm_div_pd (visual, both (loop));
        const Vec v = TapePair::select (TapePair::isFinite (q), _mm_sub_pd (_mm_mul_pd (both (2.0), q), both (1.0)), both (-1.0));
        _mm_store_sd (o.visual1 + i, v);
        _mm_storeh_pd (o.visual2 + i, v);
    }
}
