#pragma once

#include "PresetBarButtons.h"
#include "PresetBrowser.h"
#include "PresetsBgOverlay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

class ZibAudioProcessor;

namespace ZibPresetMenu
{
    // The preset bar: owned by the processor for its whole life and shown in the product editor's
    // header strip. It holds the presets folder, the current preset and its modified mark, the
    // sorted preset list, the browser, the bar's buttons and the file dialogs.
    class Presets : public juce::Component,
                    public juce::AudioProcessorValueTreeState::Listener,
                    public juce::ValueTree::Listener
    {
    public:
        // The round button that closes the open browser.
        class CloseButton : public juce::Button
        {
        public:
            CloseButton();
            ~CloseButton() override;

            void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

            std::unique_ptr<juce::Drawable> normalIcon;
            std::unique_ptr<juce::Drawable> hoverIcon;

        private:
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CloseButton)
        };

        // What the bar asks of a file dialog ("Load Preset", "Save Preset").
        struct FileDialogRequest
        {
            juce::String title;
            juce::File startLocation;
            juce::String filePattern;
            int flags = 0;  // juce::FileBrowserComponent flags
        };

        // Opens a dialog and later calls back on the message thread with the chosen file (an
        // empty file when it was cancelled).
        using FileDialogLauncher = std::function<void (const FileDialogRequest&, std::function<void (const juce::File&)>)>;

        // Asks whether an existing file may be replaced; calls back with the answer.
        using ReplaceQuestion = std::function<void (const juce::File&, std::function<void (bool replace)>)>;

        Presets (ZibAudioProcessor& processor, const juce::String& defaultPresetName);
        ~Presets() override;

        //==============================================================================
        // Parameter tree and modified mark
        void connectAPVTSListener (juce::AudioProcessorValueTreeState& apvts);
        void parameterChanged (const juce::String& parameterID, float newValue) override;
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
        void updateUndoRedoButtons();

        //==============================================================================
        // Preset files
        void loadCurrentStateFromPreset (juce::File file, bool loadNow);
        void saveCurrentStateAsPreset();

        //==============================================================================
        // Preset list and stepping
        void refreshPresetList();
        int indexOfCurrentPreset();
        void loadPresetAt (int index);
        void loadNextPreset();
        void loadPreviousPreset();

        //==============================================================================
        // Browser and button actions
        void showPresetBrowser (bool show);
        void closePresetBrowser();
        void revealPresetsFolder();
        void undoChange();
        void redoChange();

        //==============================================================================
        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;
        void parentHierarchyChanged() override;

        //==============================================================================
        // The name field's text: the current preset's name (with "*" when modified) or "PRESETS".
        juce::String nameText() const;

        // The largest height, in steps of 0.1 down from startHeight, at which the text's width
        // (rounded up) fits the budget; never below minimumNameHeight.
        static float fittedNameHeight (const juce::Font& font, const juce::String& text, float startHeight, int budget);
        static constexpr float minimumNameHeight = 1.0f;

        // The name field's typeface, made once from the embedded font.
        static const juce::Font& nameFont();

        // The height the name text is drawn at for the current size and text.
        float nameTextHeight() const;

        // A copy of currentPreset. A session restore may load a preset on the host's thread while
        // the bar paints: the bar's own reads and the loader's write go through one lock.
        juce::File getCurrentPreset() const
        {
            const juce::SpinLock::ScopedLockType lock (currentPresetLock);
            return currentPreset;
        }

        // True while a repaint for a change from another thread is still to be made.
        bool isRepaintPending() const noexcept { return repaintRequested.load(); }

        //==============================================================================
        juce::File presetsFolder;
        juce::File currentPreset;
        std::atomic<bool> currentPresetModified { false };
        juce::String presetExtension;
        ZibAudioProcessor& processor;
        PresetBrowser::Browser presetBrowser;
        std::unique_ptr<PresetsBgOverlay> bgOverlay;
        SavePresetButton saveButton;
        ManagePresetsButton manageButton;
        ArrowButton undoButton { ArrowButton::undo };
        ArrowButton redoButton { ArrowButton::redo };
        ArrowButton previousButton { ArrowButton::previous };
        ArrowButton nextButton { ArrowButton::next };
        juce::Rectangle<int> nameArea;
        std::atomic<bool> isNameHovered { false };
        std::atomic<bool> isNamePressed { false };
        float backgroundAlpha = 1.0f;
        juce::Colour backgroundColour { 0xff1a1a1a };
        juce::Colour outlineColour { 0xffb3b3b3 };
        int headerHeight = -999;
        // The part of the parent that the open browser and its overlay cover (the header strip
        // at its top); empty: the whole parent.
        juce::Rectangle<int> browserArea;
        juce::ValueTree internalsTree;
        juce::CriticalSection presetListLock;
        juce::StringArray presetList;
        CloseButton closeButton;
        std::unique_ptr<juce::FileChooser> saveChooser;
        std::unique_ptr<juce::FileChooser> loadChooser;
        juce::String defaultPresetName;
        std::atomic<bool> loadDefaultPreset { true };

        // The dialogs go through these when set (tests set them); otherwise the system's file
        // dialog and an alert window are used.
        FileDialogLauncher fileDialogLauncher;
        ReplaceQuestion replaceQuestion;

    private:
        class RepaintPoller;

        struct NameLabel
        {
            juce::String text;
            float height = 0.0f;
        };

        NameLabel nameLabel() const;

        struct FittedHeight
        {
            juce::String text;
            int budget = 0;
            float startHeight = -1.0f;
            float height = 0.0f;
        };

        mutable FittedHeight fittedCache;

        static Presets& installFactoryPresetsFor (Presets& presets);

        // The load of a file; false when the file holds no readable preset (nothing changed then).
        bool loadPresetFile (const juce::File& file);
        void keepValuesOfUnlistedParameters (juce::ValueTree& tree) const;
        void openLoadDialog();
        juce::File dialogStartLocation() const;
        void launchFileDialog (const FileDialogRequest& request, std::unique_ptr<juce::FileChooser>& chooser,
                               std::function<void (const juce::File&)> onResult);
        void finishSave (const juce::File& chosen);
        void storePreset (const juce::XmlElement& preset, const juce::File& target);
        void postRepaint();
        void markModified() noexcept;

        std::atomic<bool> repaintRequested { false };
        mutable juce::SpinLock currentPresetLock;
        std::unique_ptr<RepaintPoller> repaintPoller;

        JUCE_DECLARE_WEAK_REFERENCEABLE (Presets)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Presets)
    };
}
