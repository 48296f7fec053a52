// A host that sets its window's size on the view without asking the view first (Ardour's size
// check is compiled out): the view's onSize brings sizes of other proportions than the panel's.
// The panel keeps its proportions, as large as fits and centred, and looks exactly like its
// reference picture there; the bands beside it are the panel's plain fill, with nothing left of
// an earlier size; and the size saved for the next opening is the panel's, not the window's.
#include "RawEditorHost.h"

// Last: the X11 headers' macros would break the ones above.
#include "HostedScreen.h"

namespace
{
    // The panel picture test's tolerance: a channel may differ by this much without counting,
    // and this many pixels may differ beyond it.
    constexpr int channelTolerance = 8;
    constexpr int maxDifferingPixels = 16;
    constexpr unsigned long panelFill = 0x1a1a1a;

    // The display at 983 x 400 (with a margin): its trace comes from the audio, which the
    // reference was rendered with and this host does not run.
    const juce::Rectangle<int> displayArea { 328, 58, 328, 196 };

    // The editor's corner grip, 18 pixels square, sits in the window's corner where the user
    // drags it (in the panel's corner only when the panel fills the window).
    constexpr int gripSize = 18;

    bool inGrip (juce::Rectangle<int> area, int x, int y)
    {
        return x >= area.getRight() - gripSize && y >= area.getBottom() - gripSize;
    }

    const juce::File referenceFolder { DRELLOW_SOURCE_DIR "/tests/product_ui/references" };

    juce::File settingsFile()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("Application Support/Zib Audio/Drellow/WindowSettings");
    }

    struct Grab
    {
        juce::Rectangle<int> area;
        std::vector<unsigned long> pixels;

        unsigned long at (int x, int y) const { return pixels[(size_t) ((y - area.getY()) * area.getWidth() + (x - area.getX()))]; }
    };

    // Pixels of the window beside `panel` (window coordinates) that are not the plain fill, but
    // for the grip.
    int pixelsOffFillBeside (const Grab& window, juce::Rectangle<int> panel)
    {
        int count = 0;
        for (int y = 0; y < window.area.getHeight(); ++y)
            for (int x = 0; x < window.area.getWidth(); ++x)
                if (! panel.contains (x, y) && ! inGrip (window.area.withZeroOrigin(), x, y)
                    && window.pixels[(size_t) (y * window.area.getWidth() + x)] != panelFill)
                    ++count;
        return count;
    }

    // Pixels of `panel` (window coordinates, the reference's size) that differ from the reference
    // by more than the tolerance, outside the display and the grip.
    int pixelsOffReference (const Grab& window, juce::Rectangle<int> panel, const juce::Image& reference)
    {
        const juce::Image::BitmapData data (reference, juce::Image::BitmapData::readOnly);
        int count = 0;
        for (int y = 0; y < reference.getHeight(); ++y)
            for (int x = 0; x < reference.getWidth(); ++x)
            {
                if (displayArea.contains (x, y) || inGrip (reference.getBounds(), x, y)
                    || inGrip (window.area.withZeroOrigin(), panel.getX() + x, panel.getY() + y))
                    continue;
                const auto p = window.pixels[(size_t) ((panel.getY() + y) * window.area.getWidth() + panel.getX() + x)];
                const auto q = data.getPixelColour (x, y);
                const int difference = juce::jmax (std::abs ((int) ((p >> 16) & 0xff) - q.getRed()),
                                                   std::abs ((int) ((p >> 8) & 0xff) - q.getGreen()),
                                                   std::abs ((int) (p & 0xff) - q.getBlue()));
                count += difference > channelTolerance ? 1 : 0;
            }
        return count;
    }
}

TEST (HostedForcedSize, SizesOfOtherProportionsShowThePanelWholeAndCentredAndSaveThePanelsSize)
{
    HostedScreen::VirtualScreen screen;
    ASSERT_TRUE (screen.canFakeInput()) << "no virtual X screen with the XTEST extension (Xvfb is a test dependency)";
    const auto previousHandler = XSetErrorHandler (HostedScreen::ignoreXError);

    (void) settingsFile().getParentDirectory().deleteRecursively(); // a first start: 983 x 400
    const auto reference = juce::ImageFileFormat::loadFrom (referenceFolder.getChildFile ("panel.png"));
    ASSERT_EQ (reference.getBounds(), juce::Rectangle<int> (983, 400));

    {
        RawEditorHost host;
        ASSERT_TRUE (host.openInWindow (screen.display, 0, 20));

        // The reference's state, and the pointer away from every control.
        ASSERT_TRUE (host.setParameter ("Feedback", 0.6));
        ASSERT_TRUE (host.setParameter ("Tape2 Speed", 1.0));
        screen.moveTo ({ 1270, 1010 });

        struct Case
        {
            const char* what;
            int width, height;
            juce::Rectangle<int> panel; // where the panel goes in the window
        };
        const Case cases[] = {
            { "as opened", 983, 400, { 0, 0, 983, 400 } },
            { "sideways only", 1280, 400, { 148, 0, 983, 400 } },
            { "downwards only", 983, 630, { 0, 115, 983, 400 } },
            { "back to the panel's own size", 983, 400, { 0, 0, 983, 400 } },
            { "sideways again", 1280, 400, { 148, 0, 983, 400 } },
            { "downwards after sideways", 983, 640, { 0, 120, 983, 400 } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + ", " + juce::String (c.width) + " x " + juce::String (c.height));
            if (&c != cases)
                host.setSizeUnchecked (c.width, c.height);

            // The host's window at its place on the screen, once the plug-in has drawn it.
            Grab window;
            int offFill = -1, offReference = -1;
            const bool drawn = TestSupport::runMessageLoopUntil ([&]
            {
                window.area = host.windowBounds();
                if (window.area.getWidth() != c.width || window.area.getHeight() != c.height)
                    return false;
                window.pixels = screen.grab (window.area);
                if (window.pixels.size() != (size_t) (c.width * c.height))
                    return false;
                offFill = pixelsOffFillBeside (window, c.panel);
                offReference = pixelsOffReference (window, c.panel, reference);
                return offFill == 0 && offReference <= maxDifferingPixels;
            }, 60000);

            EXPECT_TRUE (drawn);
            EXPECT_EQ (offFill, 0) << "pixels beside the panel that are not its plain fill";
            EXPECT_LE (offReference, maxDifferingPixels) << "pixels of the panel that differ from the reference";

            // The opening has settled (the view sizes itself once as it opens); from here on
            // the view takes the host's sizes as they come.
            if (&c == cases)
            {
                TestSupport::runMessageLoopFor (300);
                host.resizeRequests = 0;
            }
        }

        // The size saved after a size of other proportions is the panel's area in it.
        host.setSizeUnchecked (1100, 600);
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return settingsFile().loadFileAsString().endsWith (" 1100 448"); }, 60000))
            << settingsFile().loadFileAsString();
        TestSupport::runMessageLoopFor (200);
        EXPECT_EQ (host.resizeRequests, 0) << "the view asked the host for a size of its own";
    }

    XSetErrorHandler (previousHandler);
    (void) settingsFile().getParentDirectory().deleteRecursively();
}
