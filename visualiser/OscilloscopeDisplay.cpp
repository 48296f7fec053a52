/*
 * Runs the oscilloscope's on-screen component: it attaches itself to the processor's ChannelInfo
 * when built and detaches when destroyed, triggers a render step on each vblank (optionally
 * thinned by an FPS limiter), and paints by composing ChannelInfo's render image onto a cached
 * base. The base is an underlay (black fill, the parent snapshot, then scaled background art or a
 * plain frame rectangle) with any foreground gloss drawn over it. It is rebuilt only when the
 * underlay generation, the gloss presence or the gloss generation changes. The render image is
 * scaled into a frame cache in which only the columns marked dirty since the last paint are
 * redrawn. Combo boxes write note value, mode and layout into ChannelInfo; resized takes
 * layoutLock before imageLock, matching ChannelInfo's lock order.
 */
#include "OscilloscopeDisplay.h"

#include "OscilloscopeFrameCompositor.h"
#include "OscilloscopeSweep.h"

#include "widgets/NearestPixelScaling.h"

namespace ZibAudio::Oscilloscope
{
    namespace
    {
        // Images narrower than this are taken as missing.
        constexpr int minImageWidth = 3;

        // Share of the height above the second band when the rows are split.
        constexpr double splitRatio = 0.53;
    }

    // The ratio is the share of vblanks to render: a target of 60 measured at 120 calls per second
    // gives 0.5, so onVBlank renders every other frame.
    void Display::FpsLimiter::onMeasured (double callsPerSecond)
    {
        // A zero target or zero measurement leaves the previous ratio in place.
        if (targetFps > 0 && callsPerSecond > 0.0)
            ratio.store ((double) targetFps / callsPerSecond);
    }

    //==============================================================================
    Display::Display (Processor& owner)
        : vblank (this, [this] { onVBlank(); }),
          processor (owner),
          channelInfo (owner.channelInfo)
    {
        // Lanes get the button's current abs state at once; later clicks pass on the new state.
        setAbsWaveform (absButton.getToggleState());
        absButton.onClick = [this] { setAbsWaveform (absButton.getToggleState()); };
        resetButton.onClick = [this] { clearAndReset(); };

        // From here on the capture stores blocks; the destructor detaches, so ChannelInfo never
        // keeps pointing at a destroyed display.
        channelInfo.attachDisplay (*this);
        setOpaque (true);
        fillBoxes();
    }

    Display::~Display()
    {
        channelInfo.detachDisplay();
    }

    void Display::fillBoxes()
    {
        // Item IDs are index + 1 because ComboBox IDs must be non-zero; onChange converts back
        // with the zero-based item index.
        for (int i = 0; i < numSweepNoteValues; ++i)
            noteBox.addItem (juce::String (sweepNoteValues[i].numerator) + "/"
                                 + juce::String (sweepNoteValues[i].denominator) + " note", i + 1);

        // The notification is asynchronous, so it is delivered after onChange is assigned below,
        // and noteIndex gets the initial selection (index 1).
        noteBox.setSelectedId (2, juce::sendNotificationAsync);
        noteBox.onChange = [this]
        {
            clearAndReset();
            noteIndex.store (noteBox.getSelectedItemIndex());
        };

        // Mode names take IDs from 1 and the first is selected asynchronously; with mode already
        // 0, that deferred modeChanged returns early.
        modeBox.addItemList (modeNames, 1);
        modeBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
        modeBox.onChange = [this] { modeChanged(); };

        // Rows and columns come from ChannelInfo; a value outside 1..9 leaves the box with no
        // selection.
        initNumberComboBox (rowsBox, channelInfo.rows, [this] (int r) { layoutChanged (r, channelInfo.columns); });
        initNumberComboBox (columnsBox, channelInfo.columns, [this] (int c) { layoutChanged (channelInfo.rows, c); });
    }

    void Display::initNumberComboBox (juce::ComboBox& box, int value, std::function<void (int)> onChange)
    {
        for (int i = 1; i <= 9; ++i)
            box.addItem (juce::String (i), i);

        // The synchronous notification fires before onChange is assigned below, so setting the
        // initial value never triggers a layout change.
        box.setSelectedId (value, juce::sendNotification);

        // The SafePointer makes a callback that arrives after the box is gone do nothing.
        juce::Component::SafePointer<juce::ComboBox> safeBox (&box);
        box.onChange = [safeBox, onChange = std::move (onChange)]
        {
            if (safeBox != nullptr && onChange != nullptr)
                onChange (safeBox->getSelectedId());
        };
    }

    void Display::clearAndReset()
    {
        channelInfo.clearImage();
        channelInfo.resetLanes();
    }

    void Display::modeChanged()
    {
        const int i = modeBox.getSelectedItemIndex();

        // An index of -1 (nothing selected) only clears the image and lanes and keeps the current
        // mode.
        if (i < 0)
        {
            clearAndReset();
            return;
        }

        // Only the first three items are handled, and re-choosing the current mode keeps the trace
        // intact; index 1 is the only one that sets wrapMode.
        if (i > 2 || i == channelInfo.mode.load())
            return;

        clearAndReset();
        channelInfo.wrapMode.store (i == 1 ? 1 : 0);
        channelInfo.mode.store (i);
        // Re-selecting without a notification keeps the box in step without re-entering this
        // method.
        modeBox.setSelectedItemIndex (i, juce::dontSendNotification);
    }

    void Display::layoutChanged (int newRows, int newColumns)
    {
        // setLayout replaces the lane set, so resized must follow to give each lane its imageRect
        // before the image is cleared.
        channelInfo.setLayout (newRows, newColumns);
        resized();
        clearAndReset();

        if (processor.onLayoutChanged != nullptr)
            processor.onLayoutChanged();
    }

    void Display::setAbsWaveform (bool on)
    {
        for (auto* lane : channelInfo.lanes)
            lane->absMode.store (on);

        clearAndReset();
    }

    void Display::updateAspectRatio()
    {
        // The ratio is width over height of the background art (800 x 400 gives 2.0); missing or
        // too-narrow art gives 0, which leaves the aspect free.
        const double ratio = (backgroundImage.isValid() && backgroundImage.getWidth() >= minImageWidth)
                                 ? (double) backgroundImage.getWidth() / (double) backgroundImage.getHeight()
                                 : 0.0;
        constrainer.setFixedAspectRatio (juce::jmax (0.0, ratio));
    }

    //==============================================================================
    void Display::onVBlank()
    {
        // Storage that was waiting is sized before the render step, so the capture can start on
        // this very frame.
        channelInfo.sizeStorageIfWaiting();

        if (refreshLimiter.targetFps > 0)
        {
            refreshLimiter.count();
            const double ratio = refreshLimiter.ratio.load();

            // A ratio of 1 or more renders every frame. With 0.4 the accumulator runs 0.4, 0.8,
            // 1.2 (render, back to 0.2), 0.6, 1.0 (render, back to 0.0), which renders two frames
            // in five.
            if (ratio > 0.0 && ratio < 1.0)
            {
                refreshLimiter.accumulator += ratio;

                if (refreshLimiter.accumulator < 1.0)
                    return;

                refreshLimiter.accumulator -= 1.0;
            }
        }

        channelInfo.renderStep (frameClock);
        repaint();
    }

    juce::Rectangle<float> Display::getRenderFrame (juce::Rectangle<float> bounds, const juce::BorderSize<float>& insets,
                                                    juce::Point<float> offset) noexcept
    {
        // All four insets are fractions of the width, and the offset is a fraction of the width in
        // x and of the height in y. For 400 x 200 bounds with 0.05 insets this gives a 20-pixel
        // margin on each side and a 360 x 160 frame.
        const float w = bounds.getWidth(), h = bounds.getHeight();
        return { bounds.getX() + insets.getLeft() * w + offset.x * w,
                 bounds.getY() + insets.getTop() * w + offset.y * h,
                 w - (insets.getLeft() + insets.getRight()) * w,
                 h - (insets.getTop() + insets.getBottom()) * w };
    }

    juce::Rectangle<int> Display::getLaneArea (juce::Rectangle<int> area, int laneIndex, int columns, bool split) noexcept
    {
        if (! split)
            return area;

        // For h = 200 the cut is 106: row 0 gets the top 94 pixels, and every later row shares the
        // band from y = 106 with a height of 94.
        const int h = area.getHeight();
        const int cut = (int) (splitRatio * (double) h);
        const int row = columns > 0 ? laneIndex / columns : 0;

        if (row == 0)
            return area.withHeight (juce::jmax (0, h - cut));

        const int top = juce::jmin (cut, h);
        return { area.getX(), area.getY() + top, area.getWidth(), h - top };
    }

    float Display::pixelScaleFor (juce::Graphics& g) noexcept
    {
        // Scales above 1 are rounded to hundredths and clamped to 1..8, so 1.2499 becomes 1.25;
        // scales of 1 or less paint at 1.
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        return scale > 1.0f ? juce::jlimit (1.0f, 8.0f, std::round (scale * 100.0f) / 100.0f) : 1.0f;
    }

    juce::Rectangle<float> Display::scaledBounds() const noexcept
    {
        return { (float) getWidth() * paintScale, (float) getHeight() * paintScale };
    }

    void Display::drawRefresh (juce::Graphics& g, const juce::Image& refresh) const
    {
        // At scale 1 the refresh image maps pixel for pixel onto the component.
        if (paintScale == 1.0f)
        {
            g.drawImageAt (refresh, 0, 0);
            return;
        }

        // One pixel of the refresh per physical pixel: the transform only undoes the context's
        // scale, and the rounded-up edge is clipped off.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (getLocalBounds());
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (refresh, juce::AffineTransform::scale (1.0f / paintScale), false);
    }

    void Display::paint (juce::Graphics& g)
    {
        paintCounter.count();
        paintScale = pixelScaleFor (g);

        // The parent behind is taken again at the new scale after this paint (not from within it).
        if (paintScale != snapshotScale && ! snapshotRetakePending && getParentComponent() != nullptr)
        {
            snapshotRetakePending = true;
            juce::MessageManager::callAsync ([weak = juce::WeakReference<Display> (this)]
            {
                if (auto* display = weak.get())
                {
                    display->snapshotRetakePending = false;
                    display->takeParentSnapshot();
                    display->repaint();
                }
            });
        }

        // While the owner's size changes from frame to frame, the last composed frame is drawn
        // scaled (the trace stands still for the drag); composing at every size would cost a
        // frame's time each. Once quickArt is false again, the display composes at its size.
        if (quickArt && composite.image.isValid())
        {
            // When wholePixelScale gives a non-zero factor and a scaler is set, the frame is
            // scaled to the component size times that factor and then drawn down by paintScale;
            // otherwise a plain low-quality stretch is used.
            if (const auto wholeScale = DrellowUI::wholePixelScale (paintScale); wholeScale != 0 && scaleQuickly != nullptr)
            {
                const auto scaled = scaleQuickly (composite.image, getWidth() * wholeScale, getHeight() * wholeScale);
                if (scaled.isValid())
                {
                    g.drawImageTransformed (scaled, juce::AffineTransform::scale (1.0f / paintScale), false);
                    return;
                }
            }

            const juce::Graphics::ScopedSaveState state (g);
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            g.drawImage (composite.image, getLocalBounds().toFloat());
            return;
        }

        const auto bounds = scaledBounds();
        const auto& base = getComposedBase();

        {
            // imageLock is held while the render image, displayPhase, the generation and the dirty
            // area are read, because the renderer writes them under the same lock.
            const juce::ScopedLock imageScope (channelInfo.imageLock);
            const auto frame = getRenderFrame (bounds, renderInsets, renderOffset);
            const auto& image = channelInfo.image;
            const auto target = frame.toNearestInt();

            if (image.isValid() && target.getWidth() > 0 && target.getHeight() > 0)
            {
                const auto& scaled = getScaledRenderImage (target.withZeroOrigin());
                int split = 0;

                if (channelInfo.mode.load() == 0)
                {
                    // The image is written at the sweep position and wraps: its older part
                    // (right of the write position) goes first, so the newest column lands at
                    // the right edge of the frame.
                    const int iw = image.getWidth(), tw = scaled.getWidth();
                    // With iw = 1000 and displayPhase 0.3, k = 300; for tw = 500 the split is 700
                    // * 500 / 1000 = 350 frame pixels.
                    const float older = juce::jlimit (0.0f, 1.0f, channelInfo.displayPhase);
                    const int k = juce::jlimit (0, iw, juce::roundToInt ((float) iw * older));
                    split = juce::jlimit (0, tw, juce::roundToInt ((float) (iw - k) * (float) tw / (float) iw));
                }

                // A frame that moved leaves trace pixels behind: start again from the base.
                if (target != composite.frame)
                {
                    composite.image = base.createCopy();
                    composite.frame = target;
                }

                composeFrame (composite.image, { base, composite.underlay, composite.gloss }, scaled, target.getPosition(), split);
                drawRefresh (g, composite.image);
                return;
            }
        }

        drawRefresh (g, base);
    }

    const juce::Image& Display::getComposedBase()
    {
        const auto& under = getUnderlay();
        const bool hasGloss = foregroundImage.isValid() && foregroundImage.getWidth() >= minImageWidth
                              && scaledForeground.update (foregroundImage, scaledBounds(), quickArt)
                              && scaledForeground.image.isValid();

        // The cached base stays valid while the underlay generation, gloss presence and (when
        // there is gloss) gloss generation all still match.
        if (composite.base.isValid() && composite.underlayGeneration == underlay.generation && composite.hasGloss == hasGloss
            && (! hasGloss || composite.glossGeneration == scaledForeground.generation))
            return composite.base;

        composite.underlayGeneration = underlay.generation;
        composite.glossGeneration = scaledForeground.generation;
        composite.hasGloss = hasGloss;
        composite.base = under.createCopy();
        // The compositor gets the underlay as ARGB next to the opaque base copy.
        composite.underlay = under.convertedToFormat (juce::Image::ARGB);
        composite.gloss = {};

        if (hasGloss)
        {
            const auto origin = scaledForeground.getOrigin();
            juce::Graphics g (composite.base);
            g.drawImageAt (scaledForeground.image, origin.x, origin.y);

            // Drawn onto clear pixels the gloss keeps its own values.
            composite.gloss = juce::Image (juce::Image::ARGB, under.getWidth(), under.getHeight(), true);
            juce::Graphics glossGraphics (composite.gloss);
            glossGraphics.drawImageAt (scaledForeground.image, origin.x, origin.y);
        }

        // Outside the trace's frame the refresh image stays the base; the frame is re-made per paint.
        composite.image = composite.base.createCopy();
        composite.frame = {};
        return composite.base;
    }

    const juce::Image& Display::getUnderlay()
    {
        // In physical pixels, rounded up (a hair of tolerance for the scale's float error).
        const auto bounds = scaledBounds();
        // For a width of 100 at scale 1.25 the bounds are 125.0 and ceil gives 125; a float error
        // such as 125.0004 still gives 125 rather than 126.
        const juce::Rectangle<int> area (juce::jmax (1, (int) std::ceil (bounds.getWidth() - 0.001f)),
                                         juce::jmax (1, (int) std::ceil (bounds.getHeight() - 0.001f)));

        // Each rebuild bumps the generation, which makes getComposedBase rebuild the base as well.
        if (underlay.image.isValid() && underlay.area == area && underlay.scale == paintScale
            && underlay.snapshot == parentSnapshot && underlay.background == backgroundImage)
            return underlay.image;

        underlay.area = area;
        underlay.scale = paintScale;
        ++underlay.generation;
        underlay.snapshot = parentSnapshot;
        underlay.background = backgroundImage;
        underlay.image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

        juce::Graphics g (underlay.image);
        // The RGB underlay starts as opaque black, so the snapshot and art are drawn over a
        // defined background.
        g.fillAll (juce::Colour (0xff000000));

        // A snapshot of 2 pixels or less in width is ignored.
        if (parentSnapshot.isValid() && parentSnapshot.getWidth() > 2)
            g.drawImage (parentSnapshot, bounds, juce::RectanglePlacement::stretchToFit);

        if (backgroundImage.isValid() && backgroundImage.getWidth() >= minImageWidth)
            scaledBackground.draw (g, backgroundImage, bounds, quickArt);
        else
            g.drawRect (bounds, paintScale);

        return underlay.image;
    }

    void Display::scaleArtAhead()
    {
        const auto bounds = scaledBounds();

        // The art is pre-scaled at full quality, so a later paint with quickArt off finds it
        // ready.
        for (auto [art, scaled] : { std::pair (&backgroundImage, &scaledBackground), std::pair (&foregroundImage, &scaledForeground) })
            if (art->isValid() && art->getWidth() >= minImageWidth)
                scaled->update (*art, bounds, false);
    }

    void Display::composeAhead()
    {
        // The base is built outside paint, so the first full-quality paint does not pay for
        // composing it.
        if (! quickArt && ! getLocalBounds().isEmpty())
            getComposedBase();
    }

    const juce::Image& Display::getScaledRenderImage (juce::Rectangle<int> frameSize)
    {
        const auto& source = channelInfo.image;
        auto& cache = frameCache.image;
        juce::Rectangle<int> redraw;

        // A new size or a new render image generation makes a fresh transparent cache that is
        // redrawn in full.
        if (! cache.isValid() || cache.getBounds() != frameSize || frameCache.generation != channelInfo.imageGeneration)
        {
            cache = juce::Image (juce::Image::ARGB, frameSize.getWidth(), frameSize.getHeight(), true);
            frameCache.generation = channelInfo.imageGeneration;
            redraw = cache.getBounds();
        }
        else if (! channelInfo.dirtyArea.isEmpty())
        {
            // Columns of the image map to columns of the frame; bilinear sampling reaches one
            // source column further, hence the margin.
            const float sx = (float) frameSize.getWidth() / (float) source.getWidth();
            const auto dirty = channelInfo.dirtyArea;
            // With an image 500 wide in a 1000-wide frame, sx = 2, and a dirty span from x = 10 to
            // 20 gives from = 16 and to = 42. The span is then clipped to the cache.
            const int from = (int) std::floor ((float) (dirty.getX() - 1) * sx) - 2;
            const int to = (int) std::ceil ((float) dirty.getRight() * sx) + 2;
            redraw = juce::Rectangle<int> (from, 0, to - from, frameSize.getHeight()).getIntersection (cache.getBounds());
        }

        // The dirty area is used up here, so the next paint redraws only what is drawn after it.
        channelInfo.dirtyArea = {};

        // When scaleColumns cannot do the span, the span is cleared and the whole image is
        // stretched into it under a clip.
        if (! redraw.isEmpty() && ! scaleColumns (source, cache, redraw.getX(), redraw.getRight()))
        {
            cache.clear (redraw);
            juce::Graphics g (cache);
            g.reduceClipRegion (redraw);
            g.drawImage (source, frameSize.toFloat(), juce::RectanglePlacement::stretchToFit);
        }

        return cache;
    }

    void Display::resized()
    {
        // With a fixed aspect ratio the bounds are first forced to that ratio.
        if (constrainer.getFixedAspectRatio() > 0.0)
            constrainer.setBoundsForComponent (this, getBounds(), false, false, false, false);

        {
            // layoutLock comes before imageLock, the same order ChannelInfo uses, so this cannot
            // deadlock with a render step.
            const juce::ScopedLock layoutScope (channelInfo.layoutLock);
            const juce::ScopedLock imageScope (channelInfo.imageLock);

            renderArea = getLocalBounds();
            const bool split = rowSplit.load() != 0.0f;
            // Lane rectangles are stored in image pixels, that is, display pixels times the render
            // image's pixelScale.
            const int scale = juce::jmax (1, channelInfo.pixelScale);

            for (int i = 0; i < channelInfo.lanes.size(); ++i)
                channelInfo.lanes.getUnchecked (i)->imageRect = getLaneArea (renderArea, i, channelInfo.columns, split) * scale;
        }

        // While the size changes the last frame is drawn scaled: the panel behind is taken
        // when the display is laid out with quickArt off.
        if (! quickArt)
            takeParentSnapshot();
    }

    void Display::takeParentSnapshot()
    {
        snapshotScale = paintScale;

        if (auto* parent = getParentComponent(); parent != nullptr && ! getBounds().isEmpty())
        {
            // The display is hidden during the snapshot so that the parent's image does not
            // contain the display itself.
            setVisible (false);
            parentSnapshot = parent->createComponentSnapshot (getBounds(), true, paintScale);
            setVisible (true);
        }
    }
}
