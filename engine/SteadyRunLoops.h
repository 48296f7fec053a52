// The steady run's loops. This file is included twice by SteadyRun.cpp, inside the namespaces
// of the two builds of the run: the baseline build (SSE2) and one for processors with AVX2, where
// `wide` is true: its first pass does two samples at a time (SteadyRunPairs.h) and in its second
// the filters of both sides of both heads take one 256-bit register. Both builds do the same IEEE
// operations in the same order for every value, so their output is the same to the bit. No
// include guard: it holds no declarations of its own outside those namespaces. It follows
// SteadyRunRamp.h (which opens with the names all three files use) and SteadyRunPairs.h.

    namespace
    {
        // The chunk's columns: the inputs and the outputs from the chunk's first sample on.
        struct Columns
        {
            const double* inL;
            const double* inR;
            TapeMix::Outputs out;
        };

        inline Columns columnsFrom (const double* const* inputs, double* const* outputs, int start) noexcept
        {
            return { inputs[0] + start, inputs[1] + start,
                     { outputs[0] + start, outputs[1] + start, outputs[2] + start, outputs[3] + start, outputs[4] + start,
                       outputs[5] + start } };
        }

        // A sample that ends the run early is rare. Told so, the baseline build lays out its
        // one-sample code, its hot path, for the samples that go on; the AVX2 build, whose hot path
        // is the two-sample code, runs faster left to its own layout.
        [[gnu::always_inline]] inline bool endsRun (bool ends) noexcept
        {
            if constexpr (wide)
                return ends;
            else
                return __builtin_expect (ends, 0);
        }

        //==============================================================================================
        // The first pass, one sample: where the heads read, with which gains, and the visual outputs

        // What the first pass keeps for the whole chunk.
        inline FirstPassValues firstPassValues (const Settings& k) noexcept
        {
            // Read position before the speed factor: loop - pos for a backwards head, pos for a
            // forwards one, as offset + sign * pos (both exact).
            const Vec loops = both (k.loop);
            const Vec reversing = _mm_cmpneq_pd (k.reverseLatch, both (0.0));
            const double divisor = 1.0 - (1.0 - k.edge);
            return { k.loop, std::fabs (k.loop), loops, both (k.edge), both (1.0 - k.edge), both (divisor), k.edge == 0.0,
                     divisor == 0.0, _mm_and_pd (reversing, loops), select (reversing, both (-1.0), both (1.0)),
                     _mm_cmpeq_pd (k.speed, both (0.5)), _mm_cmple_pd (k.speed, both (0.0)), { k.tape, silence } };
        }

        // The write head moved on by one sample. A wrap that latches a freeze, or a position of 1
        // (the latch trigger), ends the run: false, before anything has changed.
        // (The run starts with the counter above -1 and a wrap leaves it above -1, so counter + 1
        // is either 0 or at least 2^-53: the flush would leave it as it is and is not in the
        // chain from one sample to the next.)
        [[gnu::always_inline]] inline bool moveWriteHead (const Settings& k, const FirstPassValues& v, double writeCounter, double& counter,
                                                          int32_t& pos) noexcept
        {
            counter = writeCounter + 1.0;
            if (counter >= v.loop)
            {
                if (! k.wrapKeepsLatch)
                    return false;
                const int32_t wraps = DspNumerics::truncToInt32 (counter / v.loop);
                counter = counter - static_cast<double> (wraps) * v.loop;
            }
            pos = DspNumerics::truncToInt32 (counter);
            return pos != 1;
        }

        // Read positions, reduced into the loop. Positions from 0 up to twice the loop are reduced
        // here (those below the loop are already in it); any other ends the run: false.
        template <bool bothEnabled>
        [[gnu::always_inline]] inline bool readPositions (const Settings& k, const FirstPassValues& v, Vec positions, Vec& r) noexcept
        {
            const Vec x = _mm_mul_pd (_mm_add_pd (v.offset, _mm_mul_pd (v.direction, positions)), k.speed);
            const Vec plain = _mm_and_pd (_mm_cmpge_pd (x, both (0.0)), _mm_cmplt_pd (x, both (2.0 * v.absLoop)));
            const int heads = bothEnabled ? 3 : k.enabledBits;
            if ((_mm_movemask_pd (plain) & heads) != heads)
                return false;
            r = _mm_sub_pd (x, _mm_and_pd (_mm_cmple_pd (both (v.absLoop), x), both (v.absLoop)));
            return true;
        }

        // The wobble. The read positions stay within [0, 2 * loop) (the depth is at most 0.5, the
        // ramp within [-1, 1] and the loop below 2^30): they are finite, and their floor is their
        // truncation.
        template <bool wobbles>
        [[gnu::always_inline]] inline void applyWobble (const Vec* wobble, int j, Vec r, Vec& audioPos, Vec& visualPos) noexcept
        {
            audioPos = r;
            visualPos = r;
            if constexpr (wobbles)
            {
                const Vec w = wobble[j];
                audioPos = _mm_mul_pd (r, _mm_sub_pd (both (1.0), w));
                visualPos = _mm_mul_pd (r, _mm_sub_pd (both (1.0), _mm_mul_pd (both (17.0), w)));
            }
        }

        // The frames the second pass writes and reads (without interpolation), asked for ahead.
        [[gnu::always_inline]] inline void findFrames (const FirstPassValues& v, Reads& reads, int j, int32_t pos, Vec audioPos) noexcept
        {
            reads.writeAt[j] = v.frames.write (pos);
            const __m128i index = _mm_cvttpd_epi32 (audioPos);
            reads.head1[j] = v.frames.read (_mm_cvtsi128_si32 (index));
            reads.head2[j] = v.frames.read (_mm_cvtsi128_si32 (_mm_shuffle_epi32 (index, 1)));
            prefetch (reads.writeAt[j]);
            prefetch (reads.head1[j]);
            prefetch (reads.head2[j]);
        }

        // The window gains. Whether a head is in a window follows from its read position alone;
        // the window phase (below 4, so always finite) is worked out only inside a window, and
        // each window's division only when a head is in it: the divider is what the samples wait for.
        [[gnu::always_inline]] inline Vec windowGain (const FirstPassValues& v, const WindowBounds& windows, Vec r) noexcept
        {
            Vec g = both (1.0);
            const Vec opening = _mm_cmplt_pd (r, windows.openingBelow);
            const Vec closing = _mm_cmpge_pd (r, windows.closingFrom);
            Vec ph = both (0.0);
            if (_mm_movemask_pd (_mm_or_pd (opening, closing)) != 0)
            {
                ph = _mm_div_pd (r, v.loops);
                ph = select (v.halfSpeed, _mm_mul_pd (ph, both (2.0)), ph);
                ph = _mm_andnot_pd (v.stopped, ph);
            }
            if (_mm_movemask_pd (opening) != 0)
            {
                const Vec q = v.edgeIsZero ? both (0.0) : _mm_div_pd (ph, v.edges);
                g = select (opening, _mm_and_pd (isFinite (q), q), g);
            }
            if (_mm_movemask_pd (closing) != 0)
            {
                const Vec q2 = v.closingDivisorIsZero ? both (0.0) : _mm_div_pd (_mm_sub_pd (ph, v.closingEdges), v.closingDivisor);
                g = select (closing, select (isFinite (q2), _mm_sub_pd (both (1.0), q2), both (1.0)), g);
            }
            return g;
        }

        // The distance gains of backwards heads (finite, as the distance is at most 9000).
        [[gnu::always_inline]] inline Vec distanceGain (const Settings& k, Vec positions, Vec audioPos) noexcept
        {
            Vec h = _mm_mul_pd (_mm_min_pd (both (9000.0), absolute (_mm_sub_pd (positions, audioPos))), both (0.00011111111111111));
            h = _mm_andnot_pd (_mm_cmpeq_pd (positions, audioPos), h);
            return select (k.reversed, h, both (1.0));
        }

        // The visual outputs; a disabled head's visual position is 0. (The visual position is
        // within 8 loops either side of 0, so q is finite.)
        template <bool bothEnabled>
        [[gnu::always_inline]] inline void visualOutputs (const Settings& k, const FirstPassValues& v, double* visual1, double* visual2,
                                                          Vec visualPos) noexcept
        {
            if constexpr (! bothEnabled)
                visualPos = _mm_and_pd (k.enabled, visualPos);
            const Vec q = _mm_div_pd (visualPos, v.loops);
            const Vec visual = _mm_sub_pd (_mm_mul_pd (both (2.0), q), both (1.0));
            _mm_store_sd (visual1, visual);
            _mm_storeh_pd (visual2, visual);
        }

        // Sample j of the chunk, with the chunk's visual outputs; false, having changed nothing,
        // when it is not steady.
        template <bool wobbles, bool bothEnabled>
        [[gnu::always_inline]] inline bool firstPassSample (const Settings& k, const WindowBounds& windows, const FirstPassValues& v,
                                                            double& writeCounter, const Vec* wobble, Reads& reads, double* visual1,
                                                            double* visual2, int j) noexcept
        {
            double counter;
            int32_t pos;
            if (endsRun (! moveWriteHead (k, v, writeCounter, counter, pos)))
                return false;
            const Vec positions = both (static_cast<double> (pos));
            Vec r;
            if (endsRun (! readPositions<bothEnabled> (k, v, positions, r)))
                return false;

            writeCounter = counter;
            Vec audioPos, visualPos;
            applyWobble<wobbles> (wobble, j, r, audioPos, visualPos);
            findFrames (v, reads, j, pos, audioPos);
            reads.windowGain[j] = windowGain (v, windows, r);
            reads.distanceGain[j] = distanceGain (k, positions, audioPos);
            visualOutputs<bothEnabled> (k, v, visual1 + j, visual2 + j, visualPos);
            return true;
        }

        // The first pass over up to `count` samples: follows the write head and works out, for
        // each sample, where the heads read and with which window and distance gains, and the
        // visual outputs; none of this touches the tape. Returns the number of samples done.
        template <bool wobbles, bool bothEnabled>
        [[gnu::always_inline]] inline int firstPass (const Settings& k, const WindowBounds& windows, const FirstPassValues& v,
                                                     double& writeCounter, const Vec* wobble, Reads& reads, const Columns& c,
                                                     int count) noexcept
        {
            [[maybe_unused]] const SamplePairs<wide> pairs (k, windows, v);
            double* const visual1 = c.out.visual1;
            double* const visual2 = c.out.visual2;
            double counter = writeCounter;
            int done = 0;
            for (; done < count; ++done)
            {
                if constexpr (wide)
                {
                    // Two samples at a time while they are ordinary (most are); any other goes one by one.
                    while (done + 2 <= count
                           && pairs.template run<wobbles, bothEnabled> (counter, done, wobble, reads, visual1, visual2))
                        done += 2;
                    if (done >= count)
                        break;
                }
                if (endsRun (! firstPassSample<wobbles, bothEnabled> (k, windows, v, counter, wobble, reads, visual1, visual2, done)))
                    break;
            }
            writeCounter = counter;
            return done;
        }

        //==============================================================================================
        // The second pass: the tape, the filters and the audio outputs, in sample order

        // Shine. With both heads enabled, flush (y) is y itself unless |y| is below the threshold:
        // tested on the side and branched on (the branch is predicted), the next sample's filter
        // does not wait for the comparison. A disabled head keeps its filters and gives silence.
        template <bool bothEnabled>
        [[gnu::always_inline]] inline void shine (const Settings& k, Vec& filterL, Vec& filterR, Vec& yL, Vec& yR) noexcept
        {
            if constexpr (bothEnabled)
            {
                filterL = yL;
                filterR = yR;
                const Vec tiny = _mm_or_pd (_mm_cmplt_pd (absolute (yL), both (DspNumerics::flushThreshold)),
                                            _mm_cmplt_pd (absolute (yR), both (DspNumerics::flushThreshold)));
                if (_mm_movemask_pd (tiny) != 0)
                {
                    filterL = TapePair::flush (yL);
                    filterR = TapePair::flush (yR);
                }
            }
            else
            {
                filterL = select (k.enabled, TapePair::flush (yL), filterL);
                filterR = select (k.enabled, TapePair::flush (yR), filterR);
                yL = _mm_and_pd (k.enabled, yL);
                yR = _mm_and_pd (k.enabled, yR);
            }
        }

        template <bool bothEnabled>
        [[gnu::always_inline]] inline void secondPass (const Settings& k, const Reads& reads, State& state, const Columns& c, int done) noexcept
        {
            const Vec feedback = both (k.feedback);
            const Vec dry = both (k.dry), wet = both (k.wet);
            Vec filterL = state.filterL, filterR = state.filterR;

            for (int j = 0; j < done; ++j)
            {
                const Vec input = lanes (c.inL[j], c.inR[j]);
                Vec frame1, frame2;
                reads.recordAndRead (j, input, feedback, frame1, frame2);
                const Vec g = reads.windowGain[j];
                const Vec h = reads.distanceGain[j];
                const Vec sL = _mm_unpacklo_pd (frame1, frame2);
                const Vec sR = _mm_unpackhi_pd (frame1, frame2);
                Vec yL = _mm_add_pd (_mm_mul_pd (_mm_sub_pd (_mm_mul_pd (_mm_mul_pd (sL, g), h), filterL), k.coefL), filterL);
                Vec yR = _mm_add_pd (_mm_mul_pd (_mm_sub_pd (_mm_mul_pd (_mm_mul_pd (sR, g), h), filterR), k.coefR), filterR);
                shine<bothEnabled> (k, filterL, filterR, yL, yR);
                TapeMix::mixPair (c.out, j, input, dry, wet, yL, yR, k.gains, k.pans);
            }

            state.filterL = filterL;
            state.filterR = filterR;
        }

        // The same loop with the left and right filters of both heads in one register (lanes:
        // left tape 1, left tape 2, right tape 1, right tape 2), every lane doing the operations
        // of the loop above; for the AVX2 build with both heads enabled (a template, so that only
        // that build makes it).
        template <bool isWide>
        [[gnu::always_inline]] inline void secondPassWide (const Settings& k, const Reads& reads, State& state, const Columns& c,
                                                           int done) noexcept
        {
            static_assert (isWide);
            using Wide = __m256d;
            const Vec feedback = both (k.feedback);
            const Vec dry = both (k.dry), wet = both (k.wet);
            const Wide coef = _mm256_set_m128d (k.coefR, k.coefL);
            const Wide gains = _mm256_set_m128d (k.gains, k.gains);
            const Wide outer = _mm256_set_m128d (k.pans.rightOuter, k.pans.leftOuter);
            const Wide inner = _mm256_set_m128d (k.pans.rightInner, k.pans.leftInner);
            const Wide thirds = _mm256_set1_pd (0.33333333333333);
            const Wide signBit = _mm256_set1_pd (-0.0);
            const Wide threshold = _mm256_set1_pd (DspNumerics::flushThreshold);
            Wide filter = _mm256_set_m128d (state.filterR, state.filterL);

            for (int j = 0; j < done; ++j)
            {
                const Vec input = lanes (c.inL[j], c.inR[j]);
                Vec frame1, frame2;
                reads.recordAndRead (j, input, feedback, frame1, frame2);
                const Wide s = _mm256_set_m128d (_mm_unpackhi_pd (frame1, frame2), _mm_unpacklo_pd (frame1, frame2));
                const Wide g = _mm256_broadcast_pd (&reads.windowGain[j]);
                const Wide h = _mm256_broadcast_pd (&reads.distanceGain[j]);

                // Shine (the flush tested on the side, as above)
                const Wide y = _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (_mm256_mul_pd (_mm256_mul_pd (s, g), h), filter), coef), filter);
                filter = y;
                const Wide tiny = _mm256_cmp_pd (_mm256_andnot_pd (signBit, y), threshold, _CMP_LT_OS);
                if (_mm256_movemask_pd (tiny) != 0)
                    filter = _mm256_andnot_pd (tiny, y);

                // Outputs
                const Wide gained = _mm256_mul_pd (y, gains);
                const Wide panned = _mm256_mul_pd (_mm256_mul_pd (_mm256_mul_pd (outer, gained), inner), thirds);
                const Vec left = _mm256_castpd256_pd128 (panned);
                const Vec right = _mm256_extractf128_pd (panned, 1);
                const Vec wetSum = _mm_add_pd (_mm_unpacklo_pd (left, right), _mm_unpackhi_pd (left, right));
                const Vec out = _mm_add_pd (_mm_mul_pd (input, dry), _mm_mul_pd (wet, wetSum));
                _mm_store_sd (c.out.left + j, out);
                _mm_storeh_pd (c.out.right + j, out);

                const Vec audio = _mm_add_pd (_mm256_castpd256_pd128 (gained), _mm256_extractf128_pd (gained, 1));
                _mm_store_sd (c.out.audio1 + j, audio);
                _mm_storeh_pd (c.out.audio2 + j, audio);
            }

            state.filterL = _mm256_castpd256_pd128 (filter);
            state.filterR = _mm256_extractf128_pd (filter, 1);
        }

        //==============================================================================================
        // A chunk of samples

        // Samples start .. start + count - 1 with the wobble amounts given (none when `wobbles` is
        // false). Returns the number of samples done: it stops, before changing anything, at a
        // sample that is not steady. `bothEnabled` leaves out the masks of a disabled head.
        //
        // It works in two passes, the first without touching the tape, the second writing and
        // reading it in sample order. Split this way, the second pass knows its read addresses
        // early and the processor overlaps the samples much better.
        template <bool wobbles, bool bothEnabled>
        int runChunk (const Settings& k, const WindowBounds& windows, State& state, const Vec* wobble, const double* const* inputs,
                      double* const* outputs, int start, int count) noexcept
        {
            Reads reads;
            const FirstPassValues values = firstPassValues (k);
            const Columns c = columnsFrom (inputs, outputs, start);
            const int done = firstPass<wobbles, bothEnabled> (k, windows, values, state.writeCounter, wobble, reads, c, count);
            if constexpr (wide && bothEnabled)
                secondPassWide<wide> (k, reads, state, c, done);
            else
                secondPass<bothEnabled> (k, reads, state, c, done);
            return done;
        }

        template <bool wobbles>
        int runChunk (const Settings& k, const WindowBounds& windows, State& state, const Vec* wobble, const double* const* inputs,
                      double* const* outputs, int start, int count) noexcept
        {
            return k.enabledBits == 3 ? runChunk<wobbles, true> (k, windows, state, wobble, inputs, outputs, start, count)
                                      : runChunk<wobbles, false> (k, windows, state, wobble, inputs, outputs, start, count);
        }

        int runSteady (const Settings& k, const WindowBounds& windows, State& state, const double* const* inputs, double* const* outputs,
                       int start, int end) noexcept
        {
            // The ramp depends on nothing but itself, so its wobble amounts are worked out a chunk
            // ahead; should the chunk end early, the ramp is moved on again by the samples done.
            const int wobbling = _mm_movemask_pd (_mm_cmpneq_pd (k.depth, both (0.0))) & k.enabledBits;
            const double depth1 = lane0 (k.depth), depth2 = lane1 (k.depth);
            alignas (16) Vec wobble[chunkLength];

            int i = start;
            while (i < end)
            {
                const int want = std::min (chunkLength, end - i);
                int done;
                if (wobbling != 0)
                {
                    const DspRegisters::Ramp rampAtChunk = state.ramp;
                    const int ready = advanceRamp (state.ramp, wobbling, depth1, depth2, wobble, want);
                    if (ready == 0)
                        break; // the next sample draws a new target: the caller does it
                    done = runChunk<true> (k, windows, state, wobble, inputs, outputs, i, ready);
                    if (done < ready)
                    {
                        state.ramp = rampAtChunk;
                        advanceRamp (state.ramp, wobbling, depth1, depth2, wobble, done);
                        return i + done;
                    }
                }
                else
                {
                    done = runChunk<false> (k, windows, state, wobble, inputs, outputs, i, want);
                    if (done < want)
                        return i + done;
                }
                i += done;
            }
            return i;
        }
    }
