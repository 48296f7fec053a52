#include "product_ui/TapeDeckElement.h"

namespace DrellowUI
{

const char* TapeDeckElement::backgroundArtName (Side s) noexcept
{
    switch (s)
    {
        case left:  return "Links_Fugen_BG_svg";
        case right: return "Rechts_Fugen_BG_svg";
    }

    return nullptr;
}

const char* TapeDeckElement::activeArtName (Side s) noexcept
{
    switch (s)
    {
        case left:  return "Links_Fugen_ON_svg";
        case right: return "Rechts_Fugen_on_svg";
    }

    return nullptr;
}

TapeDeckElement::TapeDeckElement (const Side& deckSide, const ArtSource& art)
    : side (deckSide),
      backgroundArt (art.drawable (backgroundArtName (deckSide))),
      activeArt (art.drawable (activeArtName (deckSide)))
{
    setInterceptsMouseClicks (false, false);

    // The frame's strokes and glows cost milliseconds to draw, and it changes only with its
    // size and its enablement: the framework keeps the drawn frame and redraws it on repaint().
    setBufferedToImage (true);
}

TapeDeckElement::~TapeDeckElement()
{
    // The lit frame goes first, as it was made last.
    activeArt.reset();
    backgroundArt.reset();
}

void TapeDeckElement::enablementChanged()
{
    // Also called when a parent is enabled or disabled.
    repaint();
}

void TapeDeckElement::paint (juce::Graphics& g)
{
    auto* art = isEnabled() ? activeArt.get() : backgroundArt.get();

    if (art != nullptr)
        art->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

} // namespace DrellowUI
