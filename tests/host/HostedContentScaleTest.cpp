// A host that tells the view its content scale (IPlugViewContentScaleSupport), as the framework's
// own host does when its editor window is given a scale factor, on a 4K screen. The host's window
// is the editor's own size times the scale. The window-settings file keeps the editor's own size
// at every scale, so each opening has the size of the last closing; a scale told while the editor
// is open changes the host's window, not the editor's own size; and a stored size that the screen
// cannot show opens at the largest size of the panel's proportions that fits it.
#include "HostedPlugin.h"
#include "RawEditorHost.h"
#include "support/ThreadCount.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Last: the X11 headers' macros would break the ones above.
#include "HostedScreen.h"

#include <X11/extensions/Xdamage.h>

namespace
{
    constexpr int screenWidth = 3840, screenHeight = 2160;

    // The plug-in's window handler starts its worker once it has restored the editor's size, in
    // the step that runs when the editor's window is on the screen; it stops it on closing.
    const juce::String windowHandlerWorker = "ZibPluginWindowHandlerWorker";

    juce::File settingsFile()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("Application Support/Zib Audio/Drellow/WindowSettings");
    }

    std::string text (juce::Point<int> size)
    {
        return std::to_string (size.x) + " x " + std::to_string (size.y);
    }

    juce::Point<int> sizeOf (const juce::Component& c)
    {
        return { c.getWidth(), c.getHeight() };
    }

    // The host's window for an editor of this size of its own: the scaled size, rounded up to
    // whole pixels.
    juce::Point<int> hostSize (juce::Point<int> own, double scale)
    {
        return { (int) std::ceil (own.x * scale), (int) std::ceil (own.y * scale) };
    }

    // Whether the host's window is that size. A size slightly off the panel's proportions (as the
    // framework's constrainer makes them: 1180 x 481) is checked against them by the view, in
    // whole host pixels, which may take a pixel off a side.
    ::testing::AssertionResult hasHostSize (juce::Point<int> size, juce::Point<int> own, double scale)
    {
        const auto expected = hostSize (own, scale);
        const auto difference = expected - size;
        if (std::abs (difference.x) <= 1 && std::abs (difference.y) <= 1)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the host's window is " << text (size) << ", not " << text (expected)
                                             << " (" << text (own) << " at scale " << scale << ")";
    }

    ::testing::AssertionResult hasHostSize (const juce::Component& window, juce::Point<int> own, double scale)
    {
        return hasHostSize (sizeOf (window), own, scale);
    }

    // The size the settings file holds: its last two numbers.
    std::string savedSize()
    {
        const auto fields = juce::StringArray::fromTokens (settingsFile().loadFileAsString(), " ", "");
        if (fields.size() != 4)
            return "the file holds \"" + settingsFile().loadFileAsString().toStdString() + "\"";
        return (fields[2] + " x " + fields[3]).toStdString();
    }

    void store (const juce::String& text)
    {
        (void) settingsFile().getParentDirectory().deleteRecursively();
        (void) settingsFile().getParentDirectory().createDirectory();
        (void) settingsFile().replaceWithText (text);
    }

    // A 4K screen of the test's own, so that the largest sizes tried here fit on it. It must be
    // there before the plug-in is loaded, which connects to the display.
    struct FourKScreen
    {
        FourKScreen() { started = TestSupport::usePrivateVirtualScreen (screenWidth, screenHeight); }
        bool started = false;
    };

    struct HostedContentScale : ::testing::Test
    {
        void SetUp() override
        {
            ASSERT_TRUE (screen.started) << "no virtual X screen (Xvfb is a test dependency)";
            ASSERT_NE (instance, nullptr);
        }

        // The instance's editor as a host shows it that tells the view `scale` before attaching
        // it, returned once the plug-in has restored its size.
        std::unique_ptr<juce::AudioProcessorEditor> open (float scale)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
            if (editor == nullptr)
                return editor;

            editor->setScaleFactor (scale);
            editor->setTopLeftPosition (0, 0);
            editor->addToDesktop (0);
            editor->setVisible (true);
            EXPECT_TRUE (TestSupport::runMessageLoopUntil ([] { return TestSupport::threadsNamed (windowHandlerWorker) == 1; }, 60000))
                << "the plug-in did not finish restoring its size";
            // The events of the restore's resize reach the host's window.
            TestSupport::runMessageLoopFor (300);
            return editor;
        }

        // The framework's host embeds the view in an XEmbedComponent, which answers a configure
        // event of the view's window by posting a call on itself: the host's window is closed
        // only once the events of its last resize have been handled. Closing writes the size.
        void close (std::unique_ptr<juce::AudioProcessorEditor>& editor)
        {
            TestSupport::runMessageLoopFor (500);
            editor.reset();
            EXPECT_EQ (TestSupport::threadsNamed (windowHandlerWorker), 0);
            TestSupport::runMessageLoopFor (50);
        }

        FourKScreen screen;
        std::unique_ptr<juce::AudioPluginInstance> instance = HostedPlugin::create();
    };

    struct HostedContentScales : HostedContentScale, ::testing::WithParamInterface<float> {};

    // The raw host's own connection to a 4K screen of the test's own; the plug-in's X errors on
    // the windows the host destroys are the host's to ignore.
    struct RawHostOnAFourKScreen : ::testing::Test
    {
        void SetUp() override
        {
            ASSERT_TRUE (screen.started) << "no virtual X screen (Xvfb is a test dependency)";
            x = XOpenDisplay (nullptr);
            ASSERT_NE (x, nullptr);
            previousHandler = XSetErrorHandler (HostedScreen::ignoreXError);
        }

        void TearDown() override
        {
            if (x == nullptr)
                return;
            XSetErrorHandler (previousHandler);
            XCloseDisplay (x);
        }

        FourKScreen screen;
        Display* x = nullptr;
        XErrorHandler previousHandler = nullptr;
    };

    using HostedContentScaleAtAttaching = RawHostOnAFourKScreen;
    using HostedContentScaleInArdoursOrder = RawHostOnAFourKScreen;
}

TEST_P (HostedContentScales, EveryOpeningHasTheSizeOfTheLastClosingAndTheFileKeepsTheEditorsOwnSize)
{
    (void) settingsFile().getParentDirectory().deleteRecursively(); // a first start: 983 x 400
    const auto scale = GetParam();

    for (int opening = 1; opening <= 3; ++opening)
    {
        SCOPED_TRACE ("opening " + juce::String (opening) + " at scale " + juce::String (scale));
        auto editor = open (scale);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (text (sizeOf (*editor)), text (hostSize ({ 983, 400 }, scale)));
        close (editor);
        EXPECT_EQ (savedSize(), "983 x 400");
    }
}

INSTANTIATE_TEST_SUITE_P (Scales, HostedContentScales, ::testing::Values (1.0f, 1.25f, 1.5f, 2.0f),
                          [] (const ::testing::TestParamInfo<float>& info)
                          {
                              return ("x" + juce::String (info.param, 2).replaceCharacter ('.', '_')).toStdString();
                          });

TEST_F (HostedContentScale, AScaleToldWhileTheEditorIsOpenResizesTheHostsWindowAndKeepsTheEditorsOwnSize)
{
    store ("0 0 1180 481");
    const juce::Point<int> own { 1180, 481 };

    auto editor = open (1.5f);
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (hasHostSize (*editor, own, 1.5));

    // The host's window takes its new size at once; the plug-in then lays out and draws the
    // editor at the new scale, and its window's configure events reach the host after that.
    editor->setScaleFactor (2.0f);
    TestSupport::runMessageLoopUntil ([&] { return hasHostSize (*editor, own, 2.0); }, 60000);
    EXPECT_TRUE (hasHostSize (*editor, own, 2.0));
    TestSupport::runMessageLoopFor (500);
    close (editor);
    EXPECT_EQ (savedSize(), text (own));

    editor = open (2.0f);
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (hasHostSize (*editor, own, 2.0));
    close (editor);
    EXPECT_EQ (savedSize(), text (own));
}

// 3932 x 1600 is the largest size (4 times the default); at scale 2, 1966 x 800 is as wide on the
// screen. Either way the host's window is then 3932 pixels wide, wider than the screen.
TEST_F (HostedContentScale, AStoredSizeTheScreenCannotShowOpensAtTheLargestSizeOfThePanelsProportionsThatFits)
{

    struct Case
    {
        float scale;
        const char* stored;
        juce::Point<int> own; // the editor's own size that fits: 3840 screen pixels wide
    };
    const Case cases[] = {
        { 1.0f, "0 0 3932 1600", { 3840, 1562 } },
        { 2.0f, "0 0 1966 800", { 1920, 781 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("scale ") + juce::String (c.scale) + ", stored " + c.stored);
        store (c.stored);

        auto editor = open (c.scale);
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (hasHostSize (*editor, c.own, c.scale));
        EXPECT_LE (editor->getWidth(), screenWidth);
        EXPECT_LE (editor->getHeight(), screenHeight);
        close (editor);
        EXPECT_EQ (savedSize(), text (c.own)) << "the size the editor was closed at";
    }
}

// A host that takes the view's size once, right after attaching it, and keeps it as its window's
// smallest size (Ardour, which tells the content scale before it attaches the view): the size the
// view gives then already fits the screen, or the user could never bring the editor's corner back.
TEST_F (HostedContentScaleAtAttaching, AHostThatKeepsTheSizeGivenAtAttachingGetsOneThatFitsTheScreen)
{

    struct Case
    {
        float scale; // 0: none told
        const char* stored;
        juce::Point<int> own; // the editor's own size once attached
    };
    const Case cases[] = {
        { 0.0f, "0 0 3932 1600", { 3840, 1562 } },
        { 2.0f, "0 0 1966 800", { 1920, 781 } },
        { 2.0f, "0 0 1180 481", { 1180, 481 } }, // fits: unchanged
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("scale ") + juce::String (c.scale) + ", stored " + c.stored);
        store (c.stored);
        {
            RawEditorHost host;
            ASSERT_TRUE (host.isValid());
            ASSERT_TRUE (host.openInWindow (x, 0, 0, c.scale));
            EXPECT_TRUE (hasHostSize (host.sizeWhenAttached, c.own, c.scale > 0.0f ? c.scale : 1.0));
            TestSupport::runMessageLoopFor (300);
        }
        EXPECT_EQ (savedSize(), text (c.own)) << "the size the editor was closed at";
    }
}

namespace
{
    // The plug-in's drawing into its window, as the X server's damage extension reports it. The
    // plug-in paints only while the test runs the message loop (its run loop is the host's).
    class PaintWatch
    {
    public:
        PaintWatch (Display* d, unsigned long window) : display (d)
        {
            int errorBase = 0;
            if (window != 0 && XDamageQueryExtension (display, &eventBase, &errorBase))
                damage = XDamageCreate (display, window, XDamageReportRawRectangles);
            XSync (display, False);
        }

        ~PaintWatch()
        {
            if (damage != 0)
                XDamageDestroy (display, damage);
            XSync (display, False);
        }

        bool isWatching() const { return damage != 0; }

        enum class Area { any, aPixel, largerThanAPixel };

        // Does `change` and runs the message loop until the plug-in has drawn into its window an
        // area of that kind (every drawing is reported, the late ones of an earlier size too).
        bool paintsAfter (const std::function<void()>& change, Area kind)
        {
            XSync (display, False);
            takeEvents();
            change();

            bool seen = false;
            return TestSupport::runMessageLoopUntil ([&]
            {
                for (const auto& area : takeEvents())
                    seen = seen || kind == Area::any || (kind == Area::aPixel) == (area.width <= 1 && area.height <= 1);
                return seen;
            }, 60000);
        }

    private:
        // The areas drawn that have been reported since the last call.
        std::vector<XRectangle> takeEvents()
        {
            std::vector<XRectangle> areas;
            while (XPending (display) > 0)
            {
                XEvent event;
                XNextEvent (display, &event);
                if (event.type == eventBase + XDamageNotify)
                    areas.push_back (reinterpret_cast<const XDamageNotifyEvent&> (event).area);
            }
            return areas;
        }

        Display* display;
        int eventBase = 0;
        Damage damage = 0;
    };
}

// Ardour at a GUI scaling tells the view its content scale before attaching it, gives the view
// its size with onSize before and after attached(), and then, while the framework embeds the
// plug-in's window, the editor is set to that window's size of the moment, a pixel, with a paint
// inside that moment; later the window's size comes back with onSize, which at a fractional scale
// gives the editor one of its own rounded up. The editor paints in the moment and goes on at the
// real size; every opening has the size of the last, and the settings file keeps the editor's own
// size, never the rounded-up one and never the pixel, even when the view is closed in the moment.
TEST_F (HostedContentScaleInArdoursOrder, WithAMomentAtAPixelTheEditorWorksAndEveryOpeningKeepsItsSize)
{
    const juce::Point<int> own { 983, 400 };
    using Area = PaintWatch::Area;

    const auto openAndClose = [&] (float scale, bool closeAtAPixel)
    {
        const auto size = hostSize (own, scale);
        {
            RawEditorHost host;
            ASSERT_TRUE (host.isValid());
            ASSERT_TRUE (host.openInWindowAsArdour (x, 0, 0, scale));
            const auto opened = host.windowBounds();
            EXPECT_EQ (text ({ opened.getWidth(), opened.getHeight() }), text (size)) << "the host's window as it opens";

            // The moment at a pixel as the framework embeds the plug-in's window, before the
            // plug-in has restored its size: its first paint may come in it, or after the restore
            // has asked the host for the size again.
            PaintWatch paints (x, host.pluginWindow());
            ASSERT_TRUE (paints.isWatching());
            const auto atAPixel = [&] { host.setSizeUnchecked (1, 1); };
            const auto atTheSize = [&] { host.setSizeUnchecked (size.x, size.y); };
            EXPECT_TRUE (paints.paintsAfter (atAPixel, Area::any)) << "no paint after the moment at a pixel";
            EXPECT_TRUE (paints.paintsAfter (atTheSize, Area::largerThanAPixel)) << "no paint at the real size";
            EXPECT_TRUE (TestSupport::runMessageLoopUntil ([] { return TestSupport::threadsNamed (windowHandlerWorker) == 1; }, 60000))
                << "the plug-in did not finish restoring its size";

            // Once more, with the size restored: the window back at its size through onSize.
            EXPECT_TRUE (paints.paintsAfter (atAPixel, Area::aPixel)) << "no paint at a pixel";
            if (! closeAtAPixel)
            {
                EXPECT_TRUE (paints.paintsAfter (atTheSize, Area::largerThanAPixel)) << "no paint at the real size";
                const auto window = host.windowBounds();
                EXPECT_EQ (text ({ window.getWidth(), window.getHeight() }), text (size));
            }
        }
        EXPECT_EQ (savedSize(), text (own)) << (closeAtAPixel ? "closed in the moment at a pixel" : "closed at the real size");
    };

    for (const float scale : { 2.0f, 1.5f, 1.25f, 1.2f, 1.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        store ("0 0 983 400");
        openAndClose (scale, false);
        openAndClose (scale, true);
    }
}
