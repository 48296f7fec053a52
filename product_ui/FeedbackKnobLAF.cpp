#include "product_ui/FeedbackKnobLAF.h"

namespace DrellowUI
{

FeedbackKnobLAF::FeedbackKnobLAF (const ArtSource& art)
    : RoundedRotaryArcLAF (art.drawable ("Basetime_BG_svg"), art.drawable ("Basetime_Mask_svg"),
                           art.find ("Basetime_Shadow_png").data, art.find ("Basetime_Shadow_png").size,
                           juce::Colour (0xff0074cc), juce::Colour (0xff33a7ff), juce::Colour (0xff333333),
                           true, false, nullptr)
{
}

FeedbackKnobLAF::~FeedbackKnobLAF() = default;

// Fractions of the knob's height: the dot sits on the mask band, radii 76.9 to 82.9 of 180.
float FeedbackKnobLAF::getIndicatorDotSize() { return 0.06f; }
float FeedbackKnobLAF::getIndicatorRadiusX() { return 0.44f; }
float FeedbackKnobLAF::getIndicatorRadiusY() { return 0.45f; }

} // namespace DrellowUI
