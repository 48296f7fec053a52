#pragma once

#include <juce_core/juce_core.h>

namespace ZibPresetMenu
{
    // Where the presets live and what they are called.
    namespace PresetLocations
    {
        // ".drellowpreset": "." + the display name without blanks and hyphens, lower-cased, + "preset".
        juce::String presetExtension();

        // The user application-data folder / "Zib Audio" / "Drellow" / "Presets".
        juce::File presetsFolder();

        // The presets folder / "Factory Presets".
        juce::File factoryFolder (const juce::File& presetsFolder);

        // Replaces the user application-data folder for everything created afterwards (an empty
        // file goes back to the system's folder). Tests and tools point it at a folder of their own.
        void setApplicationDataRoot (const juce::File& root);

        // True for names the file manager does not show: on Linux, names beginning with a dot.
        bool isHiddenEntry (const juce::File& entry);
    }
}
