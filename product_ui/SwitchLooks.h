#pragma once

#include "product_ui/ProductArt.h"
#include "widgets/DrawableButtonLAF.h"

#include <array>

namespace DrellowUI
{

// The panel's six on/off switches and the art each one's look draws. A switch's look is a plain
// DrawableButtonLAF; only its art differs.
enum class SwitchLook
{
    tape1Power,
    tape2Power,
    freeze,
    timeMode,
    tape1Reverse,
    tape2Reverse
};

// The eight art names of a switch look, in the order DrawableButtonLAF takes them (off:
// disabled, normal, over, down; then on: the same four); null for a slot without art. The power,
// Freeze and TimeMode switches have no disabled art: disabled, they show their normal art faded.
std::array<const char*, 8> switchArtNames (SwitchLook) noexcept;

// A look for the switch, its art parsed now. Usable as a member initialiser:
// `DrawableButtonLAF freezeLook = makeSwitchLook (SwitchLook::freeze);`
DrawableButtonLAF makeSwitchLook (SwitchLook, const ArtSource& art = ArtSource::embedded());

} // namespace DrellowUI
