/*
 * Checks the oscilloscope's built-in unit tests, which run when a Processor is constructed. A
 * logger that counts messages, together with gtest's captured stdout and stderr, shows that
 * construction prints nothing. The runner kept in the processor must hold five results with no
 * failures and the expected pass total. summarise folds a runner's results into one count per kind
 * so that runs can be compared. A last test constructs processors on two threads at once and
 * expects every run to give the same totals.
 */
#include "visualiser/Oscilloscope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using ZibAudio::Oscilloscope::Processor;

namespace
{
    // Counts instead of printing, so the test can tell whether any message reached the current
    // logger.
    struct CountingLogger : public juce::Logger
    {
        void logMessage (const juce::String&) override { ++messages; }
        std::atomic<int> messages { 0 };
    };

    struct RunSummary
    {
        int results = 0, failures = 0, passes = 0;
    };

    // Sums failures and passes over every result the runner holds; results is the number of those
    // results.
    RunSummary summarise (const OscilloscopeTestRunner& runner)
    {
        RunSummary summary;
        summary.results = runner.getNumResults();

        for (int i = 0; i < runner.getNumResults(); ++i)
        {
            summary.failures += runner.getResult (i)->failures;
            summary.passes += runner.getResult (i)->passes;
        }

        return summary;
    }

    // sampleToY: 5; next: 4; incValue: 4; on a range: 1000 x 4; against next: 10000.
    constexpr int expectedPasses = 5 + 4 + 4 + 4000 + 10000;
}

TEST (OscilloscopeSelfTests, EachTestIsRegisteredOnce)
{
    const auto tests = juce::UnitTest::getTestsInCategory ("oscilloscope");
    ASSERT_EQ (tests.size(), 2);
    EXPECT_EQ (tests[0]->getName(), "HelpersTest");
    EXPECT_EQ (tests[1]->getName(), "PhasorTest");
}

TEST (OscilloscopeSelfTests, RunAtConstructionPassAndPrintNothing)
{
    CountingLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();

    auto capture = std::make_unique<Processor>();

    const auto out = ::testing::internal::GetCapturedStdout();
    const auto err = ::testing::internal::GetCapturedStderr();
    // Unset before the logger goes out of scope, so no later test logs through a destroyed object.
    juce::Logger::setCurrentLogger (nullptr);

    EXPECT_EQ (logger.messages.load(), 0);
    EXPECT_EQ (out, "");
    EXPECT_EQ (err, "");

    const auto& runner = capture->testRunner;
    const char* const expectedNames[] = { "sampleToY", "Phasor::next()", "Phasor::incValue(FloatType, numSteps",
                                          "Phasor::incValue(FloatType, FloatType, FloatType, int)",
                                          "Phasor::incValue vs Phasor::next" };
    ASSERT_EQ (runner.getNumResults(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (runner.getResult (i)->subcategoryName, expectedNames[i]);
        EXPECT_EQ (runner.getResult (i)->failures, 0) << runner.getResult (i)->messages.joinIntoString ("\n");
    }
    EXPECT_EQ (summarise (runner).passes, expectedPasses);

    // The log stays in the runner.
    ASSERT_FALSE (runner.getLog().isEmpty());
    EXPECT_TRUE (runner.getLog()[0].startsWith ("Random seed: 0x"));
}

TEST (OscilloscopeSelfTests, ProcessorsConstructedOnTwoThreadsAtOnceRunCleanly)
{
    constexpr int perThread = 4;
    // Each thread writes only its own row, so the summaries need no lock before the joins.
    RunSummary summaries[2][perThread];
    std::atomic<int> ready { 0 };

    auto construct = [&] (int thread)
    {
        // Each thread bumps the counter and spins until both have, so the two construction loops
        // start together.
        ++ready;
        while (ready.load() < 2) {}

        for (int i = 0; i < perThread; ++i)
        {
            Processor capture;
            summaries[thread][i] = summarise (capture.testRunner);
            EXPECT_EQ (capture.channelInfo.lanes.size(), 4);
        }
    };

    std::thread first (construct, 0), second (construct, 1);
    first.join();
    second.join();

    for (auto& row : summaries)
    {
        for (auto& summary : row)
        {
            EXPECT_EQ (summary.results, 5);
            EXPECT_EQ (summary.failures, 0);
            EXPECT_EQ (summary.passes, expectedPasses);
        }
    }
}
