// Drellow's own editor in a VST3 host, on a (virtual) screen, while the host runs audio: it is
// the product panel (not the generic editor), and a real mouse click (X11 test input) on tape 1's
// power switch reaches the host's parameter, while the host's own changes of that parameter move
// the switch and its deck, as pixels on the screen show.
#include "HostedPlugin.h"
#include "HostedScreen.h"
#include "support/MessageLoop.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace HostedScreen;

TEST (HostedProductEditor, OpensTheProductPanelTwentyTimesWhileAudioRuns)
{
    TestSupport::prepareVirtualDisplay();
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);
    RunningAudio audio (*instance);

    for (int round = 0; round < 20; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "round " << round;
        // Shown in a window at once, as hosts do: from then on the plug-in's user-interface work
        // runs on this thread (the host's run loop), not on the plug-in's own message thread.
        editor->addToDesktop (0);
        editor->setVisible (true);
        // The product editor's default size; the generic editor would be 500 x 500.
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor->getWidth() == 983 && editor->getHeight() == 400; }, 60000))
            << "round " << round << ": " << editor->getWidth() << " x " << editor->getHeight();
        // Closed as hosts close a view: deleting the host's editor removes the plug-in's view
        // while the window holding it is still on the screen, and only then takes the window
        // away. Taking the window first would destroy the plug-in's window under its feet.
        editor.reset();
        TestSupport::runMessageLoopFor (20);
    }
    EXPECT_GT (audio.blocks.load(), 20);
}

// A host creates the view, then builds and maps its own window before it attaches the view (the
// framework's host does so in addToDesktop). Until the attachment the wrapper runs the plug-in's
// messages on a thread of its own, beside the host's: a resize of the editor from there reaches
// the host's window from that thread, racing with the host building it. So the editor has its
// size from its creation on, and every later resize reaches the host on its own thread. The
// pause stands for a host that takes its time.
TEST (HostedProductEditor, ResizesTheHostWindowOnlyOnTheHostsThreadAfterALateAttachment)
{
    TestSupport::prepareVirtualDisplay();
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);

    struct ResizeThreads : juce::ComponentListener
    {
        void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
        {
            if (wasResized && std::this_thread::get_id() != hostThread)
                ++resizesFromOtherThreads;
        }

        const std::thread::id hostThread = std::this_thread::get_id();
        std::atomic<int> resizesFromOtherThreads { 0 };
    } resizeThreads;

    // The first view, and one made after the wrapper has restarted its thread for the closed one.
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "round " << round;
        editor->addComponentListener (&resizeThreads);
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        EXPECT_TRUE (editor->getWidth() == 983 && editor->getHeight() == 400)
            << "round " << round << ", before the attachment: " << editor->getWidth() << " x " << editor->getHeight();

        editor->addToDesktop (0);
        editor->setVisible (true);
        TestSupport::runMessageLoopFor (300);
        EXPECT_TRUE (editor->getWidth() == 983 && editor->getHeight() == 400)
            << "round " << round << ": " << editor->getWidth() << " x " << editor->getHeight();
        editor->removeComponentListener (&resizeThreads);
        editor.reset();
        TestSupport::runMessageLoopFor (20);
    }
    EXPECT_EQ (resizeThreads.resizesFromOtherThreads.load(), 0);
}

TEST (HostedProductEditor, APowerSwitchClickReachesTheHostAndHostChangesMoveTheSwitch)
{
    VirtualScreen screen;
    ASSERT_TRUE (screen.canFakeInput()) << "no virtual X screen with the XTEST extension (Xvfb is a test dependency)";

    TestSupport::prepareVirtualDisplay();
    auto instance = HostedPlugin::create();
    const auto previousHandler = XSetErrorHandler (ignoreXError);
    ASSERT_NE (instance, nullptr);
    auto* power = HostedPlugin::parameter (*instance, "Tape1");
    ASSERT_NE (power, nullptr);
    HostedPlugin::setNormalised (*instance, "Tape1", 1.0f);
    RunningAudio audio (*instance);

    auto editor = showEditor (*instance, { 40, 40 });
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor->getWidth() == 983 && editor->getHeight() == 400; }, 60000));
    TestSupport::runMessageLoopFor (600);

    const auto origin = editor->getScreenPosition();
    const auto powerSwitch = origin + juce::Point<int> (289 + 10, 52 + 11);  // its place on the grid at 983 x 400
    const auto deck = juce::Rectangle<int> (0, 100, 140, 40) + origin;       // the left deck's seam and Age area
    const auto away = origin + juce::Point<int> (490, 390);

    auto settle = [&] { screen.moveTo (away); TestSupport::runMessageLoopFor (500); };
    settle();
    const auto tapeOn = screen.grab (deck);
    ASSERT_FALSE (tapeOn.empty());

    // A click on the switch turns tape 1 off in the host.
    screen.click (powerSwitch);
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return power->getValue() < 0.5f; }, 60000))
        << "the click did not reach the host's parameter";
    settle();
    const auto tapeOffByClick = screen.grab (deck);
    EXPECT_GT (differingShare (tapeOn, tapeOffByClick), 0.05) << "the deck did not change with the click";

    // The host turns it on again, then off: the panel follows each time.
    HostedPlugin::setNormalised (*instance, "Tape1", 1.0f);
    settle();
    EXPECT_LT (differingShare (tapeOn, screen.grab (deck)), 0.01) << "the panel did not follow the host to on";

    HostedPlugin::setNormalised (*instance, "Tape1", 0.0f);
    settle();
    EXPECT_LT (differingShare (tapeOffByClick, screen.grab (deck)), 0.01) << "the panel did not follow the host to off";

    editor.reset();
    TestSupport::runMessageLoopFor (50);
    XSetErrorHandler (previousHandler);
}
