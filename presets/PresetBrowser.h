#pragma once

#include "PresetBrowserIcons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace ZibPresetMenu
{
    class Presets;

    namespace PresetBrowser
    {
        constexpr int rowHeight = 20;

        // Where a row draws its icon and its text.
        struct RowLayout
        {
            juce::Rectangle<float> icon;   // empty when the row has no icon
            juce::Rectangle<int> text;
        };

        // The row's parts for a row of the given size whose file lies `depth` levels below the
        // presets folder: the indentation and the right margin, the icon square and its gap, the text.
        RowLayout layoutRow (int width, int height, int depth, bool hasIcon);

        // One row of the tree: a folder or a file below the presets folder.
        class Element : public juce::Component
        {
        public:
            Element (juce::File file, Presets& owner);
            ~Element() override;

            void mouseEnter (const juce::MouseEvent&) override;
            void mouseExit (const juce::MouseEvent&) override;
            void mouseUp (const juce::MouseEvent&) override;
            void mouseDoubleClick (const juce::MouseEvent&) override;
            void paint (juce::Graphics&) override;

            // Asked again every time: the disk may have changed since the row was made.
            bool isExistingFolder() const { return file.isDirectory(); }

            // The icon the row shows now, or null.
            const juce::Drawable* currentIcon() const;

            // The number of path components below the presets folder (1 for a top-level row).
            int depth() const noexcept { return depthBelowPresetsFolder; }

            bool showsCurrentPreset() const;

            juce::File file;
            juce::OwnedArray<Element> children;
            bool expanded = false;
            Presets& owner;

        private:
            // Keeps the shared icons alive for as long as any row points into them.
            juce::SharedResourcePointer<BrowserIcons> icons;

        public:
            // The row's icons: drawn only, never changed, so every row of a kind shares one set
            // instead of parsing or copying its own.
            const juce::Drawable* folderClosedIcon = nullptr;
            const juce::Drawable* folderClosedHoverIcon = nullptr;
            const juce::Drawable* folderOpenIcon = nullptr;
            const juce::Drawable* folderOpenHoverIcon = nullptr;
            const juce::Drawable* presetIcon = nullptr;
            const juce::Drawable* presetHoverIcon = nullptr;
            std::atomic<bool> isHovered { false };

        private:
            int depthBelowPresetsFolder = 0;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Element)
        };

        // The scrolled component: every row of the tree is a direct child of it.
        class ElementContainer : public juce::Component
        {
        public:
            explicit ElementContainer (Presets& owner);
            ~ElementContainer() override;

            void resized() override;

            // Rebuilds the tree from the disk (keeping which folders were expanded) and lays it out.
            void rebuildPresetBrowser();

            // The same from the files below the presets folder as a recursive scan lists them,
            // for a caller that has just scanned the folder anyway.
            void rebuildPresetBrowser (const juce::Array<juce::File>& filesBelowPresetsFolder);

            // Every file below the folder, in the order a recursive scan meets them; hidden files
            // included, links to folders followed unless they lead back up.
            static juce::Array<juce::File> scanFiles (const juce::File& folder);

            // 20 for the element plus the heights of its visible descendants.
            static int addRowHeights (const Element& element);

            // Orders an element's children by name (natural order, case ignored, stable), folders first.
            static void sortElements (Element& element);

            Presets& owner;

        private:
            juce::SharedResourcePointer<BrowserIcons> icons;

        public:
            Element rootElement;

        private:
            void layoutElements (juce::OwnedArray<Element>& elements, juce::Rectangle<int>& area, bool shown);

            // Goes one token further down the tree from `parent`, making the row when it is new;
            // returns the level the next token belongs to.
            Element* rowFor (Element& parent, const juce::String& token, const juce::File& file,
                             const juce::StringArray& expandedPaths);
            static void collectExpandedFolders (const Element& element, juce::StringArray& paths);
            void expandSingleTopLevelEntry();

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ElementContainer)
        };

        // The drop-down browser: a viewport over the element container.
        class Browser : public juce::Component
        {
        public:
            explicit Browser (Presets& owner);
            ~Browser() override;

            void resized() override;

            ElementContainer elementContainer;
            juce::Viewport viewport;

        private:
            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Browser)
        };
    }
}
