#include "product_ui/MixSliderLook.h"

namespace DrellowUI
{

// The bar's settings are the base's own defaults; only the art is the product's.
HorizontalSliderLAF makeMixSliderLook (const ArtSource& art)
{
    return HorizontalSliderLAF (art.drawable ("Mix_BG_svg"), art.drawable ("Mix_Mask_svg"));
}

} // namespace DrellowUI
