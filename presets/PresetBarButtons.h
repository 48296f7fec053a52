#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace ZibPresetMenu
{
    // Builds a drawable from SVG text; null when the text is not usable art.
    std::unique_ptr<juce::Drawable> drawableFromSvgText (const char* svgText);

    // Builds a drawable from embedded image or SVG data; null when it cannot be read.
    std::unique_ptr<juce::Drawable> drawableFromData (const void* data, int size);

    // A toggle button drawn as an icon, in another colour while the mouse is over it.
    class HoverIconButton : public juce::ToggleButton
    {
    public:
        ~HoverIconButton() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        // The square, inset by 0.23 of the height on every side, into which the icon is fitted.
        juce::Rectangle<float> iconArea() const;

        std::unique_ptr<juce::Drawable> normalIcon;
        std::unique_ptr<juce::Drawable> hoverIcon;
        std::atomic<bool> isHovered { false };

    protected:
        HoverIconButton (const char* normalSvg, const char* hoverSvg);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverIconButton)
    };

    // The save icon at the right end of the preset name field.
    class SavePresetButton : public HoverIconButton
    {
    public:
        SavePresetButton();

        static const char* const normalSvg;
        static const char* const hoverSvg;
    };

    // The manage icon at the left end of the preset name field: shows the presets folder.
    class ManagePresetsButton : public HoverIconButton
    {
    public:
        ManagePresetsButton();

        static const char* const normalSvg;
        static const char* const hoverSvg;
    };

    // Undo, redo, previous and next: one class, the art chosen by type.
    class ArrowButton : public juce::Button
    {
    public:
        enum Type : int
        {
            undo = 0,
            redo = 1,
            previous = 2,
            next = 3
        };

        explicit ArrowButton (Type type);
        ~ArrowButton() override;

        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        // The text drawn when the art is missing: "UD", "RD", "<", ">".
        static juce::String fallbackText (Type type);

        std::atomic<bool> isHovered { false };
        std::atomic<bool> isPressed { false };
        Type type;
        std::unique_ptr<juce::Drawable> normalIcon;
        std::unique_ptr<juce::Drawable> hoverIcon;
        std::unique_ptr<juce::Drawable> pressedIcon;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowButton)
    };
}
