#include "HostActivation.h"

#include <juce_core/juce_core.h>

namespace ZibAudio
{

void bringHostApplicationToFront()
{
    if (juce::SystemStats::isRunningInAppExtensionSandbox())
        return;

    // macOS activates the host with -[NSApplication activateIgnoringOtherApps:YES]. Linux window
    // managers give a plug-in no such call: the host's window stacking is left to the host, and
    // this layer does nothing.
}

} // namespace ZibAudio
