#pragma once

#include "product_ui/ProductArt.h"
#include "product_ui/TapeDeckElement.h"
#include "widgets/DrawableButtonLAF.h"
#include "widgets/ThreadSafeButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace DrellowUI
{

// A tape's speed as a row of toggle buttons, one per item of the tape's speed list (the
// combo box attached to the speed parameter). The list's selection is the only truth: a click
// selects the matching item, and every change of the list (click, host, preset) lights the
// matching button and turns the others off. Message thread only.
class TapeSpeedSelector : public juce::Component,
                          public juce::ComboBox::Listener
{
public:
    // The speed buttons' art with the choice's name as a caption.
    class ButtonLAF : public DrawableButtonLAF
    {
    public:
        ButtonLAF (const TapeDeckElement::Side& side, const ArtSource& art = ArtSource::embedded());
        ~ButtonLAF() override;

        void drawButtonContent (juce::Graphics&, juce::Button&, bool over, bool down,
                                juce::Rectangle<float> bounds) override;

        // The eight state arts of a side, in the order the base takes them (off: disabled,
        // normal, over, down; then on: the same four). Null names for a value that is no side.
        static std::array<const char*, 8> artNames (TapeDeckElement::Side) noexcept;

        // Caption colour (alpha included) and offset, as fractions of the button's width.
        static juce::Colour captionColour (bool on, bool enabled) noexcept;
        static juce::Point<float> captionOffset (bool on, bool over, bool down) noexcept;
    };

    TapeSpeedSelector (const TapeDeckElement::Side& side, juce::ComboBox& list,
                       const ArtSource& art = ArtSource::embedded());
    ~TapeSpeedSelector() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* comboBoxThatHasChanged) override;

    juce::ComboBox& speedList;
    juce::OwnedArray<ZibAudio::ThreadSafeButton> speedButtons;
    ButtonLAF buttonLook;

private:
    // The action of the button at `index`, after the button has toggled itself.
    void selectIndex (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapeSpeedSelector)
};

} // namespace DrellowUI
