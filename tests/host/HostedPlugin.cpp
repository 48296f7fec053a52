/*
 * Gives every test run a fresh temporary HOME through a global test environment, then loads the
 * built VST3 through JUCE's hosting. The bundle folder is found from the binary's path and scanned
 * for its processor class, and an instance is made from that description. Parameters are found by
 * display name and set as normalised host values. Lookups that fail report a non-fatal test
 * failure and return an empty description or null, so the caller's own assertions stop the test.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // The plug-in writes presets and settings under ~/.config: every run gets an empty home folder
    // of its own, so the tests neither read nor change the user's files.
    class TemporaryHome : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            if (const char* home = std::getenv ("HOME"))
                previousHome = home;

            // The Uuid gives each run a folder name of its own, so separate runs never share a
            // home.
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("drellow-host-home-" + juce::Uuid().toString());
            ASSERT_TRUE (folder.createDirectory().wasOk());
            ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        void TearDown() override
        {
            if (previousHome.isNotEmpty())
                ::setenv ("HOME", previousHome.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

    private:
        juce::File folder;
        juce::String previousHome;
    };

    // Registered during static initialisation: the test framework owns the environment and calls
    // SetUp before the first test, so every plug-in instance later sees the new HOME.
    [[maybe_unused]] auto* const temporaryHome = ::testing::AddGlobalTestEnvironment (new TemporaryHome);
}

namespace HostedPlugin
{
    juce::File binaryFile()
    {
        return juce::File (DRELLOW_VST3_BINARY);
    }

    // Three parents up from the binary: x86_64-linux, then Contents, then Drellow.vst3.
    juce::File bundleFolder()
    {
        // .../Drellow.vst3/Contents/x86_64-linux/Drellow.so
        return binaryFile().getParentDirectory().getParentDirectory().getParentDirectory();
    }

    juce::PluginDescription description()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundleFolder().getFullPathName());

        // No class or several both count as failure. The empty description returned then makes
        // create fail as well.
        if (found.size() != 1)
        {
            ADD_FAILURE() << "expected one plug-in class in " << bundleFolder().getFullPathName() << ", found " << found.size();
            return {};
        }

        return *found.getFirst();
    }

    std::unique_ptr<juce::AudioPluginInstance> create()
    {
        juce::VST3PluginFormat format;
        juce::String error;
        auto instance = format.createInstanceFromDescription (description(), 44100.0, 512, error);

        if (instance == nullptr)
            ADD_FAILURE() << "could not create the hosted plug-in: " << error;

        return instance;
    }

    juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        // Names are compared exactly, after truncation to 128 characters.
        for (auto* p : instance.getParameters())
            if (p->getName (128) == name)
                return p;

        ADD_FAILURE() << "no hosted parameter named " << name;
        return nullptr;
    }

    void setNormalised (juce::AudioPluginInstance& instance, const juce::String& name, float value)
    {
        if (auto* p = parameter (instance, name))
            p->setValueNotifyingHost (value);
    }

    void setPlain (juce::AudioPluginInstance& instance, const juce::String& name, float lo, float hi, float value)
    {
        // Maps lo..hi linearly onto 0..1, for example lo -12, hi 12 and value 6 give 18 / 24 =
        // 0.75.
        setNormalised (instance, name, (value - lo) / (hi - lo));
    }
}
