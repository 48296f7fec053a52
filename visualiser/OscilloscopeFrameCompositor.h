#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ZibAudio::Oscilloscope
{
    // The still layers of a display refresh, made once per size and art: base (RGB) is what
    // shows wherever the trace is clear (the underlay with the gloss over it); underlay and
    // gloss are the same layers apart as premultiplied ARGB of the base's size, the gloss
    // transparent where there is none (or invalid when there is no gloss at all).
    struct FrameLayers
    {
        const juce::Image& base;
        const juce::Image& underlay;
        const juce::Image& gloss;
    };

    // Writes into out (RGB, the base's size, equal to the base outside the trace) the trace image
    // (ARGB) laid at traceOrigin between underlay and gloss, rotated by split columns: the
    // trace's column split lands on its left edge and the columns before it follow on the right.
    // The pixels equal those of drawing the underlay, the trace's pieces and the gloss one over
    // another with juce::Graphics onto an RGB image (the same integer blend, four pixels at a time).
    void composeFrame (juce::Image& out, const FrameLayers& layers, const juce::Image& trace,
                       juce::Point<int> traceOrigin, int split);

    // Resamples the columns [fromX, toX) of dest from the whole of source stretched over dest
    // (both ARGB), bilinear with 8-bit weights at pixel centres as juce::Graphics::drawImage does
    // at its default quality onto a clear image. False (nothing written) for other formats.
    bool scaleColumns (const juce::Image& source, juce::Image& dest, int fromX, int toX);
}
