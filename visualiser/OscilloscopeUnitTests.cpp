#include "OscilloscopeUnitTests.h"

#include "OscilloscopeHelpers.h"
#include "Phasor.h"

#include <mutex>

// Defined before the test objects below, which are constructed in this order at load time.
const juce::String OscilloscopeUnitTest::category ("oscilloscope");

OscilloscopeUnitTest::OscilloscopeUnitTest (const juce::String& testName)
    : juce::UnitTest (testName, category)
{
}

//==============================================================================
OscilloscopeTestRunner::OscilloscopeTestRunner()
{
    // A failing expectation is a result to look at, never a reason to stop the host.
    setAssertOnFailure (false);
}

void OscilloscopeTestRunner::runOscilloscopeTests()
{
    // The framework's test objects remember the runner that runs them, and the tests draw from
    // the shared system random generator: only one run may use them at a time.
    static std::mutex runMutex;
    const std::lock_guard<std::mutex> runScope (runMutex);

    log.clearQuick();
    runTestsInCategory (OscilloscopeUnitTest::category);
}

void OscilloscopeTestRunner::logMessage (const juce::String& message)
{
    log.add (message);
}

//==============================================================================
namespace ZibAudio::Oscilloscope
{
    namespace Helpers
    {
        HelpersTest::HelpersTest() : OscilloscopeUnitTest ("HelpersTest") {}
        HelpersTest::~HelpersTest() = default;

        void HelpersTest::runTest()
        {
            beginTest ("sampleToY");

            expectEquals (sampleToY (1.0f, 160.0f, 143.0f), 160.0f);
            expectEquals (sampleToY (0.0f, 160.0f, 143.0f), 231.5f);
            expectEquals (sampleToY (-1.0f, 160.0f, 143.0f), 303.0f);
            expectEquals (sampleToY (0.5f, 0.0f, 100.0f), 25.0f);
            expectEquals (sampleToY (2.0f, 0.0f, 100.0f), -50.0f);
        }
    }

    PhasorTest::PhasorTest() : OscilloscopeUnitTest ("PhasorTest") {}
    PhasorTest::~PhasorTest() = default;

    void PhasorTest::runTest()
    {
        beginTest ("Phasor::next()");
        {
            Phasor<double> phasor (0.5, 0.5);
            expectEquals (phasor.next(), 0.0);      // 1 wraps to 0
            expectEquals (phasor.next(), 0.5);
            phasor.increment = 0.25;
            expectEquals (phasor.next(), 0.75);
            phasor.increment = 1.25;
            expectEquals (phasor.next(), 0.0);      // 2 wraps twice
        }

        beginTest ("Phasor::incValue(FloatType, numSteps");
        {
            const Phasor<double> phasor (0.25, 0.6);
            expectEquals (phasor.incValue (0.75, 1), 0.0);
            expectEquals (phasor.incValue (0.0, 1), 0.25);
            expectEquals (phasor.incValue (0.123, 0), 0.123);
            expectEquals (phasor.incValue (0.5, 6), 0.0);
        }

        // Values made from single-precision random numbers keep every sum and quotient below
        // exact in double precision, so the expectations can ask for equality.
        auto& random = juce::Random::getSystemRandom();

        beginTest ("Phasor::incValue(FloatType, FloatType, FloatType, int)");
        for (int i = 0; i < 1000; ++i)
        {
            const double min = 100.0 * (double) random.nextFloat();
            const double span = 100.0 + 100.0 * (double) random.nextFloat();
            const double max = min + span;

            Phasor<double> phasor (0.5);
            expectEquals (phasor.incValue (min, min, max, 1), min + span / 2.0);
            expectEquals (phasor.incValue (min + span / 2.0, min, max, 1), min);

            phasor.increment = 0.25;
            expectEquals (phasor.incValue (min, min, max, 1), min + span / 4.0);

            phasor.increment = 1.0;
            expectEquals (phasor.incValue (min, min, max, 1), min);
        }

        beginTest ("Phasor::incValue vs Phasor::next");
        {
            Phasor<double> stepped, advanced;

            for (int i = 0; i < 10000; ++i)
            {
                const double increment = 0.001 * (double) random.nextInt (5000);
                stepped.increment = advanced.increment = increment;

                stepped.phase = stepped.incValue (stepped.phase, 1);
                advanced.next();

                expectEquals (stepped.phase, advanced.phase);
            }
        }
    }
}

//==============================================================================
// One instance of each test for the whole plug-in.
namespace
{
    ZibAudio::Oscilloscope::Helpers::HelpersTest helpersTest;
    ZibAudio::Oscilloscope::PhasorTest phasorTest;
}
