#pragma once

#include <juce_core/juce_core.h>

// The oscilloscope's self-tests, built on the framework's unit-test classes. Each test object is
// defined once, in OscilloscopeUnitTests.cpp, and registers itself in the framework's list.

// Runs the tests of the "oscilloscope" category and keeps everything it would log to itself,
// so that a host's console stays quiet.
class OscilloscopeTestRunner : public juce::UnitTestRunner
{
public:
    OscilloscopeTestRunner();

    // Runs every registered oscilloscope test with a random seed. The test objects are shared by
    // the whole process, so runs from different threads take turns.
    void runOscilloscopeTests();

    // The messages of the last run, in order.
    const juce::StringArray& getLog() const noexcept { return log; }

protected:
    void logMessage (const juce::String& message) override;

private:
    juce::StringArray log;
};

// Base of the oscilloscope tests: puts every test in the "oscilloscope" category.
class OscilloscopeUnitTest : public juce::UnitTest
{
public:
    explicit OscilloscopeUnitTest (const juce::String& name);

    static const juce::String category;
};

namespace ZibAudio::Oscilloscope
{
    namespace Helpers
    {
        class HelpersTest : public OscilloscopeUnitTest
        {
        public:
            HelpersTest();
            ~HelpersTest() override;

            void runTest() override;
        };
    }

    class PhasorTest : public OscilloscopeUnitTest
    {
    public:
        PhasorTest();
        ~PhasorTest() override;

        void runTest() override;
    };
}
