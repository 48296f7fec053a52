/*
 * Extracts an embedded zip archive of factory presets into the presets folder, once:
 * installFactoryPresets first looks for any preset file below the factory folder and returns
 * before touching the archive if one is found. Each entry then passes extractEntry's path checks
 * before writeEntry replaces the file on disk. The first refused or failing entry ends the run,
 * and the entries already written stay in place.
 */
#include "FactoryPresetInstaller.h"

#include "PresetLocations.h"

#include <BinaryData.h>

namespace ZibPresetMenu
{
    namespace
    {
        bool passesThroughLink (const juce::File& target, const juce::File& folder)
        {
            // Checks every component from the target up to, but not including, the folder itself,
            // so a link anywhere below the folder is refused.
            for (auto f = target; f != folder && f.isAChildOf (folder); f = f.getParentDirectory())
                if (f.isSymbolicLink())
                    return true;

            return false;
        }

        bool leavesFolder (const juce::String& path)
        {
            if (path.startsWithChar ('/') || juce::File::isAbsolutePath (path))
                return true;

            // Backslashes were already turned into slashes by extractEntry, so splitting on '/'
            // alone finds every component.
            for (const auto& part : juce::StringArray::fromTokens (path, "/", ""))
                if (part == "..")
                    return true;

            return false;
        }

        bool writeEntry (juce::ZipFile& zip, int index, const juce::File& target)
        {
            const auto* entry = zip.getEntry (index);
            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));

            if (in == nullptr || target.isDirectory())
                return false;

            // FileOutputStream writes after the end of an existing file, so the old file is
            // deleted first to be replaced rather than extended.
            if (target.exists() && ! target.deleteFile())
                return false;

            if (! target.getParentDirectory().createDirectory())
                return false;

            {
                juce::FileOutputStream out (target);
                if (out.failedToOpen())
                    return false;

                const auto written = out.writeFromInputStream (*in, -1);
                out.flush();

                // Comparing the byte count with the entry's size catches a stream that ended
                // early.
                if (out.getStatus().failed() || written != entry->uncompressedSize)
                    return false;
            }

            target.setLastModificationTime (entry->fileTime);
            return true;
        }

        bool extractEntry (juce::ZipFile& zip, int index, const juce::File& folder)
        {
            const auto* entry = zip.getEntry (index);
            const auto path = entry->filename.replaceCharacter ('\\', '/');

            // An entry with an empty name is skipped without stopping the extraction.
            if (path.isEmpty())
                return true;

            if (leavesFolder (path) || entry->isSymbolicLink)
                return false;

            const auto target = folder.getChildFile (path);

            // A second guard after the textual check: the resolved file must still lie inside the
            // folder.
            if (! target.isAChildOf (folder) || passesThroughLink (target, folder))
                return false;

            if (path.endsWithChar ('/'))
                return target.createDirectory().wasOk();

            return writeEntry (zip, index, target);
        }
    }

    bool factoryPresetsPresent (const juce::File& presetsFolder)
    {
        const auto factory = PresetLocations::factoryFolder (presetsFolder);
        if (! factory.isDirectory())
            return false;

        for (const auto& found : juce::RangedDirectoryIterator (factory, true, "*" + PresetLocations::presetExtension(),
                                                                juce::File::findFiles, juce::File::FollowSymlinks::noCycles))
        {
            juce::ignoreUnused (found);
            return true;
        }

        return false;
    }

    FactoryInstallOutcome installFactoryPresets (const juce::File& presetsFolder, const void* zipData, size_t zipSize)
    {
        if (presetsFolder.getFullPathName().isNotEmpty() && ! presetsFolder.exists())
            presetsFolder.createDirectory();

        if (factoryPresetsPresent (presetsFolder))
            return FactoryInstallOutcome::alreadyInstalled;

        auto outcome = FactoryInstallOutcome::extracted;

        // Missing archive data or a presets folder that could not be created stops the run before
        // any extraction; an archive with no entries counts as extracted.
        if (zipData == nullptr || zipSize == 0 || ! presetsFolder.isDirectory())
        {
            outcome = FactoryInstallOutcome::stopped;
        }
        else
        {
            // The stream reads the caller's bytes in place, so zipData must stay valid while zip
            // is in use.
            juce::MemoryInputStream stream (zipData, zipSize, false);
            juce::ZipFile zip (stream);

            for (int i = 0; i < zip.getNumEntries(); ++i)
            {
                if (! extractEntry (zip, i, presetsFolder))
                {
                    outcome = FactoryInstallOutcome::stopped;
                    break;
                }
            }
        }

        // Removes the folder with its content; a link of that name is removed without following it.
        const auto macJunk = presetsFolder.getChildFile ("__MACOSX");
        // A link whose target is missing may not report exists(), so isSymbolicLink is checked as
        // well.
        if (macJunk.exists() || macJunk.isSymbolicLink())
            macJunk.deleteRecursively (false);

        return outcome;
    }

    void installFactoryPresets()
    {
        installFactoryPresets (PresetLocations::presetsFolder(), BinaryData::Factory_Presets_zip,
                               (size_t) BinaryData::Factory_Presets_zipSize);
    }
}
