#pragma once

#include "product_ui/ProductArt.h"
#include "widgets/HorizontalSliderLAF.h"

namespace DrellowUI
{

// The look of the Mix bar: the Mix_BG_svg row of dark dots at its natural size (reduced to fit,
// never enlarged), lit from the left in near-white through the dots of Mix_Mask_svg; no thumb.
// Thumb width 0.1 of the height, travel inset by half a thumb (the panel turns the inset off once
// the look is on the slider), no travel margin, fill over the full height.
// Usable as a member initialiser: `HorizontalSliderLAF mixLook = makeMixSliderLook();`
HorizontalSliderLAF makeMixSliderLook (const ArtSource& art = ArtSource::embedded());

} // namespace DrellowUI
