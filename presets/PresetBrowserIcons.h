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

    // The row icons, parsed once and shared by every row while any row exists.
    struct BrowserIcons
    {
        BrowserIcons();

        std::unique_ptr<juce::Drawable> folderClosed, folderClosedHover, folderOpen, folderOpenHover, preset, presetHover;
    };
}
