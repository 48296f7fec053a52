#pragma once

#include "widgets/DrawableArgument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Look of the panel's round knobs, drawn from artwork: a background stretched over the knob, a
// coloured value arc and an indicator dot cut to the outline of a mask, a shadow PNG on top, an
// optional pointer turned to the value, and a face that a product look draws last.
// The sliders it draws must be ZibAudio::ThreadSafeSliders: their hovered and pressed flags
// choose the colour and are handed to the face.
class RoundedRotaryArcLAF : public juce::LookAndFeel_V4
{
public:
    RoundedRotaryArcLAF (std::unique_ptr<juce::Drawable> background,
                         ZibAudio::DrawableArgument mask,
                         const void* shadowPngData, int shadowPngSize,
                         juce::Colour normalColour, juce::Colour overColour, juce::Colour disabledColour,
                         bool arcFromStart, bool arcFromCentre,
                         ZibAudio::DrawableArgument pointer);

    ~RoundedRotaryArcLAF() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    // The last drawing step, for a product's knob face. The first form is called; by default it
    // passes on to the second, so a look may override either.
    virtual void drawKnobFace (juce::Graphics&, juce::Slider&, bool hovered, bool pressed,
                               juce::Rectangle<float> bounds, float sliderPosProportional,
                               float rotaryStartAngle, float rotaryEndAngle);
    virtual void drawKnobFace (juce::Graphics&, juce::Slider&, juce::Rectangle<float> bounds,
                               float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                               bool hovered, bool pressed);

    // Indicator dot: diameter and the distances of its centre from the knob's centre at full
    // sine and cosine, all as fractions of the knob's height.
    virtual float getIndicatorDotSize();
    virtual float getIndicatorRadiusX();
    virtual float getIndicatorRadiusY();
    virtual bool shouldDrawIndicatorDot();

    // The arc for the given angles in a knob of the given size; empty when neither arc mode
    // is set or the value sits where the arc starts.
    juce::Path makeArcPath (float width, float height, float angle,
                            float rotaryStartAngle, float rotaryEndAngle) const;

    // Centre of the indicator dot for the given angle.
    juce::Point<float> indicatorCentre (float width, float height, float angle);

    // The colour of the arc and the dot for a slider's state.
    juce::Colour arcColourFor (bool enabled, bool hovered) const noexcept;

    juce::Colour arcColourNormal, arcColourOver, arcColourDisabled;
    juce::Path maskPath;
    std::unique_ptr<juce::Drawable> backgroundDrawable;
    std::unique_ptr<juce::Drawable> pointerDrawable;
    const void* shadowImageData = nullptr;
    int shadowImageSize = 0;
    bool arcFromStart = false;
    bool arcFromCentre = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundedRotaryArcLAF)
};
