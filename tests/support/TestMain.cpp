#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
    // Tests never read or write the real user's folders: HOME points at a fresh temporary folder,
    // removed again when the process ends normally.
    std::string useTemporaryHome()
    {
        char pattern[] = "/tmp/drellow-test-home-XXXXXX";
        const char* folder = mkdtemp (pattern);
        if (folder == nullptr)
            return {};

        setenv ("HOME", folder, 1);
        unsetenv ("XDG_CONFIG_HOME");
        return folder;
    }
}

// Every test binary runs with a JUCE message manager on the main thread, as a host would have.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    std::signal (SIGPIPE, SIG_IGN); // a display connection closed under a test must not end the process
    const auto home = useTemporaryHome();
    if (! ::testing::GTEST_FLAG (list_tests))
        TestSupport::prepareVirtualDisplay();

    int result = 0;
    {
        // Objects deleted at shutdown may still write settings into the home folder.
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }

    if (! home.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all (home, ignored);
    }

    return result;
}
