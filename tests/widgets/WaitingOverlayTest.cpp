/*
 * Tests for WaitingOverlay. It starts hidden with its icon and arc drawables loaded, and show()
 * and hide() take effect in request order, even when show() is called from a worker thread and
 * posted to the message thread. hide() always works through a posted call, so the tests run the
 * message loop before checking visibility, and calls posted for a destroyed overlay must do
 * nothing. Further tests cover the arcs' per-step turns and wrap, the spinner box and message
 * position for tall and short areas, and optional background dimming.
 */
#include "widgets/WaitingOverlay.h"

#include "BinaryData.h"
#include "LooksTestHelpers.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using ZibAudio::WaitingOverlay;

namespace
{
    // Runs the message loop briefly, so calls that show() and hide() posted are carried out.
    void runPostedCalls() { TestSupport::runMessageLoopFor (30); }

    void showFromWorker (WaitingOverlay* overlay, const juce::String& message)
    {
        // show() only posts from another thread: the worker ends at once.
        std::thread worker ([&] { overlay->show (message, true); });
        // join() waits only for the post to be made; the posted call still needs runPostedCalls.
        worker.join();
    }
}

TEST (WaitingOverlay, StartsHiddenWithItsArt)
{
    WaitingOverlay overlay;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.dimBackground);
    ASSERT_NE (overlay.iconDrawable, nullptr);

    for (auto& arc : overlay.arcDrawables)
    {
        ASSERT_NE (arc, nullptr);
        // The invisible circle keeps every image on the full 121.5 square, so they turn as one.
        EXPECT_NEAR (arc->getDrawableBounds().getWidth(), 121.5f, 0.1f);
        EXPECT_NEAR (arc->getDrawableBounds().getHeight(), 121.5f, 0.1f);
    }
    EXPECT_NEAR (overlay.iconDrawable->getDrawableBounds().getWidth(), 121.5f, 0.1f);
}

// Requests take effect in the order they were made, whatever thread made them and however
// late their posted part runs.
TEST (WaitingOverlay, ShowAndHideOrderingTable)
{
    // Each row's requests run on a fresh overlay. After the loop runs, visibility and message must
    // match, and a hide leaves the message empty.
    struct Row { const char* what; std::function<void (WaitingOverlay&)> requests; bool visible; juce::String message; };
    const Row rows[] = {
        { "show", [] (WaitingOverlay& o) { o.show ("Loading", true); }, true, "Loading" },
        { "show then hide", [] (WaitingOverlay& o) { o.show ("Loading", true); o.hide(); }, false, "" },
        { "hide then show: the earlier hide does not undo the show",
          [] (WaitingOverlay& o) { o.hide(); o.show ("Saving", false); }, true, "Saving" },
        { "show from a worker", [] (WaitingOverlay& o) { showFromWorker (&o, "Fetching"); }, true, "Fetching" },
        { "show from a worker, then hide", [] (WaitingOverlay& o) { showFromWorker (&o, "Fetching"); o.hide(); }, false, "" },
        { "hide, then show from a worker", [] (WaitingOverlay& o) { o.hide(); showFromWorker (&o, "Fetching"); }, true, "Fetching" },
        { "show from a worker overtaken by a later show",
          [] (WaitingOverlay& o) { showFromWorker (&o, "Old"); o.show ("New", true); }, true, "New" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        WaitingOverlay overlay;
        row.requests (overlay);
        runPostedCalls();
        EXPECT_EQ (overlay.isVisible(), row.visible);
        EXPECT_EQ (overlay.message, row.message);
    }
}

TEST (WaitingOverlay, HideIsAlwaysPosted)
{
    WaitingOverlay overlay;
    overlay.show ("Loading", true);
    // show() on the message thread takes effect at once, while hide() waits for the loop.
    EXPECT_TRUE (overlay.isVisible());
    overlay.hide();
    EXPECT_TRUE (overlay.isVisible());
    runPostedCalls();
    EXPECT_FALSE (overlay.isVisible());
}

TEST (WaitingOverlay, PostedCallsForAGoneOverlayDoNothing)
{
    auto overlay = std::make_unique<WaitingOverlay>();
    showFromWorker (overlay.get(), "Closing");
    // The worker's show and this hide are still queued when the overlay is destroyed; running them
    // afterwards must neither crash nor touch freed memory.
    overlay->hide();
    overlay.reset();
    runPostedCalls();
    SUCCEED();
}

TEST (WaitingOverlay, ArcsTurnAndWrap)
{
    WaitingOverlay overlay;
    constexpr auto fullTurn = juce::MathConstants<float>::twoPi;

    // Each step turns arc 0 by -0.075, arc 1 by 0.055 and arc 2 by 0.03. Arc 0 starts at 0, so its
    // first step falls below 0 and is set to a full turn.
    overlay.advanceArcs();
    EXPECT_FLOAT_EQ (overlay.arcAngles[0], fullTurn);        // below 0: exactly a full turn
    EXPECT_FLOAT_EQ (overlay.arcAngles[1], 0.055f);
    EXPECT_FLOAT_EQ (overlay.arcAngles[2], 0.03f);

    overlay.advanceArcs();
    EXPECT_FLOAT_EQ (overlay.arcAngles[0], fullTurn - 0.075f);

    // fullTurn - 0.01 + 0.055 passes a full turn and is set to exactly 0, not to 0.045.
    overlay.arcAngles[1] = fullTurn - 0.01f;
    overlay.advanceArcs();
    EXPECT_EQ (overlay.arcAngles[1], 0.0f);                  // past a full turn: exactly 0
}

TEST (WaitingOverlay, SpinnerAndMessageGeometry)
{
    // Tall: the box is 110 wide (130 - 20), the message one text height below it.
    const auto tall = WaitingOverlay::spinnerBox (400.0f, 600.0f);
    EXPECT_EQ (tall, juce::Rectangle<float> (145.0f, 245.0f, 110.0f, 110.0f));
    // The message starts 48 below the box's bottom edge at 355.
    EXPECT_EQ (WaitingOverlay::messageTop (400.0f, 600.0f), (int) (355.0f + 48.0f));

    // Short: pushed up so that one text height remains at the bottom.
    const auto shortBox = WaitingOverlay::spinnerBox (400.0f, 100.0f);
    EXPECT_EQ (shortBox, juce::Rectangle<float> (160.0f, 10.0f, 80.0f, 80.0f));
    EXPECT_EQ (WaitingOverlay::messageTop (400.0f, 100.0f), 92);
}

TEST (WaitingOverlay, DimmingIsOptional)
{
    for (const bool dim : { true, false })
    {
        SCOPED_TRACE (dim ? "dimmed" : "not dimmed");
        WaitingOverlay overlay;
        overlay.setBounds (0, 0, 300, 300);
        overlay.show ("", dim);

        auto image = LooksTest::blankImage (300, 300);
        // An orange background shows whether the overlay painted over the corner.
        image.clear (image.getBounds(), juce::Colours::orange);
        {
            juce::Graphics g (image);
            overlay.paint (g);
        }

        const auto corner = image.getPixelAt (2, 2);
        EXPECT_EQ (corner == juce::Colours::orange, ! dim);
        // The icon is drawn in the middle in either case.
        EXPECT_NE (image.getPixelAt (150, 155), juce::Colours::orange);
    }
}
