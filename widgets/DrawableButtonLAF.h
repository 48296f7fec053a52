#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// Turns a toggle button into a picture button: one drawable for every combination of toggle
// state (off, on) and visual state (disabled, normal, mouse over, pressed), painted into the
// button's bounds.
class DrawableButtonLAF : public juce::LookAndFeel_V4
{
public:
    enum VisualState { disabledState = 0, normalState = 1, overState = 2, downState = 3 };

    DrawableButtonLAF (std::unique_ptr<juce::Drawable> offDisabled,
                       std::unique_ptr<juce::Drawable> offNormal,
                       std::unique_ptr<juce::Drawable> offOver,
                       std::unique_ptr<juce::Drawable> offDown,
                       std::unique_ptr<juce::Drawable> onDisabled,
                       std::unique_ptr<juce::Drawable> onNormal,
                       std::unique_ptr<juce::Drawable> onOver,
                       std::unique_ptr<juce::Drawable> onDown);

    ~DrawableButtonLAF() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Drawn over the state drawable, in the button's local bounds. Not called for the
    // placeholder of a missing drawable.
    virtual void drawButtonContent (juce::Graphics&, juce::Button&, bool over, bool down,
                                    juce::Rectangle<float> bounds);

    // Visual state of a button: disabled when it or a parent is disabled, else down before over.
    static int visualStateFor (bool enabled, bool over, bool down) noexcept;

    // [toggle state][visual state]; any entry may be empty.
    std::array<std::array<std::unique_ptr<juce::Drawable>, 4>, 2> stateDrawables;

    // Opacity of the normal drawable that stands in for a missing disabled drawable.
    float disabledOpacity = 0.5f;
    float& reducedOpacity = disabledOpacity;

    juce::RectanglePlacement placement { juce::RectanglePlacement::centred };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawableButtonLAF)
};
