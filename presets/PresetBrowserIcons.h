#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZibPresetMenu::PresetBrowser
{
    // The SVG documents of the browser's row icons.
    struct IconArt
    {
        static const char* const folderClosed;
        static const char* const folderClosedHover;
        static const char* const folderOpen;
        static const char* const folderOpenHover;
        static const char* const preset;
        static const char* const presetHover;
    };

    // The row icons parsed once and shared by every row while any browser exists; rows take
    // copies, so a tree of hundreds of rows parses each document only once.
    struct BrowserIcons
    {
        BrowserIcons();

        std::unique_ptr<juce::Drawable> folderClosed, folderClosedHover, folderOpen, folderOpenHover, preset, presetHover;

        static std::unique_ptr<juce::Drawable> copyOf (const std::unique_ptr<juce::Drawable>& prototype);
    };
}
