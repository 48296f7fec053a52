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

    // The window handler asks the derived editor's getDefaultSize, so it is made once every
    // constructor has finished.
    juce::WeakReference<ZibAudioProcessorEditor> weakThis (this);
    juce::MessageManager::callAsync ([weakThis]
    {
        if (auto* self = weakThis.get())
            self->createWindowHandlerOnceOnScreen();
    });

    if (content == nullptr)
        addAndMakeVisible (*genEditor);

    setSize (initialWidth, initialHeight);

    visualiserFramerate = std::make_unique<VisualiserFramerate>();
    visualiserFramerate->callback = [this] { pollOutputValues(); };
    visualiserFramerate->startTimer (pollIntervalMs);
}

ZibAudioProcessorEditor::~ZibAudioProcessorEditor()
{
    stopTimer();

    {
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
    const auto [width, height] = getDefaultSize();
    windowHandler = std::make_unique<ZibAudio::PluginWindowHandler> (*this, getWindowSettingsFile(), width, height,
                                                                     true, true, 0.4, 4.0, std::function<void()>());
}

bool ZibAudioProcessorEditor::isInAWindowNotOnScreen() const
{
    return getParentComponent() != nullptr && getPeer() == nullptr;
}

void ZibAudioProcessorEditor::createWindowHandlerOnceOnScreen()
{
    if (isInAWindowNotOnScreen())
    {
        handlerWaitsForScreen = true;
        return;
    }

    handlerWaitsForScreen = false;
    createWindowHandler();
}

void ZibAudioProcessorEditor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();

    if (! handlerWaitsForScreen || isInAWindowNotOnScreen())
        return;

    // Posted, not made here: the host may be in the middle of attaching the view. The step runs
    // on the next turn of the loop that now runs the plug-in's messages, the host's own.
    handlerWaitsForScreen = false;
    juce::WeakReference<ZibAudioProcessorEditor> weakThis (this);
    juce::MessageManager::callAsync ([weakThis]
    {
        if (auto* self = weakThis.get())
            self->createWindowHandlerOnceOnScreen();
    });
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
    if (! initDone && ! tryInitialFocus())
        startTimer (focusRetryMs);

    if (genEditor->isVisible() && genEditor->getParentComponent() != nullptr)
        genEditor->setBounds (0, 0, getWidth(), getHeight());

    if (windowHandler != nullptr)
    {
        const juce::ScopedLock sl (windowHandler->lock);
        windowHandler->startTimer (500);
    }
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
    for (int i = 0; i < 6 && i < (int) outputs.size(); ++i)
        visualiserValueChanged (i, outputs[(size_t) i].load());
}
