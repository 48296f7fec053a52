// Two Drellow instances with their editors open while the host runs audio, in the framework's
// VST3 host, which (like real hosts) gives every view one shared run loop of its own. The
// plug-in's user-interface work runs on that loop once a view is attached; closing one editor,
// and then deleting its instance, must leave the other editor running: its display still moves
// and a click on one of its switches still reaches the host.
#include "HostedPlugin.h"
#include "HostedScreen.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

using namespace HostedScreen;

TEST (HostedEditorsTogether, ClosingOneEditorAndDeletingItsInstanceLeaveTheOtherEditorRunning)
{
    VirtualScreen screen;
    ASSERT_TRUE (screen.canFakeInput()) << "no virtual X screen with the XTEST extension (Xvfb is a test dependency)";

    const auto previousHandler = XSetErrorHandler (ignoreXError);
    auto first = HostedPlugin::create();
    auto second = HostedPlugin::create();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    auto* power = HostedPlugin::parameter (*second, "Tape1");
    ASSERT_NE (power, nullptr);
    HostedPlugin::setNormalised (*second, "Tape1", 1.0f);
    auto firstAudio = std::make_unique<RunningAudio> (*first);
    RunningAudio secondAudio (*second);

    auto firstEditor = showEditor (*first, { 40, 520 });
    auto secondEditor = showEditor (*second, { 40, 40 });
    ASSERT_NE (firstEditor, nullptr);
    ASSERT_NE (secondEditor, nullptr);
    TestSupport::runMessageLoopFor (1000);

    auto expectSecondEditorRunning = [&] (const char* step)
    {
        // Places on the panel at its 983 x 400: inside the display, tape 1's power switch, and
        // a point away from both where the pointer rests.
        const auto origin = secondEditor->getScreenPosition();
        const auto display = juce::Rectangle<int> (350, 80, 280, 150) + origin;
        screen.moveTo (origin + juce::Point<int> (490, 390));
        TestSupport::runMessageLoopFor (300);

        const auto before = screen.grab (display);
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return differingShare (before, screen.grab (display)) > 0.002; }, 60000))
            << step << ": the display stood still";

        const bool wasOn = power->getValue() > 0.5f;
        screen.click (origin + juce::Point<int> (289 + 10, 52 + 11));
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return (power->getValue() > 0.5f) != wasOn; }, 60000))
            << step << ": the click on the power switch did not reach the host";
    };

    expectSecondEditorRunning ("both editors open");

    firstEditor.reset();
    TestSupport::runMessageLoopFor (300);
    expectSecondEditorRunning ("after closing the first editor");

    firstAudio.reset();
    first.reset();
    TestSupport::runMessageLoopFor (300);
    expectSecondEditorRunning ("after deleting the first instance");

    secondEditor.reset();
    TestSupport::runMessageLoopFor (50);
    XSetErrorHandler (previousHandler);
}
