#pragma once

#include <juce_core/juce_core.h>

namespace ZibPresetMenu
{
    enum class FactoryInstallOutcome
    {
        alreadyInstalled, // a preset file lies below "Factory Presets": nothing was extracted
        extracted,        // every entry of the archive was extracted
        stopped           // extraction stopped at an entry that failed or was refused
    };

    // Unpacks the embedded factory presets into the user's presets folder unless a factory preset
    // is already there. Reports nothing.
    void installFactoryPresets();

    // The same for any presets folder and archive. Entries are extracted in archive order; an entry
    // that would leave the folder (an absolute path, "..") or reach through a symbolic link, a link
    // entry, or one that cannot be written stops the extraction there. "__MACOSX" in the presets
    // folder is removed after every extraction.
    FactoryInstallOutcome installFactoryPresets (const juce::File& presetsFolder, const void* zipData, size_t zipSize);

    // True when at least one preset file lies anywhere below the folder's "Factory Presets".
    bool factoryPresetsPresent (const juce::File& presetsFolder);
}
