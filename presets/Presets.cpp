// The preset component: construction, the connection to the parameter tree, the modified mark
// and the bar's button actions.
#include "Presets.h"

#include "FactoryPresetInstaller.h"
#include "PresetLocations.h"
#include "engine/StateIdentifiers.h"
#include "engine/ZibAudioProcessor.h"

#include <BinaryData.h>

namespace ZibPresetMenu
{
    // Changes can come from any thread, the audio thread included, where nothing may allocate or
    // lock: they only set a flag, and this timer, running on the message thread while the bar is
    // in an editor, turns the flag into a repaint.
    class Presets::RepaintPoller : public juce::Timer
    {
    public:
        explicit RepaintPoller (Presets& p) : owner (p) {}
        ~RepaintPoller() override { stopTimer(); }

        void timerCallback() override
        {
            if (owner.repaintRequested.exchange (false))
                owner.repaint();
        }

        static constexpr int intervalMs = 30;

    private:
        Presets& owner;
    };

    Presets& Presets::installFactoryPresetsFor (Presets& presets)
    {
        installFactoryPresets (presets.presetsFolder, BinaryData::Factory_Presets_zip,
                               (size_t) BinaryData::Factory_Presets_zipSize);
        return presets;
    }

    Presets::Presets (ZibAudioProcessor& p, const juce::String& defaultName)
        : presetsFolder (PresetLocations::presetsFolder()),
          presetExtension (PresetLocations::presetExtension()),
          processor (p),
          presetBrowser (installFactoryPresetsFor (*this)),
          defaultPresetName (defaultName),
          repaintPoller (std::make_unique<RepaintPoller> (*this))
    {
        // Made here, once, so that later weak references from other threads only read it.
        juce::WeakReference<Presets> makeMaster (this);

        setAlwaysOnTop (true);
        refreshPresetList();

        addAndMakeVisible (saveButton);
        saveButton.setTooltip ("save");
        saveButton.onClick = [this] { saveCurrentStateAsPreset(); };

        addAndMakeVisible (manageButton);
        manageButton.onClick = [this] { revealPresetsFolder(); };

        addAndMakeVisible (undoButton);
        addAndMakeVisible (redoButton);
        addAndMakeVisible (previousButton);
        addAndMakeVisible (nextButton);
        undoButton.onClick = [this] { undoChange(); };
        redoButton.onClick = [this] { redoChange(); };
        previousButton.onClick = [this] { loadPreviousPreset(); };
        nextButton.onClick = [this] { loadNextPreset(); };

        closeButton.setAlwaysOnTop (true);
        closeButton.onClick = [this] { closePresetBrowser(); };
    }

    Presets::~Presets()
    {
        // Posted callbacks find the component gone from here on. The processor has already
        // destroyed its wrapper (parameter tree, undo manager): nothing here may reach it.
        masterReference.clear();
        repaintPoller->stopTimer();

        if (internalsTree.isValid())
            internalsTree.removeListener (this);
    }

    //==============================================================================
    void Presets::connectAPVTSListener (juce::AudioProcessorValueTreeState& apvts)
    {
        if (! apvts.state.isValid() || apvts.state.getNumChildren() == 0)
        {
            juce::WeakReference<Presets> weak (this);
            juce::Timer::callAfterDelay (10, [weak, &apvts]
            {
                if (auto* self = weak.get())
                    self->connectAPVTSListener (apvts);
            });
            return;
        }

        for (const auto& child : apvts.state)
            apvts.addParameterListener (child.getProperty (StateIds::id).toString(), this);

        internalsTree = processor.genWrapper != nullptr ? processor.genWrapper->internalsTree : juce::ValueTree();
        if (internalsTree.isValid())
            internalsTree.addListener (this);

        updateUndoRedoButtons();

        if (defaultPresetName.isNotEmpty() && loadDefaultPreset.load())
        {
            const auto file = presetsFolder.getChildFile (defaultPresetName);
            if (file.existsAsFile())
                loadCurrentStateFromPreset (file, false);
        }
    }

    void Presets::markModified() noexcept
    {
        currentPresetModified.store (true);
        repaintRequested.store (true);
    }

    void Presets::parameterChanged (const juce::String&, float)
    {
        markModified();
    }

    void Presets::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
    {
        markModified();
    }

    void Presets::parentHierarchyChanged()
    {
        // The poller only runs while the bar is in an editor; a bar that is shown again paints afresh.
        if (getParentComponent() != nullptr)
            repaintPoller->startTimer (RepaintPoller::intervalMs);
        else
            repaintPoller->stopTimer();
    }

    void Presets::postRepaint()
    {
        juce::WeakReference<Presets> weak (this);
        juce::MessageManager::callAsync ([weak]
        {
            if (auto* self = weak.get())
                self->repaint();
        });
    }

    //==============================================================================
    void Presets::updateUndoRedoButtons()
    {
        // Components are only touched on the message thread; a load on the host's thread posts this.
        if (! juce::MessageManager::existsAndIsCurrentThread())
        {
            juce::WeakReference<Presets> weak (this);
            juce::MessageManager::callAsync ([weak]
            {
                if (auto* self = weak.get())
                    self->updateUndoRedoButtons();
            });
            return;
        }

        if (processor.genWrapper == nullptr)
            return;

        auto& undoManager = processor.genWrapper->undoManager;
        undoButton.setEnabled (undoManager.canUndo());
        redoButton.setEnabled (undoManager.canRedo());

        for (auto* button : { &undoButton, &redoButton })
        {
            if (! button->isEnabled())
            {
                button->isHovered = false;
                button->isPressed = false;
            }
        }

        redoButton.repaint();
        undoButton.repaint();
    }

    void Presets::undoChange()
    {
        if (processor.genWrapper != nullptr)
            processor.genWrapper->undoManager.undo();

        updateUndoRedoButtons();
    }

    void Presets::redoChange()
    {
        if (processor.genWrapper != nullptr)
            processor.genWrapper->undoManager.redo();

        updateUndoRedoButtons();
    }

    void Presets::revealPresetsFolder()
    {
        // Shows the folder in the file manager; without one (or without the folder and its
        // parent) nothing happens and nothing is reported.
        presetsFolder.revealToUser();
    }
}
