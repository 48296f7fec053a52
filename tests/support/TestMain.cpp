#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test binary runs with a JUCE message manager on the main thread, as a host would have.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
