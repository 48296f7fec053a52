#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Draws a slider as a horizontal bar made of artwork: a track, and over it a flat colour fill
// from the left end to the slider's position, cut to the outline of a mask. The fill brightens
// while the mouse is over the slider. Rotary-style sliders are drawn as the same bar.
// The sliders it draws must be ZibAudio::ThreadSafeSliders (their hovered and pressed flags).
class HorizontalSliderLAF : public juce::LookAndFeel_V4
{
public:
    // The fill is clipped by the mask's outline, or by the track's outline when there is no mask.
    explicit HorizontalSliderLAF (std::unique_ptr<juce::Drawable> track = {},
                                  std::unique_ptr<juce::Drawable> mask = {});
    ~HorizontalSliderLAF() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    // Writes the thumb's x (its centre) into thumbX and returns the thumb's bounds.
    virtual juce::Rectangle<float> getThumbPosition (juce::Slider&, int& thumbX);
    virtual bool shouldFillFromThumbToEnd();
    virtual bool shouldFillFromOrigin();
    virtual double getFillOrigin();
    // The last drawing step.
    virtual void drawSliderContent (juce::Graphics&, juce::Slider&, bool hovered, bool pressed,
                                    juce::Rectangle<float> fillArea, juce::Rectangle<float> thumbBounds);

    // The slider's value as a proportion of its range, raised to the range's skew factor.
    static double skewedProportion (const juce::Slider&, double value);

    // Area the fill may cover, for a slider of the given size.
    juce::Rectangle<float> getFillArea (float width, float height) const;
    // The fill rectangle for the given thumb.
    juce::Rectangle<float> getFillRectangle (juce::Slider&, juce::Rectangle<float> fillArea,
                                             juce::Rectangle<float> thumbBounds);
    // The clip outline placed in a slider of the given size.
    juce::Path getPlacedClipPath (float width, float height) const;

    float thumbWidthProportion = 0.1f;         // thumb width = this x height - 1
    float& thumbWidthRatio = thumbWidthProportion;
    bool insetByThumb = true;                  // thumb travel and fill kept half a thumb inside each end
    bool& insetTravelByHalfThumb = insetByThumb;
    std::unique_ptr<juce::Drawable> trackDrawable;
    std::unique_ptr<juce::Drawable> thumbDrawable;
    juce::Image trackImage, thumbImage;        // used when the matching drawable is empty
    juce::Path clipPath;
    juce::Path& fillOutline = clipPath;
    juce::Colour fillColour { 0xffefeff0 };    // transparent black switches the fill off
    juce::RectanglePlacement trackPlacement { juce::RectanglePlacement::onlyReduceInSize };
    juce::RectanglePlacement thumbPlacement { juce::RectanglePlacement::onlyReduceInSize };
    float travelMarginRatio = 0.0f;            // part of the travel kept free at each end
    float fillHeightInsetRatio = 0.0f;         // part of the height taken off the fill

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorizontalSliderLAF)
};
