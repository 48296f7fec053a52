// Work done ahead on workers for a resize. Reductions: only the size asked for last is made and
// taken, a take waits for the reduction in hand instead of making it again, and the worker ends
// with its owner. Pages: a store is handed back before it is drawn on.
#include "product_ui/ProductArt.h"
#include "product_ui/PagesAhead.h"
#include "product_ui/ReductionAhead.h"

#include "support/Gate.h"
#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{
    juce::Image aheadSource()
    {
        juce::Image image (juce::Image::RGB, 400, 160, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colours::orange, 0.0f, 0.0f, juce::Colours::navy, 400.0f, 160.0f, false));
        g.fillAll();
        g.setColour (juce::Colours::white);
        g.drawLine (0.0f, 80.0f, 400.0f, 20.0f, 3.0f);
        return image;
    }

    std::atomic<int> aheadReductionsMade { 0 };
    std::atomic<bool> aheadReducing { false };
    TestSupport::Gate* reductionsGate = nullptr;

    // ArtSource::reduce, counted, and held at the test's gate so that a take or an ending comes
    // while it runs.
    juce::Image heldAheadReduce (const juce::Image& source, int width, int height)
    {
        aheadReducing = true;
        reductionsGate->pass();
        ++aheadReductionsMade;
        aheadReducing = false;
        return DrellowUI::ArtSource::reduce (source, width, height);
    }

    // A worker that reduces with heldAheadReduce, held in each reduction until its owner waits for
    // it (a take for the reduction in hand, or the end).
    struct HeldReductions
    {
        HeldReductions()
        {
            aheadReductionsMade = 0;
            reductionsGate = &gate;
            ahead->whenWaitingForTheWorker = [this] { gate.open(); };
        }

        ~HeldReductions()
        {
            ahead.reset();
            reductionsGate = nullptr;
        }

        TestSupport::Gate gate;
        std::unique_ptr<DrellowUI::ReductionAhead> ahead = std::make_unique<DrellowUI::ReductionAhead> (&heldAheadReduce);
    };
}

// The last size asked for is made, as the message thread makes it, and taken once; an earlier
// size, a size never asked for and another name give nothing.
TEST (ReductionAhead, OnlyTheLastSizeAskedForIsTakenWithTheSamePixels)
{
    const auto source = aheadSource();
    DrellowUI::ReductionAhead ahead (&DrellowUI::ArtSource::reduce);

    ahead.request ("art", source, 150, 60);
    ahead.request ("art", source, 170, 68);

    EXPECT_FALSE (ahead.take ("art", 150, 60).isValid()) << "a size asked for before the last";
    EXPECT_FALSE (ahead.take ("other", 170, 68).isValid());
    EXPECT_FALSE (ahead.take ("art", 90, 36).isValid());

    const auto taken = ahead.take ("art", 170, 68);
    EXPECT_TRUE (TestSupport::samePixels (taken, DrellowUI::ArtSource::reduce (source, 170, 68)));
    EXPECT_FALSE (ahead.take ("art", 170, 68).isValid()) << "taken once";
}

// A take of the size the worker waits on or reduces gets that reduction: it is made once.
TEST (ReductionAhead, ATakeWaitsForTheReductionInHand)
{
    const auto source = aheadSource();
    HeldReductions held;
    auto& ahead = *held.ahead;

    ahead.request ("art", source, 150, 60);
    EXPECT_TRUE (TestSupport::samePixels (ahead.take ("art", 150, 60), DrellowUI::ArtSource::reduce (source, 150, 60))) << "asked for, reduced or not yet";

    held.gate.shut();
    ahead.request ("art", source, 170, 68);
    ASSERT_TRUE (held.gate.waitForArrivals (2));
    EXPECT_TRUE (TestSupport::samePixels (ahead.take ("art", 170, 68), DrellowUI::ArtSource::reduce (source, 170, 68))) << "while the worker reduces";

    EXPECT_EQ (aheadReductionsMade.load(), 2);
}

// Its owner going while the worker reduces waits for the worker, which touches nothing after.
TEST (ReductionAhead, EndsWithAWorkerStillReducing)
{
    HeldReductions held;
    held.ahead->request ("art", aheadSource(), 150, 60);
    ASSERT_TRUE (held.gate.waitForArrivals (1));

    held.ahead.reset();
    EXPECT_EQ (aheadReductionsMade.load(), 1);
    EXPECT_FALSE (aheadReducing.load());
}

// A store handed to the worker that writes its pages: once finish() returns, the worker no longer
// writes it, whether it had started on it or not, and the image is still cleared.
TEST (PagesAhead, FinishHandsTheImageBackBeforeItIsDrawnOn)
{
    // The worker is held before each write until finish() waits for it or the test opens the gate;
    // it says when it comes to the last image.
    TestSupport::Gate gate;
    juce::WaitableEvent atTheLast;
    juce::Image started (juce::Image::ARGB, 1500, 1000, true), queued (juce::Image::ARGB, 1500, 1000, true);
    juce::Image last (juce::Image::RGB, 2000, 1000, true);

    DrellowUI::PagesAhead pages;
    pages.beforeWriting = [&] (const juce::Image& image)
    {
        if (image == last)
            atTheLast.signal();
        else
            gate.pass();
    };
    pages.whenWaitingForTheWorker = [&gate] { gate.open(); };

    pages.makeResident (started);
    pages.makeResident (queued);
    ASSERT_TRUE (gate.waitForArrivals (1));

    pages.finish (queued);
    EXPECT_EQ (queued.getPixelAt (750, 999), juce::Colour()) << "not started";
    queued.clear (queued.getBounds(), juce::Colours::red);

    pages.finish (started);
    EXPECT_EQ (started.getPixelAt (750, 999), juce::Colour()) << "being written";
    started.clear (started.getBounds(), juce::Colours::red);

    // Whatever the worker still did with either, it has done once it comes to the last.
    gate.open();
    pages.makeResident (last);
    ASSERT_TRUE (atTheLast.wait (60000));

    for (const auto* image : { &queued, &started })
    {
        EXPECT_EQ (image->getPixelAt (1499, 999), juce::Colours::red) << (image == &queued ? "not started" : "being written");
        EXPECT_EQ (image->getPixelAt (0, 0), juce::Colours::red) << (image == &queued ? "not started" : "being written");
    }

    juce::Image left (juce::Image::RGB, 2000, 1000, true);
    pages.makeResident (left); // still queued or being written when the worker ends
}
