/*
 * Builds the preset bar's icon buttons from vector art: HoverIconButton parses two SVG texts once,
 * at construction, and swaps between them as the pointer enters and leaves, while ArrowButton
 * loads three embedded images per type and picks pressed over hovered over normal. Both keep their
 * own hover and press flags, set in the mouse callbacks and read only when painting, so every
 * callback ends with a repaint. An icon that failed to load stays null: HoverIconButton then draws
 * nothing, and ArrowButton draws an outlined box with short fallback text instead.
 */
#include "PresetBarButtons.h"

#include <BinaryData.h>

namespace ZibPresetMenu
{
    std::unique_ptr<juce::Drawable> drawableFromSvgText (const char* svgText)
    {
        // Returns an empty pointer when the text does not parse as XML; createFromSVG's own result
        // is passed on as it is.
        if (auto xml = juce::parseXML (juce::String::fromUTF8 (svgText)))
            return juce::Drawable::createFromSVG (*xml);

        return {};
    }

    std::unique_ptr<juce::Drawable> drawableFromData (const void* data, int size)
    {
        // A null pointer or a non-positive size gives no drawable rather than reaching the image
        // loader.
        if (data == nullptr || size <= 0)
            return {};

        return juce::Drawable::createFromImageData (data, (size_t) size);
    }

    namespace
    {
        juce::Rectangle<float> insetIconArea (const juce::Component& button)
        {
            const auto w = (float) button.getWidth();
            const auto h = (float) button.getHeight();
            // Insets by 23% of the height on every side. Example: a 60 x 40 button gives d = 9.2
            // and an area of 41.6 x 21.6 at (9.2, 9.2); a 10 x 40 button would give a negative
            // width, clamped to 0.
            const auto d = 0.23f * h;
            return { d, d, juce::jmax (w - 2.0f * d, 0.0f), juce::jmax (h - 2.0f * d, 0.0f) };
        }

        void drawIcon (juce::Graphics& g, const juce::Drawable* icon, juce::Rectangle<float> area, float opacity)
        {
            if (icon != nullptr)
                icon->drawWithin (g, area, juce::RectanglePlacement::centred, opacity);
        }
    }

    //==============================================================================
    HoverIconButton::HoverIconButton (const char* normalSvg, const char* hoverSvg)
        : normalIcon (drawableFromSvgText (normalSvg)),
          hoverIcon (drawableFromSvgText (hoverSvg))
    {
    }

    HoverIconButton::~HoverIconButton() = default;

    void HoverIconButton::mouseEnter (const juce::MouseEvent&)
    {
        // Only the flag changes here; paint reads it to choose the icon, so a repaint is needed
        // for the change to show.
        isHovered = true;
        repaint();
    }

    void HoverIconButton::mouseExit (const juce::MouseEvent&)
    {
        isHovered = false;
        repaint();
    }

    juce::Rectangle<float> HoverIconButton::iconArea() const { return insetIconArea (*this); }

    void HoverIconButton::paint (juce::Graphics& g)
    {
        drawIcon (g, isHovered ? hoverIcon.get() : normalIcon.get(), iconArea(), 1.0f);
    }

    //==============================================================================
    // A downward arrow above a bar with rounded ends.
    const char* const SavePresetButton::normalSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 41.44 42.22">)"
        R"(<rect width="41.44" height="42.22" fill="none"/>)"
        R"(<path fill="#585869" d="M17.22 3.5a3.5 3.5 0 0 1 7 0V16h8.16a1.6 1.6 0 0 1 1.13 2.73L21.85 30.4a1.6 1.6 0 0 1-2.26 0L7.93 18.73A1.6 1.6 0 0 1 9.06 16h8.16Z"/>)"
        R"(<rect fill="#585869" y="35.22" width="41.44" height="7" rx="3.5"/>)"
        R"(</svg>)";

    const char* const SavePresetButton::hoverSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 41.44 42.22">)"
        R"(<rect width="41.44" height="42.22" fill="none"/>)"
        R"(<path fill="#3b8699" d="M17.22 3.5a3.5 3.5 0 0 1 7 0V16h8.16a1.6 1.6 0 0 1 1.13 2.73L21.85 30.4a1.6 1.6 0 0 1-2.26 0L7.93 18.73A1.6 1.6 0 0 1 9.06 16h8.16Z"/>)"
        R"(<rect fill="#3b8699" y="35.22" width="41.44" height="7" rx="3.5"/>)"
        R"(</svg>)";

    // Both texts are parsed into drawables once, in the base constructor, not at every paint.
    SavePresetButton::SavePresetButton() : HoverIconButton (normalSvg, hoverSvg) {}

    //==============================================================================
    // A rounded box open at its upper right corner, an arrow leaving it towards the upper right.
    const char* const ManagePresetsButton::normalSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 42.36 42.35">)"
        R"(<rect width="42.36" height="42.35" fill="none"/>)"
        R"(<path fill="none" stroke="#585869" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" d="M17 8.85H10.5a8 8 0 0 0-8 8v15a8 8 0 0 0 8 8h15a8 8 0 0 0 8-8v-6.5"/>)"
        R"(<path fill="none" stroke="#585869" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" d="M25.5 2.5h14.36v14.36M39.86 2.5L19.5 22.86"/>)"
        R"(</svg>)";

    const char* const ManagePresetsButton::hoverSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 42.36 42.35">)"
        R"(<rect width="42.36" height="42.35" fill="none"/>)"
        R"(<path fill="none" stroke="#3b8699" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" d="M17 8.85H10.5a8 8 0 0 0-8 8v15a8 8 0 0 0 8 8h15a8 8 0 0 0 8-8v-6.5"/>)"
        R"(<path fill="none" stroke="#3b8699" stroke-width="5" stroke-linecap="round" stroke-linejoin="round" d="M25.5 2.5h14.36v14.36M39.86 2.5L19.5 22.86"/>)"
        R"(</svg>)";

    ManagePresetsButton::ManagePresetsButton() : HoverIconButton (normalSvg, hoverSvg) {}

    //==============================================================================
    namespace
    {
        struct ArrowArt
        {
            const char* normal; int normalSize;
            const char* hover; int hoverSize;
            const char* pressed; int pressedSize;
        };

        // Rows are picked by the numeric value of the type, so their order has to follow Type's
        // values; any other value gives nullptr.
        const ArrowArt* artFor (int type)
        {
            using namespace BinaryData;
            static const ArrowArt art[] = {
                { Undo_Normal_svg, Undo_Normal_svgSize, Undo_Hover_svg, Undo_Hover_svgSize, Undo_Click_svg, Undo_Click_svgSize },
                { Redo_Normal_svg, Redo_Normal_svgSize, Redo_Hover_svg, Redo_Hover_svgSize, Redo_Click_svg, Redo_Click_svgSize },
                { Previous_Normal_svg, Previous_Normal_svgSize, Previous_Hover_svg, Previous_Hover_svgSize, Previous_Click_svg, Previous_Click_svgSize },
                { Next_Normal_svg, Next_Normal_svgSize, Next_Hover_svg, Next_Hover_svgSize, Next_Click_svg, Next_Click_svgSize },
            };

            return type >= 0 && type < (int) std::size (art) ? &art[type] : nullptr;
        }
    }

    ArrowButton::ArrowButton (Type t)
        : juce::Button ("ArrowButton"), type (t)
    {
        // With no row for the type, all three icons stay null and paintButton falls back to text.
        if (const auto* art = artFor ((int) type))
        {
            normalIcon = drawableFromData (art->normal, art->normalSize);
            hoverIcon = drawableFromData (art->hover, art->hoverSize);
            pressedIcon = drawableFromData (art->pressed, art->pressedSize);
        }
    }

    ArrowButton::~ArrowButton() = default;

    juce::String ArrowButton::fallbackText (Type t)
    {
        switch (t)
        {
            case undo:     return "UD";
            case redo:     return "RD";
            case previous: return "<";
            case next:     return ">";
            default:       return {};
        }
    }

    void ArrowButton::mouseEnter (const juce::MouseEvent& e)
    {
        // A disabled button does not light up on hover, but the base class still receives the
        // event.
        if (isEnabled())
            isHovered = true;

        juce::Button::mouseEnter (e);
        repaint();
    }

    void ArrowButton::mouseExit (const juce::MouseEvent& e)
    {
        // Cleared whether or not the button is enabled, so a button disabled while hovered does
        // not stay lit.
        isHovered = false;
        juce::Button::mouseExit (e);
        repaint();
    }

    void ArrowButton::mouseDown (const juce::MouseEvent& e)
    {
        if (isEnabled())
            isPressed = true;

        juce::Button::mouseDown (e);
        repaint();
    }

    void ArrowButton::mouseUp (const juce::MouseEvent& e)
    {
        // Cleared before the base call, which may run a click handler that deletes this button.
        isPressed = false;

        // A click may lead anywhere (a preset load, a dialog); nothing here touches the button after it.
        juce::Component::SafePointer<ArrowButton> self (this);
        juce::Button::mouseUp (e);

        // The safe pointer is null when the click deleted the button, and repaint is then skipped.
        if (self != nullptr)
            repaint();
    }

    void ArrowButton::paintButton (juce::Graphics& g, bool, bool)
    {
        // Pressed wins over hovered, hovered over normal; the base class's own highlight and down
        // flags are ignored.
        const auto* icon = isPressed ? pressedIcon.get() : (isHovered ? hoverIcon.get() : normalIcon.get());
        const auto bounds = getLocalBounds().toFloat();

        if (icon != nullptr)
        {
            // A disabled button draws its icon at 35% opacity.
            icon->drawWithin (g, bounds, juce::RectanglePlacement::centred, isEnabled() ? 1.0f : 0.35f);
            return;
        }

        // The outline's brightness follows the same order: full alpha when pressed, about half
        // when hovered, about a quarter otherwise.
        const juce::uint8 alpha = isPressed ? 0xff : (isHovered ? 0x80 : 0x40);
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.drawRect (bounds, 1.0f);
        // Text height is 60% of the button's height; fallbackText gives an empty string for an
        // unknown type.
        g.setFont (0.6f * (float) getHeight());
        g.drawText (fallbackText (type), bounds, juce::Justification::centred, true);
    }
}
