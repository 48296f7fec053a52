/*
 * Holds the SVG text of the row icons and parses each one into a Drawable when a BrowserIcons
 * object is built. Rows reach that object through a shared resource pointer, so the art is parsed
 * again only after every holder is gone. Each icon comes in a normal and a hover form, and folders
 * also come in open and closed forms.
 */
#include "PresetBrowserIcons.h"

namespace ZibPresetMenu::PresetBrowser
{
    // Each document starts with an empty rectangle the size of its view box, so that the icon is
    // fitted by its view box and not by the extent of its shapes.
    const char* const IconArt::folderClosed =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 25.67 22">)"
        R"(<rect width="25.67" height="22" fill="none"/>)"
        R"(<g id="Icon_ionic-ios-folder" opacity="0.75">)"
        R"(<path fill="#ebebeb" d="M0 3a3 3 0 0 1 3-3h6.2a2.4 2.4 0 0 1 1.9 0.9l1.6 2.1h10a3 3 0 0 1 3 3v1.5H0Z"/>)"
        R"(<path fill="#ebebeb" d="M0 8.5h25.67V19a3 3 0 0 1-3 3H3a3 3 0 0 1-3-3Z"/>)"
        R"(</g></svg>)";

    // The same folder as folderClosed but without the group's 0.75 opacity, so it draws at full
    // strength under the mouse.
    const char* const IconArt::folderClosedHover =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 25.67 22">)"
        R"(<rect width="25.67" height="22" fill="none"/>)"
        R"(<g id="Icon_ionic-ios-folder">)"
        R"(<path fill="#ebebeb" d="M0 3a3 3 0 0 1 3-3h6.2a2.4 2.4 0 0 1 1.9 0.9l1.6 2.1h10a3 3 0 0 1 3 3v1.5H0Z"/>)"
        R"(<path fill="#ebebeb" d="M0 8.5h25.67V19a3 3 0 0 1-3 3H3a3 3 0 0 1-3-3Z"/>)"
        R"(</g></svg>)";

    // Open folders are drawn as grey outlines rather than filled shapes.
    const char* const IconArt::folderOpen =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 28 24.15">)"
        R"(<rect width="28" height="24.15" fill="none"/>)"
        R"(<g id="Icon_ionic-ios-folder-open" fill="none" stroke="#8d8d8d" stroke-miterlimit="10">)"
        R"(<path d="M2.5 9.5V3.3A1.8 1.8 0 0 1 4.3 1.5h6.4l2 2.4h10.8a1.8 1.8 0 0 1 1.8 1.8v3.8"/>)"
        R"(<path d="M0.6 9.5H27.4l-2.6 12.4a2 2 0 0 1-1.96 1.6H5.16a2 2 0 0 1-1.96-1.6Z"/>)"
        R"(</g></svg>)";

    // Every coordinate, the view box and the stroke width are about 0.96 of folderOpen's, so once
    // fitted to the same square it draws at nearly the same size.
    const char* const IconArt::folderOpenHover =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 26.96 23.26">)"
        R"(<rect width="26.96" height="23.26" fill="none"/>)"
        R"(<g id="Icon_ionic-ios-folder-open" fill="none" stroke="#8d8d8d" stroke-miterlimit="10" stroke-width="0.96">)"
        R"(<path d="M2.41 9.15V3.18A1.73 1.73 0 0 1 4.14 1.44h6.16l1.93 2.31h10.4a1.73 1.73 0 0 1 1.73 1.73v3.66"/>)"
        R"(<path d="M0.58 9.15H26.38l-2.5 11.94a1.93 1.93 0 0 1-1.89 1.54H4.97a1.93 1.93 0 0 1-1.89-1.54Z"/>)"
        R"(</g></svg>)";

    // Three slider tracks, each with its handle at a different place.
    const char* const IconArt::preset =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 164 140">)"
        R"(<rect width="164" height="140" fill="none"/>)"
        R"(<g fill="#4d4d4d">)"
        R"(<rect x="6" y="22" width="152" height="8" rx="4"/><circle cx="48" cy="26" r="18"/>)"
        R"(<rect x="6" y="66" width="152" height="8" rx="4"/><circle cx="116" cy="70" r="18"/>)"
        R"(<rect x="6" y="110" width="152" height="8" rx="4"/><circle cx="78" cy="114" r="18"/>)"
        R"(</g></svg>)";

    // Repeats preset's shapes with a lighter fill, #999 against #4d4d4d.
    const char* const IconArt::presetHover =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 164 140">)"
        R"(<rect width="164" height="140" fill="none"/>)"
        R"(<g fill="#999">)"
        R"(<rect x="6" y="22" width="152" height="8" rx="4"/><circle cx="48" cy="26" r="18"/>)"
        R"(<rect x="6" y="66" width="152" height="8" rx="4"/><circle cx="116" cy="70" r="18"/>)"
        R"(<rect x="6" y="110" width="152" height="8" rx="4"/><circle cx="78" cy="114" r="18"/>)"
        R"(</g></svg>)";

    namespace
    {
        std::unique_ptr<juce::Drawable> parse (const char* text)
        {
            // The text must end with a null character; its length is passed without it.
            const auto length = std::strlen (text);
            // createFromImageData recognises SVG text as well as image formats and returns null
            // for anything it cannot read. Rows skip drawing a null icon.
            return juce::Drawable::createFromImageData (text, length);
        }
    }

    // Members are initialised in their declared order, and each document is parsed exactly once
    // per BrowserIcons object.
    BrowserIcons::BrowserIcons()
        : folderClosed (parse (IconArt::folderClosed)),
          folderClosedHover (parse (IconArt::folderClosedHover)),
          folderOpen (parse (IconArt::folderOpen)),
          folderOpenHover (parse (IconArt::folderOpenHover)),
          preset (parse (IconArt::preset)),
          presetHover (parse (IconArt::presetHover))
    {
    }
}
