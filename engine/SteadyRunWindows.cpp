#include "SteadyRunWindows.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace SteadyRun
{
    using TapePair::lanes;
    using TapePair::lane0;
    using TapePair::lane1;

    namespace
    {
        // The window bounds of one head. Its window phase is s * (r / loop) (s = 2 at half
        // speed, else 1), or 0 when it stands still. It is in its opening window when the phase
        // is below the edge and in its closing window when the phase is above 1 - edge. The
        // rounded quotient r / loop never decreases as r grows (loop > 0), so each condition
        // holds exactly for the r below (or from) one bound; s * q < e is q < e / s, exact as
        // s is a power of two. A head standing still reads at r = +-0 and its phase is 0: its
        // bounds are infinities that give the answers for a phase of 0.
        void headWindowBounds (double speed, double loop, double edge, double& openingBelow, double& closingFrom) noexcept
        {
            constexpr double infinity = std::numeric_limits<double>::infinity();
            const double closingEdge = 1.0 - edge;
            if (! (std::fabs (edge) < infinity))
            {
                openingBelow = -infinity; // no phase compares true with a NaN edge
                closingFrom = infinity;
                return;
            }
            if (speed <= 0.0)
            {
                openingBelow = 0.0 < edge ? infinity : -infinity;
                closingFrom = 0.0 > closingEdge ? -infinity : infinity;
                return;
            }
            const double s = speed == 0.5 ? 2.0 : 1.0;
            openingBelow = smallestReadPosition (loop, edge / s, false);
            closingFrom = smallestReadPosition (loop, closingEdge / s, true);
        }
    }

    WindowBounds windowBounds (const Settings& k) noexcept
    {
        double open1, close1, open2, close2;
        headWindowBounds (lane0 (k.speed), k.loop, k.edge, open1, close1);
        if (lane1 (k.speed) == lane0 (k.speed))
            open2 = open1, close2 = close1;
        else
            headWindowBounds (lane1 (k.speed), k.loop, k.edge, open2, close2);
        return { lanes (open1, open2), lanes (close1, close2) };
    }

    WindowBounds windowBounds (const Settings& k, DspState::SteadyWindows& kept) noexcept
    {
        auto same = [] (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0; };
        const double speed1 = lane0 (k.speed), speed2 = lane1 (k.speed);
        if (! (kept.filled && same (kept.loop, k.loop) && same (kept.edge, k.edge) && same (kept.speed1, speed1) && same (kept.speed2, speed2)))
        {
            const auto bounds = windowBounds (k);
            kept = { k.loop, k.edge, speed1, speed2,
                     { lane0 (bounds.openingBelow), lane1 (bounds.openingBelow), lane0 (bounds.closingFrom), lane1 (bounds.closingFrom) },
                     true };
        }
        return { lanes (kept.bounds[0], kept.bounds[1]), lanes (kept.bounds[2], kept.bounds[3]) };
    }

    double smallestReadPosition (double loop, double limit, bool strictlyAbove) noexcept
    {
        constexpr double infinity = std::numeric_limits<double>::infinity();
        auto reaches = [&] (double r) { const double q = r / loop; return strictlyAbove ? q > limit : q >= limit; };

        if (reaches (0.0))
            return 0.0;
        if (! reaches (std::numeric_limits<double>::max()))
            return infinity;

        // limit * loop is within a few steps of the bound; anything further is found by halving.
        double r = std::max (0.0, limit * loop);
        for (int step = 0; step < 64; ++step)
        {
            if (reaches (r))
            {
                const double below = std::nextafter (r, 0.0);
                if (! reaches (below))
                    return r;
                r = below;
            }
            else
            {
                r = std::nextafter (r, infinity);
            }
        }

        // Non-negative doubles are ordered as their bit patterns are.
        auto bitsOf = [] (double x) { uint64_t b; std::memcpy (&b, &x, sizeof b); return b; };
        auto valueOf = [] (uint64_t b) { double x; std::memcpy (&x, &b, sizeof x); return x; };
        uint64_t low = 0, high = bitsOf (std::numeric_limits<double>::max()); // reaches (high), not low
        while (high - low > 1)
        {
            const uint64_t middle = low + (high - low) / 2;
            (reaches (valueOf (middle)) ? high : low) = middle;
        }
        return valueOf (high);
    }
}
