// The Age ramp in the steady run: its wobble amounts are worked out ahead of the samples that
// use them, as the ramp depends on nothing but itself. Like SteadyRunLoops.h, included by
// SteadyRun.cpp in the namespaces of both builds of the run (no include guard).

    using TapePair::both;
    using TapePair::lanes;
    using TapePair::lane0;
    using TapePair::lane1;
    using TapePair::select;
    using TapePair::absolute;
    using TapePair::isFinite;

    namespace
    {
        constexpr int chunkLength = 64;

        // What a head reads off the tape.
        constexpr double silence[2] = { 0.0, 0.0 };

        // Asks for the tape frame that the second pass reads (or writes) while the first pass
        // still works: the tape is far too large to stay in the caches between blocks. A hint
        // only (a null or any other address is fine); it changes no value.
        inline void prefetch (const double* frame) noexcept
        {
            _mm_prefetch (reinterpret_cast<const char*> (frame), _MM_HINT_T0);
        }

        //==============================================================================================
        // The Age ramp

        // One call of the ramp that draws no new target (its count already moved on), its period
        // set and its depth above 0.
        inline double rampCall (DspRegisters::Ramp& r, double depth) noexcept
        {
            return std::fabs (RandomRamp::followTarget (r, depth));
        }

        // How many of the next `count` samples (`calls` ramp calls each) draw no new target; moves
        // the ramp's count on by them. With a whole count below 2^52 (the period is whole at the
        // usual rates) every count c + 1, c + 2, ... is exact and is worked out from c directly.
        int countWithoutDraw (DspRegisters::Ramp& r, int calls, int count) noexcept
        {
            const double c = r.counter;
            int ready = 0;
            if (c >= 0.0 && c < 4503599627370496.0 && static_cast<double> (DspNumerics::truncToInt64 (c)) == c)
            {
                // The largest `ready` with c + calls * ready below the period: guessed from the
                // quotient, then settled with the exact test.
                auto fits = [&] (int k) { return c + static_cast<double> (calls * k) < r.period; };
                const double room = (r.period - c) / static_cast<double> (calls);
                ready = room > 0.0 ? static_cast<int> (std::min (static_cast<double> (count), std::ceil (room))) : 0;
                while (ready > 0 && ! fits (ready))
                    --ready;
                while (ready < count && fits (ready + 1))
                    ++ready;
                r.counter = c + static_cast<double> (calls * ready);
                return ready;
            }

            double counter = c;
            for (; ready < count; ++ready)
            {
                double next = counter;
                bool draws = false;
                for (int call = 0; call < calls && ! draws; ++call)
                {
                    next = DspNumerics::flush (next + 1.0);
                    draws = next >= r.period;
                }
                if (draws)
                    break;
                counter = next;
            }
            r.counter = counter;
            return ready;
        }

        // One call of the ramp along a segment already started: the same arithmetic as rampCall
        // with the segment's span worked out once and the clamp of a finite phase to [0, 1] done
        // with min and max (which give what the comparisons give for every finite phase).
        struct Segment
        {
            double span, start, target, phaseStep;

            inline double call (DspRegisters::Ramp& r, double depth) const noexcept
            {
                if (r.output == target)
                    return std::fabs (target * depth);
                r.phase = r.phase + phaseStep;
                const double u = _mm_cvtsd_f64 (_mm_min_sd (_mm_max_sd (_mm_set_sd (r.phase), _mm_setzero_pd()), _mm_set_sd (1.0)));
                r.output = u * span + start;
                return std::fabs (r.output * depth);
            }
        };

        // Moves the ramp on by `ready` samples (drawing no target), one call per wobbling head,
        // tape 1 first, keeping each sample's pair of wobble amounts.
        template <int wobbling>
        void advanceRampBy (DspRegisters::Ramp& r, double depth1, double depth2, Vec* wobble, int ready) noexcept
        {
            int j = 0;
            while (j < ready && r.output != r.target)
            {
                const bool ordinary = r.target == r.prevTarget && std::fabs (r.phase) < 1.0e300 && std::fabs (r.phaseStep) < 1.0e300;
                if (! ordinary)
                {
                    // A new segment starts (or the values are out of the ordinary): step by step.
                    const double w1 = (wobbling & 1) != 0 ? rampCall (r, depth1) : 0.0;
                    const double w2 = (wobbling & 2) != 0 ? rampCall (r, depth2) : 0.0;
                    wobble[j++] = lanes (w1, w2);
                    continue;
                }

                const Segment segment { r.end - r.start, r.start, r.target, r.phaseStep };
                for (; j < ready && r.output != segment.target; ++j)
                {
                    const double w1 = (wobbling & 1) != 0 ? segment.call (r, depth1) : 0.0;
                    const double w2 = (wobbling & 2) != 0 ? segment.call (r, depth2) : 0.0;
                    wobble[j] = lanes (w1, w2);
                }
            }

            // At its target the ramp stays there until the next draw.
            if (j < ready)
            {
                const Vec w = lanes ((wobbling & 1) != 0 ? std::fabs (r.target * depth1) : 0.0,
                                     (wobbling & 2) != 0 ? std::fabs (r.target * depth2) : 0.0);
                for (; j < ready; ++j)
                    wobble[j] = w;
            }
        }

        // Moves the ramp on by up to `count` samples, keeping each sample's pair of wobble
        // amounts. It stops before a sample in which a call would draw a new target and returns
        // the number of samples done.
        int advanceRamp (DspRegisters::Ramp& ramp, int wobbling, double depth1, double depth2, Vec* wobble, int count) noexcept
        {
            auto r = ramp; // a local copy stays in registers
            const int ready = countWithoutDraw (r, (wobbling & 1) + ((wobbling >> 1) & 1), count);
            switch (wobbling)
            {
                case 1:  advanceRampBy<1> (r, depth1, depth2, wobble, ready); break;
                case 2:  advanceRampBy<2> (r, depth1, depth2, wobble, ready); break;
                default: advanceRampBy<3> (r, depth1, depth2, wobble, ready); break;
            }
            ramp = r;
            return ready;
        }
    }
