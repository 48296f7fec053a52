// Loading and saving preset files, with the "Load Preset" and "Save Preset" dialogs.
#include "Presets.h"

#include "PresetFile.h"
#include "engine/StateIdentifiers.h"
#include "engine/ZibAudioProcessor.h"

namespace ZibPresetMenu
{
    void Presets::loadCurrentStateFromPreset (juce::File file, bool loadNow)
    {
        juce::WeakReference<Presets> weak (this);

        auto run = [weak, file, loadNow]
        {
            auto* self = weak.get();
            if (self == nullptr)
                return;

            if (file.getFullPathName().isNotEmpty() && file.exists())
                self->loadPresetFile (file);
            else if (! loadNow)
                self->openLoadDialog();

            self->postRepaint();
        };

        if (loadNow)
            run();
        else
            juce::MessageManager::callAsync (std::move (run));
    }

    void Presets::keepValuesOfUnlistedParameters (juce::ValueTree& tree) const
    {
        // A preset leaves the parameters it does not list as they are. Given a state without an
        // entry for a parameter, the parameter tree adds one holding only the id and sets the
        // parameter to its default, as it does for an id-only entry that a file or session holds.
        // So each gets an entry holding its current value, and later saves write that value out.
        auto params = tree.hasType (StateIds::PARAMS) ? tree
                    : tree.hasType (StateIds::ZibbyParamTree) ? tree.getChildWithName (StateIds::PARAMS)
                    : juce::ValueTree();

        if (! params.isValid() || processor.genWrapper == nullptr)
            return;

        auto& apvts = processor.genWrapper->apvts;

        for (const auto& id : processor.genWrapper->paramIds)
        {
            if (params.getChildWithProperty (StateIds::id, id).isValid())
                continue;

            if (auto* parameter = apvts.getParameter (id))
            {
                juce::ValueTree entry (StateIds::PARAM);
                entry.setProperty (StateIds::id, id, nullptr);
                entry.setProperty (StateIds::value, (double) parameter->convertFrom0to1 (parameter->getValue()), nullptr);
                params.appendChild (entry, nullptr);
            }
        }
    }

    bool Presets::loadPresetFile (const juce::File& file)
    {
        auto tree = PresetFile::read (file);
        if (! tree.isValid())
            return false;

        // Session properties never come from a preset file: the current preset and the modified
        // mark are set below, and a second properties child could otherwise start another load.
        for (auto sessionProperties = tree.getChildWithName (StateIds::ZibbyProperties); sessionProperties.isValid();
             sessionProperties = tree.getChildWithName (StateIds::ZibbyProperties))
            tree.removeChild (sessionProperties, nullptr);

        keepValuesOfUnlistedParameters (tree);

        juce::MemoryOutputStream block;
        tree.writeToStream (block);

        if (internalsTree.isValid())
            internalsTree.removeListener (this);

        processor.setStateInformation (block.getData(), (int) block.getDataSize());

        {
            const juce::SpinLock::ScopedLockType lock (currentPresetLock);
            currentPreset = file;
        }
        currentPresetModified = false;

        updateUndoRedoButtons();

        // The editor empties this callback under hookLock when it goes: a copy is taken under the
        // lock and called outside it, so that a callback taking a lock of its own, which another
        // thread may hold while it waits for hookLock, cannot deadlock with that thread.
        std::function<void()> presetLoaded;
        {
            const juce::ScopedLock lock (processor.hookLock);
            presetLoaded = processor.onPresetLoaded;
        }
        if (presetLoaded)
            presetLoaded();

        if (internalsTree.isValid())
            internalsTree.addListener (this);

        juce::WeakReference<Presets> weak (this);
        juce::MessageManager::callAsync ([weak]
        {
            if (auto* self = weak.get())
            {
                self->presetBrowser.repaint();

                if (auto* parent = self->getParentComponent())
                {
                    parent->resized();
                    self->repaint();
                }
            }
        });

        return true;
    }

    //==============================================================================
    juce::File Presets::dialogStartLocation() const
    {
        const auto preset = getCurrentPreset();

        if (preset.getFullPathName().isNotEmpty() && preset.exists() && currentPresetModified.load())
            return preset;

        return presetsFolder;
    }

    void Presets::launchFileDialog (const FileDialogRequest& request, std::unique_ptr<juce::FileChooser>& chooser,
                                    std::function<void (const juce::File&)> onResult)
    {
        if (fileDialogLauncher)
        {
            fileDialogLauncher (request, std::move (onResult));
            return;
        }

        chooser = std::make_unique<juce::FileChooser> (request.title, request.startLocation, request.filePattern, true, false, nullptr);
        chooser->launchAsync (request.flags, [onResult = std::move (onResult)] (const juce::FileChooser& dialog)
        {
            onResult (dialog.getResult());
        });
    }

    void Presets::openLoadDialog()
    {
        using Browser = juce::FileBrowserComponent;
        const FileDialogRequest request { "Load Preset", dialogStartLocation(), "*" + presetExtension,
                                          Browser::openMode | Browser::canSelectFiles | Browser::filenameBoxIsReadOnly };

        juce::WeakReference<Presets> weak (this);
        launchFileDialog (request, loadChooser, [weak] (const juce::File& chosen)
        {
            auto* self = weak.get();
            if (self == nullptr)
                return;

            if (chosen.getFullPathName().isNotEmpty())
                self->loadPresetFile (chosen);

            self->repaint();
        });
    }

    //==============================================================================
    void Presets::saveCurrentStateAsPreset()
    {
        using Browser = juce::FileBrowserComponent;
        const FileDialogRequest request { "Save Preset", dialogStartLocation(), "*" + presetExtension,
                                          Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting };

        juce::WeakReference<Presets> weak (this);
        launchFileDialog (request, saveChooser, [weak] (const juce::File& chosen)
        {
            if (auto* self = weak.get())
                self->finishSave (chosen);
        });
    }

    void Presets::finishSave (const juce::File& chosen)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);

        auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());
        tree.removeChild (tree.getChildWithName (StateIds::ZibbyProperties), nullptr);
        std::shared_ptr<juce::XmlElement> preset (tree.createXml());

        if (chosen.getFullPathName().isEmpty() || preset == nullptr)
            return;

        // A name typed without the extension gets it, so that the list and the browser find the
        // preset. The dialog only asked about replacing the name as typed: a preset that already
        // stands under the completed name is replaced only when the user agrees.
        const auto target = PresetFile::withExtension (chosen, presetExtension);

        if (target != chosen && target.exists())
        {
            juce::WeakReference<Presets> weak (this);
            auto onAnswer = [weak, preset, target] (bool replace)
            {
                if (auto* self = weak.get())
                    if (replace)
                        self->storePreset (*preset, target);
            };

            if (replaceQuestion)
            {
                replaceQuestion (target, std::move (onAnswer));
            }
            else
            {
                const auto options = juce::MessageBoxOptions()
                                         .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                         .withTitle ("Save Preset")
                                         .withMessage ("\"" + target.getFileName() + "\" already exists. Do you want to replace it?")
                                         .withButton ("Replace")
                                         .withButton ("Cancel");
                juce::AlertWindow::showAsync (options, [onAnswer] (int result) { onAnswer (result == 1); });
            }
            return;
        }

        storePreset (*preset, target);
    }

    void Presets::storePreset (const juce::XmlElement& preset, const juce::File& target)
    {
        // A write that failed leaves everything as it was: no refresh, and no load that would
        // find an older file (or open the load dialog) as if the save had worked.
        if (! PresetFile::write (preset, target))
            return;

        refreshPresetList();
        loadCurrentStateFromPreset (target, false);
    }
}
