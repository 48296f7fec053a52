#include "DrellowAudioProcessorEditor.h"

#include "PanelColours.h"
#include "ProductArt.h"

#include "editor/FitToProportions.h"
#include "engine/DrellowAudioProcessor.h"
#include "presets/Presets.h"

namespace
{
    constexpr float presetBarOpacity = 0.8f;
    constexpr int defaultHeight = 400;

    // Before the base builds its first control: the display's ring storage is made meanwhile on
    // a helper thread. (The panel waits for the fonts once it has made its art.)
    DrellowAudioProcessor& withStorageAhead (DrellowAudioProcessor& owner)
    {
        owner.oscilloscopeProcessor.channelInfo.prepareStorageAhead();
        return owner;
    }
}

DrellowAudioProcessorEditor::DrellowAudioProcessorEditor (DrellowAudioProcessor& owner)
    : ZibAudioProcessorEditor (withStorageAhead (owner), this),
      productProcessor (owner),
      panel (owner.oscilloscopeProcessor, genEditor->sliders, genEditor->buttons, genEditor->comboBoxes),
      presetBar (owner.presets.get())
{
    addAndMakeVisible (panel);

    // Decided once, as the editor opens: a later change of the bus layout shows at the next opening.
    const bool spread = isSpreadUsable (owner.getBusesLayout());
    panel.sliders[DrellowUI::UI::spreadSlider]->setEnabled (spread);
    panel.spreadLabel->setVisible (spread);

    if (presetBar != nullptr)
    {
        addAndMakeVisible (presetBar);
        presetBar->backgroundAlpha = presetBarOpacity;
        presetBar->repaint();
    }

    // Last: the restored size lays out the finished panel, before any host asks for the size.
    createWindowHandler();
    DrellowUI::ArtSource::editorBuilt();
}

DrellowAudioProcessorEditor::~DrellowAudioProcessorEditor()
{
    productProcessor.onPrepared = nullptr;
}

bool DrellowAudioProcessorEditor::isSpreadUsable (const juce::AudioProcessor::BusesLayout& layout)
{
    return ! layout.outputBuses.isEmpty() && layout.getMainOutputChannels() == 2;
}

void DrellowAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Covered by the panel, but for the bands beside it at a size of other proportions.
    g.setColour (juce::Colour (DrellowUI::PanelColours::editorFill));
    g.fillRect (panel.getBounds());
    g.excludeClipRegion (panel.getBounds());
    g.fillAll (juce::Colour (DrellowUI::PanelColours::panelFill));
}

int DrellowAudioProcessorEditor::headerHeight (int editorHeight)
{
    return juce::jmin (editorHeight, (int) ((float) editorHeight * 0.104f));
}

juce::Rectangle<int> DrellowAudioProcessorEditor::presetBarBounds (int editorWidth, int editorHeight)
{
    const int strip = headerHeight (editorHeight);
    const int barWidth = (int) ((float) editorWidth * 0.47f);
    const int barHeight = (int) ((float) strip * 0.63f);
    return { editorWidth / 2 - barWidth / 2, strip / 2 - barHeight / 2, barWidth, barHeight };
}

juce::Rectangle<int> DrellowAudioProcessorEditor::panelArea (juce::Rectangle<int> editorBounds)
{
    const auto [width, height] = defaultSizeFor (DrellowUI::PanelGrid::designWidth, DrellowUI::PanelGrid::designHeight);
    return ZibAudio::fitToAspect (editorBounds, width, height);
}

void DrellowAudioProcessorEditor::resized()
{
    ZibAudioProcessorEditor::resized();

    // A host may give any size (some set the window's size without asking the view first): the
    // panel keeps its proportions, as large as fits and centred, and the bands beside it show
    // the panel's fill. Everything is painted again, so nothing of an earlier size stays.
    const auto area = panelArea (getLocalBounds());
    panel.setBounds (area);

    if (presetBar != nullptr)
    {
        presetBar->headerHeight = headerHeight (area.getHeight());
        presetBar->browserArea = area;
        presetBar->setBounds (presetBarBounds (area.getWidth(), area.getHeight()) + area.getPosition());
    }

    repaint();
}

std::pair<int, int> DrellowAudioProcessorEditor::getDefaultSize()
{
    const auto art = DrellowUI::ArtSource::embedded().image ("Background_png");
    return defaultSizeFor (art.getWidth(), art.getHeight());
}

std::pair<int, int> DrellowAudioProcessorEditor::defaultSizeFor (int artWidth, int artHeight)
{
    // Without the art, the design grid has the same proportions.
    const bool valid = artWidth > 0 && artHeight > 0;
    const auto width = (float) (valid ? artWidth : DrellowUI::PanelGrid::designWidth);
    const auto height = (float) (valid ? artHeight : DrellowUI::PanelGrid::designHeight);
    return { (int) (width / height * (float) defaultHeight), defaultHeight };
}
