#pragma once

#include "product_ui/ProductArt.h"
#include "widgets/RoundedRotaryArcLAF.h"

namespace DrellowUI
{

// Look of the Feedback knob and of both time knobs: the arc knob with the blue Basetime art and
// a smaller indicator dot further out, on the thin band of its mask.
class FeedbackKnobLAF : public RoundedRotaryArcLAF
{
public:
    explicit FeedbackKnobLAF (const ArtSource& art = ArtSource::embedded());
    ~FeedbackKnobLAF() override;

    float getIndicatorDotSize() override;
    float getIndicatorRadiusX() override;
    float getIndicatorRadiusY() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FeedbackKnobLAF)
};

} // namespace DrellowUI
