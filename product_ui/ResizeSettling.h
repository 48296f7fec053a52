#pragma once

#include "PagesAhead.h"

#include "widgets/NearestPixelScaling.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace DrellowUI
{

// Whether the panel's size is changing from frame to frame (a corner being dragged, a host
// resizing its window): from a size change until settleMs have passed without another one.
// Then onSettled runs, and the panel makes its art sharp for the size it ended at. While the
// size changes, art made for an earlier size is drawn scaled instead of being made again at
// every step. Message thread only.
class ResizeSettling final : private juce::Timer
{
public:
    explicit ResizeSettling (std::function<void()> settled);
    ~ResizeSettling() override;

    void sizeChanged();
    bool isResizing() const noexcept { return resizing; }

    // Makes `store` ready for scaledQuickly at about this size, ahead of a drag: a new one is
    // written once by a worker meanwhile.
    void prepareStore (juce::Image& store, juce::Image::PixelFormat format, int width, int height) const;

    // scaledQuickly, once the worker is through with the store.
    juce::Image scaled (const juce::Image& source, int width, int height, juce::Image& store,
                        const juce::RectangleList<int>& areas) const;
    juce::Image scaled (const juce::Image& source, int width, int height, juce::Image& store) const
    {
        return scaled (source, width, height, store, juce::RectangleList<int> ({ width, height }));
    }

    static constexpr int settleMs = 120;

private:
    void timerCallback() override;

    std::function<void()> onSettled;
    bool resizing = false;
    juce::SharedResourcePointer<PagesAhead> pagesAhead;

    JUCE_DECLARE_NON_COPYABLE (ResizeSettling)
};

// A component's drawing kept in an image, exactly as the framework's buffering keeps it
// (setBufferedToImage), except that while the panel's size is changing, a drawing made at the
// same pixel scale for another size is drawn scaled to the component's size instead of being
// made again; the first paint after the size has settled makes it sharp.
class ResizeTolerantImage final : public juce::CachedComponentImage
{
public:
    ResizeTolerantImage (juce::Component& owner, const ResizeSettling& settling) noexcept;

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    // Once the size has settled: makes the drawing for the component's size now (at the last
    // paint's pixel scale) when it is not at hand, so that the next paint only copies it.
    void drawAhead();

private:
    void drawSharp (float paintScale);
    void findInk (juce::Rectangle<int> repainted);
    void drawInked (juce::Graphics& g, const juce::Image& drawn, const juce::RectangleList<int>& inked, float paintScale) const;

    juce::Component& owner;
    const ResizeSettling& settling;
    juce::Image image, imageStore, scaledImage, scaledStore;
    juce::RectangleList<int> validArea;

    // The tiles of the drawing that hold a pixel that is not clear (blending a clear pixel leaves
    // the pixel under it as it was): frames and strips are mostly clear inside.
    static constexpr int inkTile = 32;
    std::vector<bool> tileInked;
    juce::RectangleList<int> inked, scaledInked;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (ResizeTolerantImage)
};

} // namespace DrellowUI
