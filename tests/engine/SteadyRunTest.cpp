#include "engine/SteadyRunWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The steady run decides whether a head is in a window by comparing its read position with a
// bound instead of dividing it by the loop: the bound must be exactly where the rounded quotient
// first reaches the limit.
TEST (SteadyRun, WindowBoundIsWhereTheRoundedQuotientFirstReachesTheLimit)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const double loops[] = { 3.0e-16, 0.3, 7.0, 100.0, 299.9, 24000.0, 96000.5, 1.0e9 };
    const double limits[] = { -0.2, 0.0, 0.005, 0.01, 1.0 / 3.0, 0.495, 0.5, 0.99, 1.0 - 0.01, 1.0, 1.5, 3.99 };

    for (double loop : loops)
        for (double limit : limits)
            for (bool strictly : { false, true })
            {
                SCOPED_TRACE (testing::Message() << "loop " << loop << ", limit " << limit << ", strictly " << strictly);
                auto reaches = [&] (double r) { const double q = r / loop; return strictly ? q > limit : q >= limit; };

                const double bound = SteadyRun::smallestReadPosition (loop, limit, strictly);
                ASSERT_FALSE (std::isnan (bound));
                if (bound == infinity)
                {
                    EXPECT_FALSE (reaches (std::numeric_limits<double>::max()));
                    continue;
                }
                EXPECT_TRUE (reaches (bound));
                if (bound > 0.0)
                {
                    EXPECT_FALSE (reaches (std::nextafter (bound, 0.0)));
                }

                // Every read position on either side of the bound agrees with the division.
                double below = bound, above = bound;
                for (int step = 0; step < 50 && below > 0.0; ++step)
                {
                    below = std::nextafter (below, 0.0);
                    EXPECT_FALSE (reaches (below));
                }
                for (int step = 0; step < 50; ++step)
                {
                    above = std::nextafter (above, infinity);
                    EXPECT_TRUE (reaches (above));
                }
            }
}
