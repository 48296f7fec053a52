#pragma once

#include "OscilloscopeCallCounter.h"
#include "OscilloscopeFrameClock.h"
#include "OscilloscopeProcessor.h"
#include "widgets/ThreadSafeButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace ZibAudio::Oscilloscope
{
    // The oscilloscope's screen: on every refresh of the screen it is shown on it runs one render
    // step of the capture and repaints. Its paint draws, bottom to top, a snapshot of the parent
    // behind it, the background art, the render image inset into the art's screen, and the gloss.
    // On a screen of more than one pixel per unit (HiDPI) all of it is composed per screen pixel.
    //
    // While it exists it is attached to the processor's capture (which stores blocks only then).
    // It builds the sweep controls (note value, reset, mode, rows, columns, filled levels) and
    // wires them, but never shows them. Everything here runs on the message thread.
    class Display : public juce::Component
    {
    public:
        explicit Display (Processor& processor);
        ~Display() override;

        void paint (juce::Graphics& g) override;

        // Applies the background's aspect ratio (when set), makes the local bounds the render
        // area, lays out the lanes and takes a snapshot of the parent behind the display (at the
        // pixel scale of the last paint). May be called directly, also with an empty size.
        void resized() override;

        // Scales the background and gloss art at full quality for the display's size at the last
        // paint's pixel scale, as the next paint would (which then finds them made). For an owner
        // with other work meanwhile: it may run on a thread of the owner's, while no other thread
        // touches the display.
        void scaleArtAhead();

        // Composes the layers under the trace (the parent behind, the background and the gloss)
        // for the display's size at the last paint's pixel scale, as the next paint would. Once
        // laid out with quickArt off; may run on a thread of the owner's like scaleArtAhead.
        void composeAhead();

        // One refresh: a render step with the frame clock, then a repaint. Driven by the
        // screen's refresh (a timer on Linux) while the display is on screen; tests call it.
        void onVBlank();

        // Fixes the aspect ratio to the background's (none while there is no background).
        void updateAspectRatio();

        // Switches every lane between waveform and filled levels; clears and resets the image.
        void setAbsWaveform (bool on);

        // Fills a box with "1" to "9", selects value (delivered asynchronously) and calls
        // onChange with the selected id on every later change.
        static void initNumberComboBox (juce::ComboBox& box, int value, std::function<void (int)> onChange);

        // The frame that the render image is drawn into, for local bounds `bounds`: insets are
        // fractions of the width, the offset's x of the width and its y of the height.
        static juce::Rectangle<float> getRenderFrame (juce::Rectangle<float> bounds,
                                                      const juce::BorderSize<float>& insets,
                                                      juce::Point<float> offset) noexcept;

        // The pixel scale a refresh is composed at for a context: its physical pixels per
        // logical pixel, to hundredths, at least 1 and at most 8.
        static float pixelScaleFor (juce::Graphics& g) noexcept;

        // Lane i's rectangle in an area: the whole area without a split; with one, row 0 takes
        // the top band of height h - int (0.53 h) and every other row the band from int (0.53 h).
        static juce::Rectangle<int> getLaneArea (juce::Rectangle<int> area, int laneIndex, int columns, bool split) noexcept;

        // Counts calls and, with a target rate, lets only that share of refreshes through.
        class FpsLimiter : public CallCounter
        {
        public:
            void onMeasured (double callsPerSecond) override;

            int targetFps = 0;
            std::atomic<double> ratio { 0.0 };
            double accumulator = 0.0;
        };

        juce::ComboBox noteBox;
        juce::TextButton resetButton { "Reset" };
        juce::ComboBox modeBox;
        juce::ComboBox rowsBox, columnsBox;
        ThreadSafeButton absButton { "ABS WAVEFORM" };
        juce::BorderSize<float> renderInsets;
        FrameClock frameClock;
        juce::VBlankAttachment vblank;
        Processor& processor;
        ChannelInfo& channelInfo;
        const juce::StringArray modeNames { "Free", "Trigger", "Static" };
        std::atomic<float> rowSplit { 0.0f };
        std::atomic<int> noteIndex { 0 };
        juce::Image backgroundImage;
        std::unique_ptr<juce::Drawable> fallbackDrawable;
        juce::Image foregroundImage;
        juce::Point<float> renderOffset;
        juce::ComponentBoundsConstrainer constrainer;
        juce::Rectangle<int> renderArea;
        juce::Image parentSnapshot;
        CallCounter paintCounter;
        FpsLimiter refreshLimiter;
        // While true (the owner's size is changing from frame to frame), art for a new size is
        // scaled at the lowest quality; it is scaled again at full quality once this is false
        // and the display is laid out again.
        bool quickArt = false;
        // While quickArt is on, the last composed frame is scaled by this (when set) to the
        // display's size in screen pixels and copied: the owner's quick stand-in scaling. Else
        // the framework scales it at low quality.
        std::function<juce::Image (const juce::Image& frame, int width, int height)> scaleQuickly;

    private:
        // The layers, the composite and the frame cache are built in physical pixels: the
        // display's size times the scale of the last paint, rounded up.
        float paintScale = 1.0f;
        float snapshotScale = 1.0f;     // the scale parentSnapshot was taken at
        bool snapshotRetakePending = false;

        juce::Rectangle<float> scaledBounds() const noexcept;
        void takeParentSnapshot();
        void drawRefresh (juce::Graphics& g, const juce::Image& refresh) const;

        // An art image scaled once to the size it is drawn at, so that a refresh only copies it.
        struct ScaledArt
        {
            // Scales the art for bounds when the art or the size changed; false when nothing
            // is to be drawn (empty bounds).
            bool update (const juce::Image& source, juce::Rectangle<float> bounds, bool quick);
            void draw (juce::Graphics& g, const juce::Image& source, juce::Rectangle<float> bounds, bool quick);

            juce::Point<int> getOrigin() const noexcept { return area.getPosition() + cropOrigin; }

            juce::Image image;             // the scaled art, cropped to its visible pixels
            juce::Image source;
            juce::Rectangle<int> area;     // where the whole scaled art goes
            juce::Point<int> cropOrigin;   // where the cropped part starts within it
            int generation = 0;            // counts rescales
            bool madeQuick = false;        // scaled at the lowest quality
        };

        // Everything below the render image (black, the parent's snapshot, the background),
        // composed once per size and art as an opaque image: a refresh copies it in one go.
        struct Underlay
        {
            juce::Image image;
            juce::Image snapshot, background;
            juce::Rectangle<int> area;
            float scale = 1.0f;
            int generation = 0;
        };

        const juce::Image& getUnderlay();

        // The whole refresh in one opaque image: base is the underlay with the gloss over it,
        // image is the base with the trace composed in (under the gloss) on every paint.
        struct Composite
        {
            juce::Image base, image;
            juce::Image underlay, gloss;   // the layers apart as ARGB of the display's size (gloss: or none)
            juce::Rectangle<int> frame;    // where image last got the trace
            int underlayGeneration = -1, glossGeneration = -1;
            bool hasGloss = false;
        };

        const juce::Image& getComposedBase();
        Composite composite;

        // The render image scaled to the frame's pixel size. Only the columns drawn since the
        // last paint are scaled again; a new image or frame size scales it all. Under imageLock.
        struct FrameCache
        {
            juce::Image image;
            int generation = -1;
        };

        const juce::Image& getScaledRenderImage (juce::Rectangle<int> frameSize);
        FrameCache frameCache;

        ScaledArt scaledBackground, scaledForeground;
        Underlay underlay;

        void clearAndReset();
        void modeChanged();
        void layoutChanged (int newRows, int newColumns);
        void fillBoxes();

        JUCE_DECLARE_WEAK_REFERENCEABLE (Display)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Display)
    };
}
