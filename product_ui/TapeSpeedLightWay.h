#pragma once

#include "product_ui/ProductArt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace DrellowUI
{

// The strip of dot lights round a tape's reverse switch: dark while reverse is off, and while
// it is on the lights of the selected speed. It follows the speed list and the reverse switch
// (both outlive it), takes no mouse clicks and is dimmed while disabled. Message thread only.
class TapeSpeedLightWay : public juce::Component,
                          public juce::ComboBox::Listener,
                          public juce::Button::Listener
{
public:
    static constexpr int numStripArts = 4;

    TapeSpeedLightWay (juce::ComboBox& list, juce::Button& button, const ArtSource& art = ArtSource::embedded());
    ~TapeSpeedLightWay() override;

    void paint (juce::Graphics&) override;
    void enablementChanged() override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    // Which art shows: the selected speed's item id while reverse is on, else 0 (all dark).
    // -1 when the id has no art (the speed lists only hold ids 1 to 3).
    int stripIndex() const;

    // Art names by index: 0 all dark, then the "Slow", "Normal" and "Fast" lights.
    static const std::array<const char*, numStripArts>& artNames() noexcept;

    juce::ComboBox& speedList;
    juce::Button& reverseButton;
    std::array<std::unique_ptr<juce::Drawable>, numStripArts> stripArt;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapeSpeedLightWay)
};

} // namespace DrellowUI
