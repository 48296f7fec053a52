#pragma once

#include <juce_graphics/juce_graphics.h>

// The product panel's named colours (ARGB).
namespace DrellowUI::PanelColours
{
    // The panel's fill, behind the background art and in the bands beside it.
    constexpr juce::uint32 panelFill = 0xff1a1a1a;
    // Behind the whole editor, covered by the panel.
    constexpr juce::uint32 editorFill = 0xff000000;

    // The tape colours: power art, gain knobs and the visualiser lanes.
    constexpr juce::uint32 tape1 = 0xff50ceae;
    constexpr juce::uint32 tape2 = 0xff3e9acc;

    // Hover names: at full fade, at rest, and for a disabled control.
    constexpr juce::uint32 nameHover = 0xff9b9aa6;
    constexpr juce::uint32 nameRest = 0x3b9c9ba7;
    constexpr juce::uint32 nameDisabled = 0x219c9ba7;

    // Alpha bytes of a tape's two visualiser lanes, by the tape's power state.
    constexpr juce::uint8 audioLaneOnAlpha = 0x59;
    constexpr juce::uint8 audioLaneOffAlpha = 0x0d;
    constexpr juce::uint8 positionLaneOnAlpha = 0xff;
    constexpr juce::uint8 positionLaneOffAlpha = 0x59;
}
