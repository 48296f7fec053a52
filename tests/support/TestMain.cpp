#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
    // Tests never read or write the real user's folders: HOME points at a fresh temporary folder.
    void useTemporaryHome()
    {
        char pattern[] = "/tmp/drellow-test-home-XXXXXX";
        if (const char* folder = mkdtemp (pattern))
        {
            setenv ("HOME", folder, 1);
            unsetenv ("XDG_CONFIG_HOME");
        }
    }
}

// Every test binary runs with a JUCE message manager on the main thread, as a host would have.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    std::signal (SIGPIPE, SIG_IGN); // a display connection closed under a test must not end the process
    useTemporaryHome();
    if (! ::testing::GTEST_FLAG (list_tests))
        TestSupport::prepareVirtualDisplay();
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
