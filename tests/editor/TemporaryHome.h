#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME at a fresh temporary folder for the lifetime of the object, so that the user
// application-data folder (~/.config) is the test's own.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* old = std::getenv ("HOME"))
            previousHome = old;
        if (const char* old = std::getenv ("XDG_CONFIG_HOME"))
            previousConfig = old;
        if (const char* old = std::getenv ("XDG_CACHE_HOME"))
            previousCache = old;

        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("drellow-editor-test-home-" + juce::Uuid().toString());
        (void) folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
        // Caches (fontconfig's) stay where they were, so nothing is written here after the test.
        if (previousCache.isEmpty() && previousHome.isNotEmpty())
            setenv ("XDG_CACHE_HOME", (previousHome + "/.cache").toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previousHome.isNotEmpty())
            setenv ("HOME", previousHome.toRawUTF8(), 1);
        if (previousConfig.isNotEmpty())
            setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);
        if (previousCache.isNotEmpty())
            setenv ("XDG_CACHE_HOME", previousCache.toRawUTF8(), 1);
        else
            unsetenv ("XDG_CACHE_HOME");
        // Locked settings files keep their folder deletable; restore write bits anyway.
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, true))
            (void) f.setReadOnly (false);
        (void) folder.deleteRecursively();
    }

    juce::File getFolder() const { return folder; }

    juce::File settingsFolder() const
    {
        return folder.getChildFile (".config/Application Support/Zib Audio/Drellow");
    }

private:
    juce::File folder;
    juce::String previousHome, previousConfig, previousCache;
};
