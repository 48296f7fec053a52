/*
 * Draws one lane of the sweep into the shared image. render walks the lane's valid read regions
 * and passes each finite sample to processSample, then pads the block with resetValue up to n
 * samples. processSample gathers every sample into the column extremes (raw values, and a smoothed
 * level) and draws only when the phase reaches a new pixel column or wraps. In line mode it
 * strokes between the extremes; in absMode it fills a bar that follows the level in decibels.
 * lanePhase and lastX carry the last drawn position from call to call.
 */
#include "OscilloscopeChannel.h"

#include "OscilloscopeHelpers.h"
#include "OscilloscopeSweep.h"

#include <cmath>

namespace ZibAudio::Oscilloscope
{
    namespace
    {
        // Samples at or beyond this magnitude reset the level smoother; a column whose minimum
        // is at or below minus this is not drawn.
        constexpr float outOfRangeSample = 999.0f;

        // Columns that bridge a small gap to the last drawn one, and how far a floored column
        // may fall back without counting as a wrap.
        constexpr int maxBridgedGap = 9;
        constexpr int maxFallBack = 3;

        // Line ends are kept within this many lane heights of the lane, so that absurd sample
        // values never reach the rasteriser as huge coordinates. Anything this far out is
        // outside the image either way.
        constexpr float maxLaneHeightsOut = 64.0f;
    }

    void Channel::render (juce::Graphics& g, int n, const ReadRegions& regions, float previousPhase,
                          float phaseIncrement, int wrapMode)
    {
        const juce::Colour laneColour (colour.load());

        if (laneColour.getAlpha() == 0)
            return;

        g.setColour (laneColour);
        float p = previousPhase;
        lanePhase = previousPhase;

        const int size = samples.size();
        const float* data = samples.getRawDataPointer();
        int counted = 0;

        const auto feed = [&] (int start, int length)
        {
            // A lane shorter than the regions (storage not yet made) draws nothing of them.
            if (start < 0 || length <= 0 || start + length > size)
                return;

            for (int i = 0; i < length; ++i)
            {
                const float v = data[start + i];

                // Not-a-number (and infinite) samples count towards the block but draw nothing.
                if (std::isfinite (v))
                    processSample (v, p, g, phaseIncrement, wrapMode);
            }
        };

        feed (regions.start1, regions.size1);
        feed (regions.start2, regions.size2);
        // Region sizes count even when feed skipped a region, so only the rest is padded: n 480
        // with regions of 300 and 100 pads 80 samples.
        counted = regions.size1 + regions.size2;

        for (int i = counted; i < n; ++i)
            processSample (resetValue, p, g, phaseIncrement, wrapMode);
    }

    void Channel::processSample (float v, float& p, juce::Graphics& g, float phaseIncrement, int wrapMode)
    {
        // Instant rise, linear fall of the level.
        const float a = std::abs (v);
        float s = 0.0f;

        // A louder sample sets the level at once; a magnitude of outOfRangeSample or more sets it
        // to 0 instead.
        if (a > level.getCurrentValue())
        {
            s = a >= outOfRangeSample ? 0.0f : a;
            level.setCurrentAndTargetValue (s);
        }
        else if (a == level.getTargetValue())
        {
            // Same target as before: the fall continues one step.
            s = level.getNextValue();
        }
        else if (windowSamples < 1)
        {
            // Without a window the level follows the sample straight away.
            level.setCurrentAndTargetValue (a);
            s = a;
        }
        else
        {
            // A new, lower target: the level falls towards it from where it is.
            level.setTargetValue (a);
            s = level.getNextValue();
        }

        const auto rect = imageRect.toFloat();
        const float X = rect.getX(), Y = rect.getY(), W = rect.getWidth(), H = rect.getHeight();
        const int xPrev = (int) std::floor (lanePhase * W + X);
        const int xNow = (int) std::floor (p * W + X);

        rawMin = juce::jmin (rawMin, v);
        // Taking rawMin into the maximum keeps rawMax at or above rawMin.
        rawMax = juce::jmax (rawMax, v, rawMin);
        levelMin = juce::jmin (levelMin, s);
        levelMax = juce::jmax (levelMax, s, levelMin);

        const int fallBack = xPrev - xNow;

        // A fallBack of 0 to 2 means the sample is still in the last drawn column or just behind
        // it, so it only accumulates. A forward move or a fall of 3 or more (a wrap) draws. With W
        // 400, X 0 and lanePhase 0.5, p 0.5025 gives xNow 201 and fallBack -1, so it draws; a wrap
        // to p 0.01 gives xNow 4 and fallBack 196.
        if (! (fallBack >= 0 && fallBack < maxFallBack))
        {
            const int gap = xPrev - lastX;
            // lastX 195 with xPrev 200 gives a gap of 5, so the stroke starts at 195; any other
            // gap starts at xPrev.
            const int start = (gap >= 1 && gap <= maxBridgedGap) ? lastX : xPrev;
            lastX = xNow;
            const float thickness = lineThickness.load();

            if (! absMode.load())
            {
                if (rawMin > -outOfRangeSample)
                {
                    const auto toY = [Y, H] (float sample)
                    {
                        return juce::jlimit (Y - maxLaneHeightsOut * H, Y + (maxLaneHeightsOut + 1.0f) * H,
                                             Helpers::sampleToY (sample, Y, H));
                    };

                    const float yLow = toY (rawMin), yHigh = toY (rawMax);
                    // The stroke runs low to high when the column's maximum rose above the last
                    // drawn sample, else high to low.
                    const bool rising = rawMax > lastRaw;
                    const float yA = rising ? yLow : yHigh;
                    const float yB = rising ? yHigh : yLow;

                    if (xNow > start)
                    {
                        g.drawLine ((float) start, yA, (float) xNow, yB, thickness);
                    }
                    else
                    {
                        // On a wrap the stroke splits at the right edge, with yEdge 1 - start/W of
                        // the way from yA to yB: W 400 and start 300 give a quarter.
                        const float yEdge = yA + (yB - yA) * (1.0f - (float) start / W);
                        g.drawLine ((float) start, yA, W, yEdge, thickness);
                        g.drawLine (0.0f, yEdge, (float) xNow, yB, thickness);
                    }
                }
            }
            else
            {
                // A levelMax of 0.5 gives about -6 dB; 0 or less gives -100 dB before the clamp.
                float dB = levelMax > 0.0f ? juce::jmax (-100.0f, 20.0f * std::log10 (levelMax)) : -100.0f;
                dB = juce::jlimit (dbFloor, dbCeiling, dB);

                float fill = 0.0f;

                if (levelMapping != nullptr)
                {
                    fill = levelMapping (dbFloor, dbCeiling, dB);
                }
                else
                {
                    fill = dbCeiling > dbFloor ? (dB - dbFloor) / (dbCeiling - dbFloor) : 0.0f;
                    fill = juce::jlimit (0.0f, 1.0f, fill);

                    if (curveExponent != 1.0f)
                    {
                        if (bipolarCurve)
                        {
                            // The curve is mirrored about the middle: exponent 2 maps 0.75 to
                            // 0.625 and 0.25 to 0.375.
                            const float u = 2.0f * fill - 1.0f;
                            const float bent = std::pow (std::abs (u), curveExponent);
                            fill = ((u < 0.0f ? -bent : bent) + 1.0f) / 2.0f;
                        }
                        else
                        {
                            fill = std::pow (fill, curveExponent);
                        }
                    }
                }

                // A non-finite mapping result gives an empty bar.
                fill = std::isfinite (fill) ? juce::jlimit (0.0f, 1.0f, fill) : 0.0f;
                // The bar grows up from the lane's bottom edge.
                const float top = Y + (1.0f - fill) * H;
                const float height = fill * H;

                if (xNow > start)
                {
                    g.fillRect (juce::Rectangle<float> ((float) start, top, (float) (xNow - start), height));
                }
                else
                {
                    g.fillRect (juce::Rectangle<float> ((float) start, top, X + W - (float) start, height));
                    g.fillRect (juce::Rectangle<float> (X, top, (float) xNow - X, height));
                }
            }

            // The next column starts from this sample, so adjacent strokes join.
            rawMin = rawMax = lastRaw = v;
            levelMin = levelMax = s;
            lanePhase = p;
        }

        // The phase advances after every sample, drawn or not.
        p = advanceSweepPhase (p, phaseIncrement, wrapMode);
    }
}
