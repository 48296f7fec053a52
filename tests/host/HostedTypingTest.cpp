// Values typed into the editor's value fields in a host whose window manager focuses the host's
// toplevel at every mouse press (Ardour with openbox): before each press the X focus goes to
// another window of the host's, the plug-in hears of it, and takes the focus back itself while it
// handles the press, so that the window's focus comes back only after a double-click has opened
// the field. A switch is clicked before each entry, so the keyboard focus was with it when the
// window lost the focus; the typed keys must still go to the field: the first key replaces the
// value shown, the field's parameter takes the typed value on Return, and the switch keeps its
// state.
#include "FocusQueryHook.h"
#include "RawEditorHost.h"
#include "PanelGrid.h"
#include "support/ThreadCount.h"

#include <cmath>
#include <initializer_list>
#include <string>

// Last: the X11 headers' macros would break the ones above.
#include "HostedScreen.h"

namespace
{
    using Child = DrellowUI::PanelGrid::Child;

    // Each step takes the plug-in milliseconds; the bound is reached only on a failure.
    constexpr int bound = 20000;

    juce::File settingsFile()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("Application Support/Zib Audio/Drellow/WindowSettings");
    }

    ::Window focusedWindow (Display* display)
    {
        ::Window focused = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focused, &revertTo);
        return focused;
    }

    // The user's mouse and keys as they reach the plug-in's window in that host.
    class FocusTakingHost
    {
    public:
        FocusTakingHost (HostedScreen::VirtualScreen& s, ::Window plugin)
            : screen (s), x (s.display), pluginWindow (plugin)
        {
            toplevel = XCreateSimpleWindow (x, DefaultRootWindow (x), 0, 600, 200, 100, 0, 0, 0x202020);
            XMapWindow (x, toplevel);
            XSync (x, False);
        }

        ~FocusTakingHost() { XDestroyWindow (x, toplevel); }

        // A point of the panel (the plug-in's window) on the screen.
        juce::Point<int> onScreen (juce::Point<int> inPanel) const
        {
            int rootX = 0, rootY = 0;
            ::Window child = 0;
            XTranslateCoordinates (x, pluginWindow, DefaultRootWindow (x), inPanel.x, inPanel.y, &rootX, &rootY, &child);
            return { rootX, rootY };
        }

        ::testing::AssertionResult click (juce::Point<int> inPanel)
        {
            screen.moveTo (onScreen (inPanel));
            return pressAndRelease();
        }

        ::testing::AssertionResult doubleClick (juce::Point<int> inPanel)
        {
            screen.moveTo (onScreen (inPanel));
            auto result = pressAndRelease();
            return result ? pressAndRelease() : result;
        }

        // Keys by their X names ("6", "minus", "Return"), each pressed and released.
        void keys (std::initializer_list<std::string> names)
        {
            for (const auto& name : names)
            {
                const auto code = XKeysymToKeycode (x, XStringToKeysym (name.c_str()));
                XTestFakeKeyEvent (x, code, True, CurrentTime);
                XTestFakeKeyEvent (x, code, False, CurrentTime);
            }
            XSync (x, False);
        }

        void type (const std::string& text)
        {
            for (const char c : text)
                keys ({ c == '-' ? "minus" : c == '.' ? "period" : c == '/' ? "slash" : std::string (1, c) });
        }

    private:
        // The focus goes to the host's toplevel and the plug-in handles losing it; then the press
        // and the release come together, so the plug-in handles both before the focus it takes
        // back on the press reaches it, as in that host.
        ::testing::AssertionResult pressAndRelease()
        {
            const auto queries = FocusQueryHook::queries();
            XSetInputFocus (x, toplevel, RevertToParent, CurrentTime);
            XSync (x, False);
            if (! TestSupport::runMessageLoopUntil ([&] { return FocusQueryHook::queries() > queries; }, bound))
                return ::testing::AssertionFailure() << "the plug-in did not ask for the focus when it lost it";

            XTestFakeButtonEvent (x, 1, True, CurrentTime);
            XTestFakeButtonEvent (x, 1, False, CurrentTime);
            XSync (x, False);
            if (! TestSupport::runMessageLoopUntil ([&] { return focusedWindow (x) == pluginWindow && ! buttonIsDown(); }, bound))
                return ::testing::AssertionFailure() << "the plug-in did not take the focus on a press";
            return ::testing::AssertionSuccess();
        }

        bool buttonIsDown() const
        {
            ::Window root = 0, child = 0;
            int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
            unsigned int mask = 0;
            XQueryPointer (x, DefaultRootWindow (x), &root, &child, &rootX, &rootY, &windowX, &windowY, &mask);
            return (mask & Button1Mask) != 0;
        }

        HostedScreen::VirtualScreen& screen;
        Display* x;
        ::Window pluginWindow, toplevel = 0;
    };

    struct StopWatchingFocus
    {
        ~StopWatchingFocus() { FocusQueryHook::stop(); }
    };
}

TEST (HostedTyping, ValuesTypedAfterAClickedSwitchGoToTheFieldWhenTheWindowGetsTheFocusBackLate)
{
    HostedScreen::VirtualScreen screen;
    ASSERT_TRUE (screen.canFakeInput()) << "no virtual X screen with the XTEST extension (Xvfb is a test dependency)";
    Display* const x = screen.display;
    const auto previousHandler = XSetErrorHandler (HostedScreen::ignoreXError);
    (void) settingsFile().getParentDirectory().deleteRecursively(); // a first start: 983 x 400
    FocusQueryHook::watch (x);
    const StopWatchingFocus stopWatching;
    {
        RawEditorHost host;
        ASSERT_TRUE (host.isValid());
        ASSERT_TRUE (host.setParameter ("Time Mode", 0.0)); // the time in milliseconds is shown
        ASSERT_TRUE (host.openInWindowAsArdour (x, 0, 0, 1.0f));
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([] { return TestSupport::threadsNamed ("ZibPluginWindowHandlerWorker") == 1; }, bound))
            << "the plug-in did not finish restoring its size";
        const auto plugin = host.pluginWindow();
        ASSERT_NE (plugin, 0u);
        XWindowAttributes attributes {};
        XGetWindowAttributes (x, plugin, &attributes);
        ASSERT_TRUE (attributes.width == 983 && attributes.height == 400) << attributes.width << " x " << attributes.height;

        FocusTakingHost input (screen, plugin);
        const auto centreOf = [] (Child c) { return DrellowUI::PanelGrid::childBoxes[(size_t) c].centre (983, 400); };

        // The window has the focus before the first press, as after the user's earlier work in it.
        const auto queries = FocusQueryHook::queries();
        XSetInputFocus (x, plugin, RevertToParent, CurrentTime);
        XSync (x, False);
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return FocusQueryHook::queries() > queries; }, bound));

        struct Entry
        {
            const char* field;
            Child label;
            const char* parameter;
            double lo, hi;
            const char* typed;
            double expected;
        };
        const Entry entries[] = {
            { "Tape 1 gain", Child::tape1GainLabel, "Tape1 Gain", -12, 12, "-6.5", -6.5 },
            { "Time in ms", Child::timeMsLabel, "Time Ms", 10, 4000, "2500", 2500 },
            { "Feedback", Child::feedbackLabel, "Feedback", 0, 95, "42", 42 },
        };

        for (const auto& e : entries)
        {
            SCOPED_TRACE (std::string (e.field) + " typed " + e.typed);
            const auto value = [&] { return e.lo + host.getParameter (e.parameter) * (e.hi - e.lo); };
            const auto freeze = [&] { return host.getParameter ("Freeze") > 0.5; };
            const auto valueBefore = value();
            const bool frozen = ! freeze();

            // The switch clicked first has the keyboard focus.
            ASSERT_TRUE (input.click (centreOf (Child::freeze)));
            ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return freeze() == frozen; }, bound))
                << "the click on the switch did not reach it";

            ASSERT_TRUE (input.doubleClick (centreOf (e.label)));
            input.type (e.typed);
            input.keys ({ "Return" });
            const bool taken = TestSupport::runMessageLoopUntil ([&] { return std::abs (value() - e.expected) < 1.0e-3; }, bound);
            EXPECT_TRUE (taken) << e.parameter << " is " << value() << " (was " << valueBefore << ")";
            EXPECT_EQ (freeze(), frozen) << "a typed key reached the switch clicked before the entry";
        }
    }
    XSetErrorHandler (previousHandler);
    (void) settingsFile().getParentDirectory().deleteRecursively();
}
