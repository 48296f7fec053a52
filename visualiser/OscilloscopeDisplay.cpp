#include "OscilloscopeDisplay.h"

#include "OscilloscopeSweep.h"

namespace ZibAudio::Oscilloscope
{
    namespace
    {
        // Images narrower than this are taken as missing.
        constexpr int minImageWidth = 3;

        // Share of the height above the second band when the rows are split.
        constexpr double splitRatio = 0.53;

        void drawFitted (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> bounds)
        {
            const float scale = juce::jmin (bounds.getWidth() / (float) image.getWidth(),
                                            bounds.getHeight() / (float) image.getHeight());
            const float w = (float) image.getWidth() * scale, h = (float) image.getHeight() * scale;
            g.drawImage (image, juce::Rectangle<float> (bounds.getX() + (bounds.getWidth() - w) / 2.0f,
                                                        bounds.getY() + (bounds.getHeight() - h) / 2.0f, w, h),
                         juce::RectanglePlacement::stretchToFit);
        }
    }

    void Display::FpsLimiter::onMeasured (double callsPerSecond)
    {
        if (targetFps > 0 && callsPerSecond > 0.0)
            ratio.store ((double) targetFps / callsPerSecond);
    }

    //==============================================================================
    Display::Display (Processor& owner)
        : vblank (this, [this] { onVBlank(); }),
          processor (owner),
          channelInfo (owner.channelInfo)
    {
        setAbsWaveform (absButton.getToggleState());
        absButton.onClick = [this] { setAbsWaveform (absButton.getToggleState()); };
        resetButton.onClick = [this] { clearAndReset(); };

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
        for (int i = 0; i < numSweepNoteValues; ++i)
            noteBox.addItem (juce::String (sweepNoteValues[i].numerator) + "/"
                                 + juce::String (sweepNoteValues[i].denominator) + " note", i + 1);

        noteBox.setSelectedId (2, juce::sendNotificationAsync);
        noteBox.onChange = [this]
        {
            clearAndReset();
            noteIndex.store (noteBox.getSelectedItemIndex());
        };

        modeBox.addItemList (modeNames, 1);
        modeBox.setSelectedItemIndex (0, juce::sendNotificationAsync);
        modeBox.onChange = [this] { modeChanged(); };

        initNumberComboBox (rowsBox, channelInfo.rows, [this] (int r) { layoutChanged (r, channelInfo.columns); });
        initNumberComboBox (columnsBox, channelInfo.columns, [this] (int c) { layoutChanged (channelInfo.rows, c); });
    }

    void Display::initNumberComboBox (juce::ComboBox& box, int value, std::function<void (int)> onChange)
    {
        for (int i = 1; i <= 9; ++i)
            box.addItem (juce::String (i), i);

        box.setSelectedId (value, juce::sendNotification);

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

        if (i < 0)
        {
            clearAndReset();
            return;
        }

        if (i > 2 || i == channelInfo.mode.load())
            return;

        clearAndReset();
        channelInfo.wrapMode.store (i == 1 ? 1 : 0);
        channelInfo.mode.store (i);
        modeBox.setSelectedItemIndex (i, juce::dontSendNotification);
    }

    void Display::layoutChanged (int newRows, int newColumns)
    {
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
        const double ratio = (backgroundImage.isValid() && backgroundImage.getWidth() >= minImageWidth)
                                 ? (double) backgroundImage.getWidth() / (double) backgroundImage.getHeight()
                                 : 0.0;
        constrainer.setFixedAspectRatio (juce::jmax (0.0, ratio));
    }

    //==============================================================================
    void Display::onVBlank()
    {
        if (refreshLimiter.targetFps > 0)
        {
            refreshLimiter.count();
            const double ratio = refreshLimiter.ratio.load();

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

        const int h = area.getHeight();
        const int cut = (int) (splitRatio * (double) h);
        const int row = columns > 0 ? laneIndex / columns : 0;

        if (row == 0)
            return area.withHeight (juce::jmax (0, h - cut));

        const int top = juce::jmin (cut, h);
        return { area.getX(), area.getY() + top, area.getWidth(), h - top };
    }

    void Display::paint (juce::Graphics& g)
    {
        paintCounter.count();
        const auto bounds = getLocalBounds().toFloat();

        g.fillAll (juce::Colour (0xff000000));

        if (parentSnapshot.isValid() && parentSnapshot.getWidth() > 2)
            g.drawImage (parentSnapshot, bounds, juce::RectanglePlacement::stretchToFit);

        if (backgroundImage.isValid() && backgroundImage.getWidth() >= minImageWidth)
            drawFitted (g, backgroundImage, bounds);
        else
            g.drawRect (bounds, 1.0f);

        {
            juce::Graphics::ScopedSaveState saved (g);
            const juce::ScopedLock imageScope (channelInfo.imageLock);
            const auto frame = getRenderFrame (bounds, renderInsets, renderOffset);
            const auto& image = channelInfo.image;

            if (image.isValid() && frame.getWidth() > 0.0f && frame.getHeight() > 0.0f)
            {
                if (channelInfo.mode.load() == 0)
                {
                    // The image is written at the sweep position and wraps: its older part
                    // (right of the write position) goes first, so the newest column lands at
                    // the right edge of the frame.
                    const int iw = image.getWidth(), ih = image.getHeight();
                    const float older = juce::jlimit (0.0f, 1.0f, channelInfo.displayPhase);
                    const int k = juce::jlimit (0, iw, juce::roundToInt ((float) iw * older));
                    const float dA = juce::jmax (0.0f, older * frame.getWidth());

                    if (k > 0 && dA > 0.0f)
                        g.drawImage (image.getClippedImage ({ iw - k, 0, k, ih }),
                                     frame.withWidth (dA), juce::RectanglePlacement::stretchToFit);

                    if (iw - k > 0 && frame.getWidth() - dA > 0.0f)
                        g.drawImage (image.getClippedImage ({ 0, 0, iw - k, ih }),
                                     frame.withTrimmedLeft (dA), juce::RectanglePlacement::stretchToFit);
                }
                else
                {
                    g.drawImage (image, frame, juce::RectanglePlacement::stretchToFit);
                }
            }
        }

        if (foregroundImage.isValid() && foregroundImage.getWidth() >= minImageWidth)
            drawFitted (g, foregroundImage, bounds);
    }

    void Display::resized()
    {
        if (constrainer.getFixedAspectRatio() > 0.0)
            constrainer.setBoundsForComponent (this, getBounds(), false, false, false, false);

        {
            const juce::ScopedLock layoutScope (channelInfo.layoutLock);
            const juce::ScopedLock imageScope (channelInfo.imageLock);

            renderArea = getLocalBounds();
            const bool split = rowSplit.load() != 0.0f;
            const int scale = juce::jmax (1, channelInfo.pixelScale);

            for (int i = 0; i < channelInfo.lanes.size(); ++i)
                channelInfo.lanes.getUnchecked (i)->imageRect = getLaneArea (renderArea, i, channelInfo.columns, split) * scale;
        }

        if (auto* parent = getParentComponent(); parent != nullptr && ! getBounds().isEmpty())
        {
            setVisible (false);
            parentSnapshot = parent->createComponentSnapshot (getBounds(), true, 1.0f);
            setVisible (true);
        }
    }
}
