// Work done ahead on workers for a resize. Reductions: only the size asked for last is made and
// taken, a take waits for the reduction in hand instead of making it again, and the worker ends
// with its owner. Pages: a store is handed back before it is drawn on.
#include "product_ui/ProductArt.h"
#include "product_ui/PagesAhead.h"
#include "product_ui/ReductionAhead.h"

#include "support/SamePixels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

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

    // ArtSource::reduce, counted, and slow enough that a take or an ending comes while it runs.
    juce::Image slowAheadReduce (const juce::Image& source, int width, int height)
    {
        aheadReducing = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (60));
        ++aheadReductionsMade;
        aheadReducing = false;
        return DrellowUI::ArtSource::reduce (source, width, height);
    }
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
    DrellowUI::ReductionAhead ahead (&slowAheadReduce);
    aheadReductionsMade = 0;

    ahead.request ("art", source, 150, 60);
    EXPECT_TRUE (TestSupport::samePixels (ahead.take ("art", 150, 60), DrellowUI::ArtSource::reduce (source, 150, 60))) << "before the pause is over";

    ahead.request ("art", source, 170, 68);
    while (! aheadReducing)
        std::this_thread::yield();
    EXPECT_TRUE (TestSupport::samePixels (ahead.take ("art", 170, 68), DrellowUI::ArtSource::reduce (source, 170, 68))) << "while the worker reduces";

    EXPECT_EQ (aheadReductionsMade.load(), 2);
}

// Its owner going while the worker reduces waits for the worker, which touches nothing after.
TEST (ReductionAhead, EndsWithAWorkerStillReducing)
{
    aheadReductionsMade = 0;
    auto ahead = std::make_unique<DrellowUI::ReductionAhead> (&slowAheadReduce);
    ahead->request ("art", aheadSource(), 150, 60);

    while (! aheadReducing)
        std::this_thread::yield();

    ahead.reset();
    EXPECT_EQ (aheadReductionsMade.load(), 1);
    EXPECT_FALSE (aheadReducing.load());
}

// A store handed to the worker that writes its pages: once finish() returns, the worker no longer
// writes it, whether it had started on it or not, and the image is still cleared.
TEST (PagesAhead, FinishHandsTheImageBackBeforeItIsDrawnOn)
{
    DrellowUI::PagesAhead pages;

    for (int round = 0; round < 8; ++round)
    {
        juce::Image other (juce::Image::ARGB, 1500, 1000, true);
        juce::Image image (juce::Image::ARGB, 1500, 1000, true);
        pages.makeResident (other);
        pages.makeResident (image);
        if (round % 2 == 1)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));

        pages.finish (image);
        EXPECT_EQ (image.getPixelAt (750, 999), juce::Colour()) << "round " << round;
        image.clear (image.getBounds(), juce::Colours::red);

        pages.finish (other);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        EXPECT_EQ (image.getPixelAt (1499, 999), juce::Colours::red) << "round " << round;
        EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red) << "round " << round;
    }

    juce::Image left (juce::Image::RGB, 2000, 1000, true);
    pages.makeResident (left); // still queued or being written when the worker ends
}
