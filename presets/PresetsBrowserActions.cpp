// Opening and closing the preset browser, and its close button.
#include "Presets.h"

#include <BinaryData.h>

namespace ZibPresetMenu
{
    void Presets::showPresetBrowser (bool show)
    {
        auto* parent = getParentComponent();
        if (parent == nullptr)
            return;

        if (show)
        {
            presetBrowser.setVisible (true);
            refreshPresetList();

            bgOverlay = std::make_unique<PresetsBgOverlay> ([this] { showPresetBrowser (false); });

            // Taken out first, so that each goes on top in this order even when it was still there.
            parent->removeChildComponent (&presetBrowser);
            parent->removeChildComponent (&closeButton);

            parent->addAndMakeVisible (*bgOverlay);
            parent->addAndMakeVisible (presetBrowser);
            parent->addAndMakeVisible (closeButton);

            resized();
            return;
        }

        presetBrowser.setVisible (false);

        if (bgOverlay != nullptr)
            parent->removeChildComponent (bgOverlay.get());

        parent->removeChildComponent (&presetBrowser);
        parent->removeChildComponent (&closeButton);

        // This may run inside the overlay's own mouse release: it is deleted last, and nothing
        // touches it afterwards.
        auto overlay = std::move (bgOverlay);
        overlay.reset();
    }

    void Presets::closePresetBrowser()
    {
        showPresetBrowser (false);
    }

    //==============================================================================
    Presets::CloseButton::CloseButton()
        : juce::Button ("PresetBrowserCloseButton"),
          normalIcon (drawableFromData (BinaryData::Close_Normal_svg, BinaryData::Close_Normal_svgSize)),
          hoverIcon (drawableFromData (BinaryData::Close_Hover_svg, BinaryData::Close_Hover_svgSize))
    {
    }

    Presets::CloseButton::~CloseButton() = default;

    void Presets::CloseButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
    {
        if (auto* icon = shouldDrawButtonAsHighlighted ? hoverIcon.get() : normalIcon.get())
            icon->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}
