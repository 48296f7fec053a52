#pragma once

#include "ProductPanel.h"

#include "editor/ZibAudioProcessorEditor.h"

class DrellowAudioProcessor;

namespace ZibPresetMenu
{
    class Presets;
}

// Drellow's editor: the product panel over the whole window and the processor's preset bar in
// a header strip along its top edge; at a size of other proportions (a host may set any) both
// take the largest centred area of the panel's proportions. The editor base builds the generic
// editor (never shown), whose controls the panel takes over. Its constructor ends by making the
// base's window handler, so the editor has its restored size and limits before a host asks for
// them. Message thread only.
class DrellowAudioProcessorEditor final : public ZibAudioProcessorEditor
{
public:
    explicit DrellowAudioProcessorEditor (DrellowAudioProcessor& processor);
    ~DrellowAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // 400 high, as wide as the background art's proportions give (983 x 400).
    std::pair<int, int> getDefaultSize() override;

    // The default size for background art of this size (invalid art: the design grid's proportions).
    static std::pair<int, int> defaultSizeFor (int artWidth, int artHeight);

    // Spread is a stereo control: usable only with a two-channel main output.
    static bool isSpreadUsable (const juce::AudioProcessor::BusesLayout& layout);

    // The header strip's height and the preset bar's bounds in an editor of this size.
    static int headerHeight (int editorHeight);
    static juce::Rectangle<int> presetBarBounds (int editorWidth, int editorHeight);

    // Where the panel goes in an editor of these bounds: the largest area of the panel's
    // proportions (983 : 400) that fits, centred; the whole editor when it has those proportions.
    static juce::Rectangle<int> panelArea (juce::Rectangle<int> editorBounds);

    DrellowAudioProcessor& productProcessor;
    DrellowUI::UI panel;
    ZibPresetMenu::Presets* presetBar;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrellowAudioProcessorEditor)
};
