// The sorted preset list and the previous and next steps through it.
#include "Presets.h"

namespace ZibPresetMenu
{
    void Presets::refreshPresetList()
    {
        const juce::ScopedLock lock (presetListLock);

        presetList.clear();
        presetList.minimiseStorageOverheads();

        // One scan serves the list (files whose names end with the extension) and the browser.
        const auto files = PresetBrowser::ElementContainer::scanFiles (presetsFolder);
        const auto wildcard = "*" + presetExtension;

        for (const auto& file : files)
            if (file.getFileName().matchesWildcard (wildcard, ! juce::File::areFileNamesCaseSensitive()))
                presetList.add (file.getFullPathName());

        presetList.sort (true);

        presetBrowser.elementContainer.rebuildPresetBrowser (files);
    }

    int Presets::indexOfCurrentPreset()
    {
        const juce::ScopedLock lock (presetListLock);

        const auto preset = getCurrentPreset();

        for (int i = 0; i < presetList.size(); ++i)
            if (juce::File (presetList[i]) == preset)
                return i;

        return 0;
    }

    void Presets::loadPresetAt (int index)
    {
        const juce::ScopedLock lock (presetListLock);

        const auto file = (unsigned int) index < (unsigned int) presetList.size() ? juce::File (presetList[index]) : juce::File();
        loadCurrentStateFromPreset (file, false);
    }

    void Presets::loadNextPreset()
    {
        const int current = indexOfCurrentPreset();

        int count = 0;
        {
            const juce::ScopedLock lock (presetListLock);
            count = presetList.size();
        }

        loadPresetAt ((current + 1) % juce::jmax (count, 1));
    }

    void Presets::loadPreviousPreset()
    {
        const int current = indexOfCurrentPreset();

        if (current >= 1)
        {
            loadPresetAt (current - 1);
            return;
        }

        int count = 0;
        {
            const juce::ScopedLock lock (presetListLock);
            count = presetList.size();
        }

        loadPresetAt (juce::jmax (count, 1) - 1);
    }
}
