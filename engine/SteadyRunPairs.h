// The steady run's first pass two samples at a time, for the AVX2 build: one 256-bit register
// holds tape 1 and tape 2 of one sample, then of the next, and every lane does the operations of
// the first pass's one-sample code for its head and sample. It opens with what the passes of both
// builds share: what the first pass leaves for the second, what it keeps for a chunk and the
// frames at the heads. Like
// SteadyRunLoops.h, included by SteadyRun.cpp in the namespaces of both builds (no include guard).

    namespace
    {
        // What the first pass works out for the second, per sample of a chunk.
        struct Reads
        {
            double* writeAt[chunkLength];   // the frame the write head writes, or null
            const double* head1[chunkLength];
            const double* head2[chunkLength];
            alignas (16) Vec windowGain[chunkLength];
            alignas (16) Vec distanceGain[chunkLength];

            // The second pass's start of sample j: the input recorded onto the tape over what
            // the feedback keeps of the frame there, then the two heads' frames read.
            inline void recordAndRead (int j, Vec input, Vec feedback, Vec& frame1, Vec& frame2) const noexcept
            {
                if (double* frame = writeAt[j])
                    _mm_storeu_pd (frame, _mm_add_pd (_mm_mul_pd (_mm_loadu_pd (frame), feedback), input));

                frame1 = _mm_loadu_pd (head1[j]);
                frame2 = _mm_loadu_pd (head2[j]);
            }
        };

        // The tape's frames as the first pass finds them: where a head reads at frame index f,
        // silence off the tape (a disabled head's position may be anything: the unsigned compare
        // also turns away negatives), and where the write head writes at pos, null off the tape.
        struct TapeFrames
        {
            DspRegisters::Tape tape;
            const double* silence;

            inline const double* read (int32_t f) const noexcept
            {
                return static_cast<uint64_t> (static_cast<int64_t> (f)) < static_cast<uint64_t> (tape.frames)
                           ? tape.data + static_cast<int64_t> (f) * tape.channels
                           : silence;
            }

            inline double* write (int32_t pos) const noexcept
            {
                return pos >= 0 && static_cast<int64_t> (pos) < tape.frames ? tape.data + static_cast<int64_t> (pos) * tape.channels : nullptr;
            }
        };

        // What the first pass keeps for the whole chunk, as the one-sample code works it out.
        struct FirstPassValues
        {
            double loop, absLoop;
            Vec loops, edges, closingEdges, closingDivisor;
            bool edgeIsZero, closingDivisorIsZero;
            Vec offset, direction, halfSpeed, stopped;
            TapeFrames frames;
        };

        template <bool isWide, typename Unused = void>
        struct SamplePairs
        {
            SamplePairs (const Settings&, const WindowBounds&, const FirstPassValues&) noexcept {}

            // (the baseline build does every sample one by one)
            template <bool wobbles, bool bothEnabled>
            bool run (double&, int, const Vec*, Reads&, double*, double*) const noexcept { return false; }
        };

        template <typename Unused>
        struct SamplePairs<true, Unused>
        {
            using Wide = __m256d;
            static Wide twice (Vec v) noexcept { return _mm256_set_m128d (v, v); }
            static Wide all (double x) noexcept { return _mm256_set1_pd (x); }
            static Wide pick (Wide mask, Wide a, Wide b) noexcept { return _mm256_blendv_pd (b, a, mask); }
            static Wide magnitude (Wide x) noexcept { return _mm256_andnot_pd (all (-0.0), x); }
            static Wide finite (Wide x) noexcept { return _mm256_cmp_pd (magnitude (x), all (DspNumerics::finiteLimit), _CMP_LT_OS); }

            double loop;
            bool edgeIsZero, closingDivisorIsZero;
            TapeFrames frames;
            Wide loops, edges, closingEdges, closingDivisor, offset, direction, speed, halfSpeed, stopped;
            Wide twiceAbsLoop, absLoop, openingBelow, closingFrom, reversed, enabled;
            int enabledBits;

            SamplePairs (const Settings& k, const WindowBounds& w, const FirstPassValues& values) noexcept
                : loop (values.loop), edgeIsZero (values.edgeIsZero), closingDivisorIsZero (values.closingDivisorIsZero),
                  frames (values.frames), loops (twice (values.loops)), edges (twice (values.edges)), closingEdges (twice (values.closingEdges)),
                  closingDivisor (twice (values.closingDivisor)), offset (twice (values.offset)), direction (twice (values.direction)),
                  speed (twice (k.speed)), halfSpeed (twice (values.halfSpeed)), stopped (twice (values.stopped)),
                  twiceAbsLoop (all (2.0 * values.absLoop)), absLoop (all (values.absLoop)), openingBelow (twice (w.openingBelow)),
                  closingFrom (twice (w.closingFrom)), reversed (twice (k.reversed)), enabled (twice (k.enabled)),
                  enabledBits (k.enabledBits | (k.enabledBits << 2))
            {
            }

            // Samples j and j + 1 when neither wraps the write head, latches a trigger or reads
            // outside the plain reduction; returns false, changing nothing, for any other pair.
            template <bool wobbles, bool bothEnabled>
            inline bool run (double& writeCounter, int j, const Vec* wobble, Reads& reads, double* outViz1, double* outViz2) const noexcept
            {
                const double counter0 = writeCounter + 1.0;
                const double counter1 = counter0 + 1.0;
                if (counter1 >= loop)
                    return false;
                const int32_t pos0 = DspNumerics::truncToInt32 (counter0);
                const int32_t pos1 = DspNumerics::truncToInt32 (counter1);
                if (pos0 == 1 || pos1 == 1)
                    return false;

                const double position0 = static_cast<double> (pos0), position1 = static_cast<double> (pos1);
                const Wide positions = _mm256_set_pd (position1, position1, position0, position0);
                const Wide x = _mm256_mul_pd (_mm256_add_pd (offset, _mm256_mul_pd (direction, positions)), speed);
                const Wide plain = _mm256_and_pd (_mm256_cmp_pd (x, all (0.0), _CMP_GE_OS), _mm256_cmp_pd (x, twiceAbsLoop, _CMP_LT_OS));
                if constexpr (bothEnabled)
                {
                    if (_mm256_movemask_pd (plain) != 15)
                        return false;
                }
                else
                {
                    if ((_mm256_movemask_pd (plain) & enabledBits) != enabledBits)
                        return false;
                }
                const Wide r = _mm256_sub_pd (x, _mm256_and_pd (_mm256_cmp_pd (absLoop, x, _CMP_LE_OS), absLoop));

                writeCounter = counter1;
                reads.writeAt[j] = frames.write (pos0);
                reads.writeAt[j + 1] = frames.write (pos1);

                Wide audioPos = r, visualPos = r;
                if constexpr (wobbles)
                {
                    const Wide w = _mm256_loadu_pd (reinterpret_cast<const double*> (wobble + j));
                    audioPos = _mm256_mul_pd (r, _mm256_sub_pd (all (1.0), w));
                    visualPos = _mm256_mul_pd (r, _mm256_sub_pd (all (1.0), _mm256_mul_pd (all (17.0), w)));
                }

                {
                    const __m128i index = _mm256_cvttpd_epi32 (audioPos);
                    reads.head1[j] = frames.read (_mm_cvtsi128_si32 (index));
                    reads.head2[j] = frames.read (_mm_extract_epi32 (index, 1));
                    reads.head1[j + 1] = frames.read (_mm_extract_epi32 (index, 2));
                    reads.head2[j + 1] = frames.read (_mm_extract_epi32 (index, 3));
                }
                prefetch (reads.writeAt[j + 1]);
                prefetch (reads.head1[j + 1]);
                prefetch (reads.head2[j + 1]);

                Wide g = all (1.0);
                {
                    const Wide opening = _mm256_cmp_pd (r, openingBelow, _CMP_LT_OS);
                    const Wide closing = _mm256_cmp_pd (r, closingFrom, _CMP_GE_OS);
                    Wide ph = all (0.0);
                    if (_mm256_movemask_pd (_mm256_or_pd (opening, closing)) != 0)
                    {
                        ph = _mm256_div_pd (r, loops);
                        ph = pick (halfSpeed, _mm256_mul_pd (ph, all (2.0)), ph);
                        ph = _mm256_andnot_pd (stopped, ph);
                    }
                    if (_mm256_movemask_pd (opening) != 0)
                    {
                        const Wide q = edgeIsZero ? all (0.0) : _mm256_div_pd (ph, edges);
                        g = pick (opening, _mm256_and_pd (finite (q), q), g);
                    }
                    if (_mm256_movemask_pd (closing) != 0)
                    {
                        const Wide q2 = closingDivisorIsZero ? all (0.0) : _mm256_div_pd (_mm256_sub_pd (ph, closingEdges), closingDivisor);
                        g = pick (closing, pick (finite (q2), _mm256_sub_pd (all (1.0), q2), all (1.0)), g);
                    }
                }
                _mm256_storeu_pd (reinterpret_cast<double*> (reads.windowGain + j), g);

                Wide h = _mm256_mul_pd (_mm256_min_pd (all (9000.0), magnitude (_mm256_sub_pd (positions, audioPos))), all (0.00011111111111111));
                h = _mm256_andnot_pd (_mm256_cmp_pd (positions, audioPos, _CMP_EQ_OQ), h);
                _mm256_storeu_pd (reinterpret_cast<double*> (reads.distanceGain + j), pick (reversed, h, all (1.0)));

                if constexpr (! bothEnabled)
                    visualPos = _mm256_and_pd (enabled, visualPos);
                const Wide q = _mm256_div_pd (visualPos, loops);
                const Wide visual = _mm256_permute4x64_pd (_mm256_sub_pd (_mm256_mul_pd (all (2.0), q), all (1.0)), 0xd8);
                _mm_storeu_pd (outViz1 + j, _mm256_castpd256_pd128 (visual));
                _mm_storeu_pd (outViz2 + j, _mm256_extractf128_pd (visual, 1));
                return true;
            }
        };
    }
