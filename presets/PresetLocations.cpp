/*
 * Builds the preset file extension and the per-user presets folder path. The folder's root is a
 * process-wide override, read and written under a spin lock, that falls back to the system
 * application-data directory while it is still an empty file.
 */
#include "PresetLocations.h"

#include "engine/StateIdentifiers.h"

namespace ZibPresetMenu::PresetLocations
{
    namespace
    {
        juce::SpinLock rootLock;
        juce::File& rootOverride()
        {
            // A default-constructed juce::File here means no override is set.
            static juce::File root;
            return root;
        }
    }

    juce::String presetExtension()
    {
        // For example, a product name "Ab Cd-E" gives ".abcdepreset".
        return "." + juce::String (StateIds::productName).removeCharacters (" -").toLowerCase() + "preset";
    }

    void setApplicationDataRoot (const juce::File& root)
    {
        const juce::SpinLock::ScopedLockType lock (rootLock);
        rootOverride() = root;
    }

    juce::File presetsFolder()
    {
        // The override is copied under the lock so that the system lookup and path building run
        // without holding it.
        juce::File root;
        {
            const juce::SpinLock::ScopedLockType lock (rootLock);
            root = rootOverride();
        }

        if (root == juce::File())
            root = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

        return root.getChildFile ("Zib Audio").getChildFile (StateIds::productName).getChildFile ("Presets");
    }

    juce::File factoryFolder (const juce::File& folder)
    {
        return folder.getChildFile ("Factory Presets");
    }

    bool isHiddenEntry (const juce::File& entry)
    {
        // Only the first character is checked: ".x" is hidden, "a.x" is not, and an empty name is
        // not hidden.
        return entry.getFileName().startsWithChar ('.');
    }
}
