#pragma once

#include "SliderBoundLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace ZibAudio
{

// The generic editor's value label: a framed text with the slider's current value, editable by
// double-click, with input restrictions taken from the slider's range, that mirrors its hover
// and press state onto the slider and passes mouse gestures to it. A Translator may take over
// the conversion between values and texts. Message thread only.
class SliderLabel : public SliderBoundLabel
{
public:
    // Converts between a slider's values and texts.
    class Translator
    {
    public:
        virtual ~Translator() = default;
        virtual juce::String toString (double value) const = 0;
        virtual double fromString (const juce::String& text) const = 0;
        virtual juce::String getAllowedCharacters() const = 0;
        virtual int getMaxLength() const = 0;
        virtual std::unique_ptr<Translator> clone() const = 0;
    };

    // Note values of the synchronised loop time: "1/64T" (1) ... "4/1" (22).
    class NoteValueTranslator : public Translator
    {
    public:
        juce::String toString (double value) const override;
        // 1 to 22, or -1 for a text that is not a note value.
        double fromString (const juce::String& text) const override;
        juce::String getAllowedCharacters() const override;
        int getMaxLength() const override;
        std::unique_ptr<Translator> clone() const override;
    };

    // Takes ownership of the translator (null for none).
    SliderLabel (ThreadSafeSlider& slider, bool forwardMouseToSlider, Translator* translator);

    void paint (juce::Graphics& g) override;

    juce::String formatSliderValue() const override;

    const juce::String& getAllowedCharacters() const noexcept { return allowedCharacters; }
    int getMaxLength() const noexcept { return maxLength; }
    bool isSyncParameter() const noexcept { return syncParameter; }
    Translator* getTranslator() const noexcept { return translator.get(); }

    // Normal, hovered, disabled.
    std::array<juce::Colour, 3> textColours { juce::Colours::white.withAlpha ((juce::uint8) 0xb2),
                                              juce::Colours::white, juce::Colours::grey };

protected:
    // Mouse gestures are ignored while the label is disabled.
    bool takesMouse() const override { return isEnabled(); }

private:
    void computeInputRestrictions();
    void applyTypedText();
    void prepareEditor();

    std::unique_ptr<Translator> translator;
    juce::String textBeforeEdit;
    juce::Font textFont;
    bool syncParameter = false;
    juce::String allowedCharacters;
    int maxLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLabel)
};

} // namespace ZibAudio
