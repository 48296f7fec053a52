#pragma once

#include "product_ui/ProductArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace DrellowUI
{

// The frame art of one tape deck: lit while the deck is enabled, unlit while it (or a parent)
// is disabled, stretched over the component. It takes no mouse clicks, so the switches under
// it stay reachable.
class TapeDeckElement : public juce::Component
{
public:
    // The two decks: the first tape's on the left, the second tape's on the right.
    enum Side : int { left = 0, right = 1 };

    TapeDeckElement (const Side& deckSide, const ArtSource& art = ArtSource::embedded());
    ~TapeDeckElement() override;

    void paint (juce::Graphics&) override;
    void enablementChanged() override;

    // Art names by side; null for a value that is no side.
    static const char* backgroundArtName (Side) noexcept;
    static const char* activeArtName (Side) noexcept;

    const Side side;
    std::unique_ptr<juce::Drawable> backgroundArt; // unlit frame, shown while disabled
    std::unique_ptr<juce::Drawable> activeArt;     // lit frame, shown while enabled

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapeDeckElement)
};

} // namespace DrellowUI
