/*
 * Implements the base editor. The constructor builds the generic editor on the processor's wrapper
 * and shows it only when no content is given, sets an 800 by 500 size, starts the output poll and,
 * for the plain editor, makes the window handler. resized and a 100 ms timer keep trying to grab
 * the keyboard focus until the editor is showing, then the timer stops. The destructor stops the
 * timer and clears the preset hook before the members go.
 */
#include "ZibAudioProcessorEditor.h"

#include "engine/StateIdentifiers.h"
#include "engine/ZibAudioProcessor.h"

VisualiserFramerate::~VisualiserFramerate()
{
    stopTimer();
}

void VisualiserFramerate::timerCallback()
{
    if (callback)
        callback();
}

//==============================================================================
ZibAudioProcessorEditor::ZibAudioProcessorEditor (ZibAudioProcessor& owner, juce::Component* content)
    : juce::AudioProcessorEditor (owner),
      baseProcessor (owner)
{
    genEditor = std::make_unique<GenEditor> (*owner.genWrapper);

    if (content == nullptr)
        addAndMakeVisible (*genEditor);

    setSize (initialWidth, initialHeight);

    visualiserFramerate = std::make_unique<VisualiserFramerate>();
    // The lambda captures this, so the destructor resets visualiserFramerate, whose destructor
    // stops its timer, before the editor is gone.
    visualiserFramerate->callback = [this] { pollOutputValues(); };
    visualiserFramerate->startTimer (pollIntervalMs);

    // An editor with its own face makes the handler at the end of its own constructor.
    if (content == nullptr)
        createWindowHandler();
}

ZibAudioProcessorEditor::~ZibAudioProcessorEditor()
{
    stopTimer();

    {
        // Taking hookLock makes the clearing wait for any other holder of that lock.
        const juce::ScopedLock sl (baseProcessor.hookLock);
        baseProcessor.onPresetLoaded = nullptr;
    }

    masterReference.clear();
    visualiserFramerate.reset();
    windowHandler.reset();
    genEditor.reset();
}

juce::File ZibAudioProcessorEditor::getWindowSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile ("Application Support")
               .getChildFile ("Zib Audio")
               .getChildFile (StateIds::productName)
               .getChildFile ("WindowSettings");
}

void ZibAudioProcessorEditor::createWindowHandler()
{
    jassert (windowHandler == nullptr);
    const auto [width, height] = getDefaultSize();
    // getDefaultSize is virtual, so this gives a derived editor's size only when that editor's
    // constructor calls it.
    windowHandler = std::make_unique<ZibAudio::PluginWindowHandler> (*this, getWindowSettingsFile(), width, height,
                                                                     true, true, 0.4, 4.0, std::function<void()>());
}

//==============================================================================
bool ZibAudioProcessorEditor::tryInitialFocus()
{
    if (! (isShowing() || isOnDesktop()))
        return false;

    grabKeyboardFocus();
    initDone = true;
    stopTimer();
    return true;
}

void ZibAudioProcessorEditor::timerCallback()
{
    if (initDone)
    {
        stopTimer();
        return;
    }

    if (! tryInitialFocus())
        startTimer (focusRetryMs);
}

void ZibAudioProcessorEditor::resized()
{
    // The constructor's setSize calls resized before the editor is showing, so a failed attempt is
    // retried every 100 ms by timerCallback.
    if (! initDone && ! tryInitialFocus())
        startTimer (focusRetryMs);

    // The generic editor fills the editor only when it has a parent; when content is given, its
    // bounds are left alone.
    if (genEditor->isVisible() && genEditor->getParentComponent() != nullptr)
        genEditor->setBounds (0, 0, getWidth(), getHeight());

    if (windowHandler != nullptr)
        windowHandler->editorResized();
}

void ZibAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff23272a));
}

//==============================================================================
int ZibAudioProcessorEditor::getControlParameterIndex (juce::Component& component)
{
    const auto name = component.getName();
    const auto& names = baseProcessor.genWrapper->paramNames;

    for (int i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return i;

    // Names must match exactly, and the first match wins; with no match, the derived editor's
    // fallback decides.
    return getFallbackControlParameterIndex (component);
}

int ZibAudioProcessorEditor::getFallbackControlParameterIndex (juce::Component&)
{
    return -1;
}

std::pair<int, int> ZibAudioProcessorEditor::getDefaultSize()
{
    return { 500, 500 };
}

void ZibAudioProcessorEditor::visualiserValueChanged (int, float)
{
}

void ZibAudioProcessorEditor::pollOutputValues()
{
    auto& outputs = baseProcessor.genWrapper->outputValues;
    // At most six outputs are polled: with four outputs, only indices 0 to 3 are reported.
    for (int i = 0; i < 6 && i < (int) outputs.size(); ++i)
        visualiserValueChanged (i, outputs[(size_t) i].load());
}
