#pragma once

#include "DspRegisters.h"
#include "RandomRamp.h"
#include "TapeReadHead.h"

#include <emmintrin.h>

// Both read heads side by side: lane 0 of every register is tape 1, lane 1 is tape 2. Each lane
// does exactly the arithmetic of TapeReadHead::process, operation for operation (packed IEEE
// operations round every lane as the scalar ones do), so the output is the same to the last bit.
//
// The pair covers the steady state only: no latch trigger, no freeze, a loop longer than the
// tolerance, settled filters, a stereo tape. The block routine checks this before
// every sample and otherwise runs the heads one by one.
namespace TapePair
{
    using Vec = __m128d;

    inline Vec both (double x) noexcept { return _mm_set1_pd (x); }
    inline Vec lanes (double tape1, double tape2) noexcept { return _mm_set_pd (tape2, tape1); }
    inline double lane0 (Vec v) noexcept { return _mm_cvtsd_f64 (v); }
    inline double lane1 (Vec v) noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }

    // mask ? a : b, lane by lane
    inline Vec select (Vec mask, Vec a, Vec b) noexcept
    {
        return _mm_or_pd (_mm_and_pd (mask, a), _mm_andnot_pd (mask, b));
    }

    inline Vec absolute (Vec x) noexcept { return _mm_andnot_pd (both (-0.0), x); }

    inline Vec flush (Vec x) noexcept
    {
        return _mm_andnot_pd (_mm_cmplt_pd (absolute (x), both (DspNumerics::flushThreshold)), x);
    }

    inline Vec isFinite (Vec x) noexcept
    {
        return _mm_cmplt_pd (absolute (x), both (DspNumerics::finiteLimit));
    }

    inline bool sameBits (Vec a, Vec b) noexcept
    {
        return _mm_movemask_epi8 (_mm_cmpeq_epi8 (_mm_castpd_si128 (a), _mm_castpd_si128 (b))) == 0xffff;
    }

    // Per-head state of both heads.
    struct Heads
    {
        Vec speedLatch, reverseLatch, depth;
        Vec freqPrevL, coefL, filterL;
        Vec freqPrevR, coefR, filterR;
    };

    inline Heads pack (const DspRegisters::TapeHead& a, const DspRegisters::TapeHead& b) noexcept
    {
        return { lanes (a.speedLatch, b.speedLatch), lanes (a.reverseLatch, b.reverseLatch), lanes (a.depth, b.depth),
                 lanes (a.freqPrevL, b.freqPrevL), lanes (a.coefL, b.coefL), lanes (a.filterL, b.filterL),
                 lanes (a.freqPrevR, b.freqPrevR), lanes (a.coefR, b.coefR), lanes (a.filterR, b.filterR) };
    }

    inline void unpack (const Heads& h, DspRegisters::TapeHead& a, DspRegisters::TapeHead& b) noexcept
    {
        a = { lane0 (h.speedLatch), lane0 (h.reverseLatch), lane0 (h.depth), lane0 (h.freqPrevL), lane0 (h.coefL),
              lane0 (h.filterL), lane0 (h.freqPrevR), lane0 (h.coefR), lane0 (h.filterR) };
        b = { lane1 (h.speedLatch), lane1 (h.reverseLatch), lane1 (h.depth), lane1 (h.freqPrevL), lane1 (h.coefL),
              lane1 (h.filterL), lane1 (h.freqPrevR), lane1 (h.coefR), lane1 (h.filterR) };
    }

    // What stays the same for the whole block: the tapes' parameter values and what follows
    // from them alone.
    struct BlockValues
    {
        Vec enabled;      // all ones in an enabled head's lane
        int enabledBits;  // the same as bits: 1 for tape 1, 2 for tape 2
        Vec reversed;     // reverse setting on (distance gain)
        Vec depthTarget;
        Vec cutoff;
    };

    inline BlockValues blockValues (const TapeReadHead::Parameters& p1, const TapeReadHead::Parameters& p2) noexcept
    {
        BlockValues v;
        v.enabled = _mm_cmpneq_pd (lanes (p1.enabled, p2.enabled), both (0.0));
        v.enabledBits = _mm_movemask_pd (v.enabled);
        v.reversed = _mm_cmpneq_pd (lanes (p1.reverse, p2.reverse), both (0.0));

        v.depthTarget = lanes (TapeReadHead::depthTarget (p1.age), TapeReadHead::depthTarget (p2.age));
        v.cutoff = lanes (TapeReadHead::cutoff (p1.shine), TapeReadHead::cutoff (p2.shine));
        return v;
    }

    // True when the enabled heads are in a state the pair reproduces: filters that need no new
    // coefficient and a speed latch of one of the speed factors.
    inline bool headsSettled (const Heads& h, const BlockValues& v) noexcept
    {
        const Vec filtersSettled = _mm_and_pd (_mm_cmpeq_pd (h.freqPrevL, v.cutoff), _mm_cmpeq_pd (h.freqPrevR, v.cutoff));
        const Vec s = h.speedLatch;
        const Vec knownSpeed = _mm_or_pd (_mm_or_pd (_mm_cmpeq_pd (s, both (0.0)), _mm_cmpeq_pd (s, both (0.5))),
                                          _mm_or_pd (_mm_cmpeq_pd (s, both (1.0)), _mm_cmpeq_pd (s, both (2.0))));
        const int settled = _mm_movemask_pd (_mm_and_pd (filtersSettled, knownSpeed));
        return (settled & v.enabledBits) == v.enabledBits;
    }

    struct Output
    {
        Vec left, right, visual;
    };

    // Per-sample values shared by both heads.
    struct SampleContext
    {
        const DspRegisters::Tape& tape; // data != nullptr, channels >= 2
        DspRegisters::Ramp& ramp;
        int32_t pos;
        double loop;                    // |loop| above the tolerance
        double edge;
    };

    //==============================================================================================
    // The steps of one sample

    // The read positions reduced into the loop, as the head's own reduction does it for the
    // positions within two loops either side of 0. False, with `r` unset, when an enabled
    // head's position is further out.
    inline bool readPositions (const Heads& h, const BlockValues& v, const SampleContext& c, Vec& r) noexcept
    {
        const double position = static_cast<double> (c.pos);
        const Vec x = _mm_mul_pd (select (_mm_cmpneq_pd (h.reverseLatch, both (0.0)), both (c.loop - position), both (position)),
                                  h.speedLatch);

        const double absLoop = std::fabs (c.loop);
        const Vec inside = _mm_and_pd (_mm_cmplt_pd (both (-absLoop), x), _mm_cmplt_pd (x, both (absLoop)));
        const Vec above = _mm_and_pd (_mm_cmple_pd (both (absLoop), x), _mm_cmplt_pd (x, both (2.0 * absLoop)));
        const Vec below = _mm_and_pd (_mm_cmplt_pd (both (-2.0 * absLoop), x), _mm_cmple_pd (x, both (-absLoop)));
        if ((_mm_movemask_pd (_mm_or_pd (inside, _mm_or_pd (above, below))) & v.enabledBits) != v.enabledBits)
            return false;

        r = select (above, _mm_sub_pd (x, both (absLoop)), x);
        r = select (below, _mm_add_pd (x, both (absLoop)), r);
        return true;
    }

    // The Age depths one glide step on.
    inline Vec glidedDepth (const Heads& h, const BlockValues& v) noexcept
    {
        return flush (_mm_add_pd (_mm_mul_pd (_mm_sub_pd (v.depthTarget, h.depth), both (0.04)), h.depth));
    }

    inline void glideDepth (Heads& h, const BlockValues& v) noexcept
    {
        h.depth = select (v.enabled, glidedDepth (h, v), h.depth);
    }

    struct Positions
    {
        Vec audio, visual;
    };

    // The wobble: the shared ramp moves once per head that uses it, tape 1 first.
    inline Positions wobble (const Heads& h, const BlockValues& v, DspRegisters::Ramp& ramp, Vec r) noexcept
    {
        double w1 = 0.0, w2 = 0.0;
        const int wobbling = _mm_movemask_pd (_mm_cmpneq_pd (h.depth, both (0.0))) & v.enabledBits;
        if (wobbling != 0)
        {
            if ((wobbling & 1) != 0) w1 = std::fabs (RandomRamp::next (ramp, lane0 (h.depth)));
            if ((wobbling & 2) != 0) w2 = std::fabs (RandomRamp::next (ramp, lane1 (h.depth)));
        }
        const Vec w = lanes (w1, w2);
        return { _mm_mul_pd (r, _mm_sub_pd (both (1.0), w)), _mm_mul_pd (r, _mm_sub_pd (both (1.0), _mm_mul_pd (both (17.0), w))) };
    }

    // The window phases (the speed factors are 0, 0.5, 1 and 2).
    inline Vec windowPhase (const Heads& h, Vec r, double loop) noexcept
    {
        Vec ph = _mm_div_pd (r, both (loop));
        ph = select (_mm_cmpeq_pd (h.speedLatch, both (0.5)), _mm_mul_pd (ph, both (2.0)), ph);
        const Vec standing = _mm_cmple_pd (h.speedLatch, both (0.0));
        return _mm_andnot_pd (_mm_or_pd (standing, _mm_cmpnlt_pd (absolute (ph), both (DspNumerics::finiteLimit))), ph);
    }

    struct Frames
    {
        Vec left, right;
    };

    // The tape's frames at the audio read positions, without interpolation: floor to a 32-bit
    // integer as the hardware converts, silence off the tape.
    inline Frames readFrames (const DspRegisters::Tape& tape, Vec audioPos) noexcept
    {
        const __m128i t = _mm_cvttpd_epi32 (audioPos);
        const Vec greater = _mm_cmpgt_pd (_mm_cvtepi32_pd (t), audioPos);
        const __m128i greater32 = _mm_shuffle_epi32 (_mm_castpd_si128 (greater), _MM_SHUFFLE (3, 3, 2, 0));
        const __m128i finite32 = _mm_shuffle_epi32 (_mm_castpd_si128 (isFinite (audioPos)), _MM_SHUFFLE (3, 3, 2, 0));
        const __m128i indefinite = _mm_cmpeq_epi32 (t, _mm_set1_epi32 (INT32_MIN));
        const __m128i k = _mm_and_si128 (_mm_add_epi32 (t, _mm_andnot_si128 (indefinite, greater32)), finite32);

        static constexpr double silence[2] = { 0.0, 0.0 };
        auto frameAt = [&tape] (int32_t index) -> const double*
        {
            return index >= 0 && static_cast<int64_t> (index) < tape.frames ? tape.data + static_cast<int64_t> (index) * tape.channels
                                                                            : silence;
        };
        const Vec frame1 = _mm_loadu_pd (frameAt (_mm_cvtsi128_si32 (k)));
        const Vec frame2 = _mm_loadu_pd (frameAt (_mm_cvtsi128_si32 (_mm_shuffle_epi32 (k, 1))));
        return { _mm_unpacklo_pd (frame1, frame2), _mm_unpackhi_pd (frame1, frame2) };
    }

    // The windows' gains: opening over the first `edge` of a pass, closing over its last.
    inline Vec windowGain (Vec ph, double edge) noexcept
    {
        Vec g = both (1.0);
        const Vec opening = _mm_cmplt_pd (ph, both (edge));
        const Vec closing = _mm_cmpgt_pd (ph, both (1.0 - edge));
        if (_mm_movemask_pd (_mm_or_pd (opening, closing)) != 0)
        {
            const Vec q = edge == 0.0 ? both (0.0) : _mm_div_pd (ph, both (edge));
            g = select (opening, _mm_and_pd (isFinite (q), q), g);

            const double divisor = 1.0 - (1.0 - edge);
            const Vec q2 = divisor == 0.0 ? both (0.0) : _mm_div_pd (_mm_sub_pd (ph, both (1.0 - edge)), both (divisor));
            g = select (closing, select (isFinite (q2), _mm_sub_pd (both (1.0), q2), both (1.0)), g);
        }
        return g;
    }

    // The distance gains of backwards heads.
    inline Vec distanceGain (const BlockValues& v, double position, Vec audioPos) noexcept
    {
        const Vec positions = both (position);
        Vec d = _mm_mul_pd (_mm_min_pd (both (9000.0), absolute (_mm_sub_pd (positions, audioPos))), both (0.00011111111111111));
        d = _mm_and_pd (isFinite (d), d);
        d = _mm_andnot_pd (_mm_cmpeq_pd (positions, audioPos), d);
        return select (v.reversed, d, both (1.0));
    }

    // Shine, with settled coefficients; a disabled head keeps its filters and gives silence.
    inline void shine (Heads& h, const BlockValues& v, Vec xL, Vec xR, Output& out) noexcept
    {
        const Vec yL = _mm_add_pd (_mm_mul_pd (_mm_sub_pd (xL, h.filterL), h.coefL), h.filterL);
        const Vec yR = _mm_add_pd (_mm_mul_pd (_mm_sub_pd (xR, h.filterR), h.coefR), h.filterR);
        h.filterL = select (v.enabled, flush (yL), h.filterL);
        h.filterR = select (v.enabled, flush (yR), h.filterR);
        out.left = _mm_and_pd (v.enabled, yL);
        out.right = _mm_and_pd (v.enabled, yR);
    }

    //==============================================================================================
    // One sample of both heads, and their rest

    // One sample of both heads. Returns false, having changed nothing, when a head's read
    // position needs the general reduction into the loop; the caller then runs the heads one
    // by one.
    [[gnu::always_inline]] inline bool process (Heads& h, const BlockValues& v, const SampleContext& c, Output& out) noexcept
    {
        Vec r;
        if (! readPositions (h, v, c, r))
            return false;

        glideDepth (h, v);
        const Positions at = wobble (h, v, c.ramp, r);
        const Vec ph = windowPhase (h, r, c.loop);
        const Frames s = readFrames (c.tape, at.audio);
        const Vec g = windowGain (ph, c.edge);
        const Vec d = distanceGain (v, static_cast<double> (c.pos), at.audio);
        shine (h, v, _mm_mul_pd (_mm_mul_pd (s.left, g), d), _mm_mul_pd (_mm_mul_pd (s.right, g), d), out);
        out.visual = _mm_and_pd (v.enabled, at.visual); // a disabled head's visual position is 0
        return true;
    }

    // True when the enabled heads stand still but for their filters and the wobble: Age depths
    // at rest (the glide step leaves them as they are, and their target is the block's) and not
    // below 0, the filters' cutoffs settled, and the ramp's period set for a head that wobbles.
    inline bool atRest (const Heads& h, const BlockValues& v, const DspRegisters::Ramp& ramp) noexcept
    {
        return sameBits (select (v.enabled, glidedDepth (h, v), h.depth), h.depth)
               && sameBits (select (v.enabled, v.cutoff, h.freqPrevL), h.freqPrevL)
               && sameBits (select (v.enabled, v.cutoff, h.freqPrevR), h.freqPrevR)
               && (_mm_movemask_pd (_mm_cmplt_pd (h.depth, both (0.0))) & v.enabledBits) == 0
               && ((_mm_movemask_pd (_mm_cmpneq_pd (h.depth, both (0.0))) & v.enabledBits) == 0
                   || ramp.periodMsPrev == RandomRamp::periodMs);
    }
}
