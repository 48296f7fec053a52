/*
 * A dimming layer that fills the browser area below the header strip and calls its close callback
 * on any mouse release.
 */
#include "PresetsBgOverlay.h"

namespace ZibPresetMenu
{
    PresetsBgOverlay::PresetsBgOverlay (std::function<void()> onCloseCallback)
        : onClose (std::move (onCloseCallback))
    {
    }

    PresetsBgOverlay::~PresetsBgOverlay() = default;

    void PresetsBgOverlay::mouseUp (const juce::MouseEvent&)
    {
        // Closing deletes this overlay: run a copy of the callback and touch nothing afterwards.
        if (auto close = onClose)
            close();
    }

    void PresetsBgOverlay::paint (juce::Graphics& g)
    {
        // Starts at headerHeight so the header strip stays uncovered. The part that runs past the
        // bottom is clipped.
        const juce::Rectangle<int> area (0, headerHeight, getWidth(), getHeight());

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
        g.fillRect (area);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        // A faint white wash over the black keeps the dimmed area from looking pure black.
        g.fillRect (area);

        juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x90), 4, {}).drawForRectangle (g, area);
    }

    void PresetsBgOverlay::resized() {}
}
