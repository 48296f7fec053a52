#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace ZibAudio
{

// Opens a file with the desktop's default application for its type.
//
// On Linux the desktop's opener (xdg-open) is started directly with an argument vector, never
// through a shell, so no character of the path can be taken as a command. The child is
// detached from the plug-in's process: nothing waits for the viewer and no zombie is left.
//
// Owners hold a `Function` (the system opener by default) so that tests can put their own in.
struct DesktopOpener
{
    using Function = std::function<bool (const juce::File&)>;

    // The argument vector for opening the file: the opener's name, then the full path.
    static juce::StringArray argumentsFor (const juce::File& file);

    // Starts the opener for the file. Returns false when the file does not exist or the
    // opener could not be started.
    static bool openWithSystem (const juce::File& file);

    // Starts a detached program with this argument vector (the first entry is looked up on
    // PATH); no shell sees any of it. Returns false when it could not be started.
    static bool startDetached (const juce::StringArray& arguments);
};

} // namespace ZibAudio
