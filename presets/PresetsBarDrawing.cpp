// The preset bar's layout, drawing and name-field mouse handling.
#include "Presets.h"
#include "editor/EmbeddedTypeface.h"

#include <BinaryData.h>

namespace ZibPresetMenu
{
    void Presets::resized()
    {
        // Lays out from the right edge inward. For example, W = 300 and H = 30 give pad 6, next at
        // x 270, previous at x 234, and a name field of {1, 1, 226, 28}.
        const int W = getWidth();
        const int H = getHeight();
        const int pad = (int) (0.2 * H);
        const double P = 0.2 * H;

        const int nextSide = juce::jmin (W, H);
        nextButton.setBounds (W - nextSide, 0, nextSide, H);
        // The jmax clamps keep widths from going negative when the bar is narrower than its
        // buttons; the name field then shrinks to zero width.
        const int r2 = juce::jmax (0, W - nextSide - pad);

        const int previousSide = juce::jmin (r2, H);
        previousButton.setBounds (r2 - previousSide, 0, previousSide, H);
        const int r4 = juce::jmax (0, r2 - previousSide - pad);

        nameArea = { 1, 1, juce::jmax (0, r4 - 2), juce::jmax (0, H - 2) };

        const int s = nameArea.getHeight();
        const int halfSide = s / 2;
        // Centres each square button s/2 + P inside the field's edge. With s = 28 and P = 6,
        // manage lands at x 7 and save at x 193, ending 6 px before the field's right edge at 227.
        const int manageX = (int) (nameArea.getX() + s / 2.0 + P) - halfSide;
        const int saveX = (int) (nameArea.getRight() - s / 2.0 - P) - halfSide;
        manageButton.setBounds (manageX, nameArea.getY(), s, s);
        saveButton.setBounds (saveX, nameArea.getY(), s, s);

        // The bar has no room for undo and redo: they stay children of zero size.

        if (auto* parent = getParentComponent())
        {
            const auto area = browserArea.isEmpty() ? parent->getLocalBounds() : browserArea;
            const int px = area.getX();
            const int py = area.getY();
            const int pw = area.getWidth();
            const int ph = area.getHeight();

            if (bgOverlay != nullptr)
            {
                bgOverlay->setBounds (px, py, pw, ph);
                bgOverlay->headerHeight = headerHeight;
                bgOverlay->resized();
            }

            // The zero size first makes the browser lay itself out on every call.
            const int top = juce::jmin (headerHeight, ph);
            presetBrowser.setBounds (presetBrowser.getX(), presetBrowser.getY(), 0, 0);
            presetBrowser.setBounds (px, py + top, juce::jmax (pw, 0), juce::jmax (ph - top, 0));
            // Pinned to the covered area's top-right: a 16 px right margin (44 − 28), 16 px below
            // the header strip.
            closeButton.setBounds (px + pw - 44, py + headerHeight + 16, 28, 28);
        }
    }

    //==============================================================================
    const juce::Font& Presets::nameFont()
    {
        // A function-local static, built on first call and shared by every instance, so the
        // typeface is made only once.
        static const juce::Font font (makeEmbeddedTypeface (BinaryData::PresetBarFont_otf,
                                                                   (size_t) BinaryData::PresetBarFont_otfSize));
        return font;
    }

    juce::String Presets::nameText() const
    {
        return nameLabel().text;
    }

    float Presets::fittedNameHeight (const juce::Font& font, const juce::String& text, float startHeight, int budget)
    {
        float height = startHeight;

        // Shrinks by 0.1 until the rounded-up width fits. For example, if the text is 110 px wide
        // at 16.5 and the budget is 100, it steps down until the width is at most 100.
        while (height > minimumNameHeight
               && std::ceil (font.withHeight (height).getStringWidthFloat (text)) > (float) budget)
            height -= 0.1f;

        // The float steps can end just under minimumNameHeight, for example at 0.95, so the result
        // is clamped back up to it.
        return juce::jmax (height, minimumNameHeight);
    }

    Presets::NameLabel Presets::nameLabel() const
    {
        // The start height is 55% of the bar height, capped at 23: H = 30 gives 16.5, and H = 50
        // gives 23.
        const float startHeight = juce::jmin (0.55f * (float) getHeight(), 23.0f);

        const auto preset = getCurrentPreset();

        // With no preset file on disk (none loaded yet, or since deleted), the placeholder is
        // drawn at the start height without fitting.
        if (! preset.existsAsFile())
            return { "PRESETS", startHeight };

        NameLabel label { preset.getFileNameWithoutExtension() + (currentPresetModified.load() ? "*" : ""), startHeight };
        // The room left after two save-button widths and 25 px. In the layout example, 226 − 56 −
        // 25 = 145.
        const int budget = nameArea.getWidth() - 2 * saveButton.getWidth() - 25;

        // Repaints come with every mouse move over the bar: the fitting is redone only when the
        // text or the room changes.
        if (label.text != fittedCache.text || budget != fittedCache.budget || startHeight != fittedCache.startHeight)
            fittedCache = { label.text, budget, startHeight, fittedNameHeight (nameFont(), label.text, startHeight, budget) };

        label.height = fittedCache.height;
        return label;
    }

    float Presets::nameTextHeight() const
    {
        return nameLabel().height;
    }

    void Presets::paint (juce::Graphics& g)
    {
        const float H = (float) getHeight();
        const auto field = nameArea.toFloat();

        // Maps the 0..1 alpha to a byte with both ends clamped; 0.5 gives 128.
        const juce::uint8 fillAlpha = backgroundAlpha <= 0.0f ? 0
                                    : backgroundAlpha >= 1.0f ? 255
                                    : (juce::uint8) juce::roundToInt (backgroundAlpha * 255.0f);
        // The corner radius is 20% of the height minus 4; H = 30 gives 5.2.
        const float corner = juce::jmax (H - 4.0f, 0.0f) * 0.2f;

        g.setColour (backgroundColour.withAlpha (fillAlpha));
        g.fillRoundedRectangle (field, corner);

        // A pressed state outranks a hover, which outranks the resting outline.
        const juce::uint8 outlineAlpha = isNamePressed.load() ? 0xff : (isNameHovered.load() ? 0xe6 : 0xbf);
        g.setColour (outlineColour.withAlpha (outlineAlpha));
        g.drawRoundedRectangle (field, corner, 1.0f);

        const auto label = nameLabel();
        // A copy, so setting the height leaves the shared static font unchanged.
        auto font = nameFont();
        font.setHeight (label.height);
        g.setFont (font);
        // If the text is still too wide even at the minimum height, drawText shortens it with an
        // ellipsis.
        g.drawText (label.text, nameArea, juce::Justification::centred, true);
    }

    //==============================================================================
    void Presets::mouseMove (const juce::MouseEvent& e)
    {
        // Recomputed on each move, so leaving the field without leaving the bar still clears the
        // hover.
        isNameHovered = nameArea.contains (e.getPosition());
        repaint();
    }

    void Presets::mouseExit (const juce::MouseEvent&)
    {
        isNameHovered = false;
        repaint();
    }

    void Presets::mouseDown (const juce::MouseEvent& e)
    {
        if (nameArea.contains (e.getPosition()))
        {
            isNamePressed = true;
            repaint();
        }
    }

    void Presets::mouseUp (const juce::MouseEvent& e)
    {
        // Toggles the browser only when the release is inside the field, and only while the bar
        // has a parent to host the browser.
        if (nameArea.contains (e.getPosition()) && getParentComponent() != nullptr)
            showPresetBrowser (! presetBrowser.isVisible());

        // Cleared wherever the release happens, so a drag out of the field does not leave it
        // looking pressed.
        isNamePressed = false;
        repaint();
    }
}
