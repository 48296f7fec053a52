// The plug-in's editor opened and closed by a host whose X error handler ends the process on any
// error, as a GTK 2 host's does (Ardour, Mixbus, jalv.gtk): here any X error of the plug-in's
// fails the test, and the host's own errors must still reach the host's handler. The host shows
// the view in a window of its own and destroys its windows when it likes: the view's window
// before the view is removed or after, and the window that has the focus right after the plug-in
// asked which window that is. The plug-in's window holds the keyboard focus whenever a view closes.
#include "FocusQueryHook.h"
#include "HostedScreen.h"
#include "RawEditorHost.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <X11/Xproto.h>

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

using namespace HostedScreen;

namespace
{
    struct XError
    {
        bool onHostConnection;
        int code;
        int request;
        unsigned long resource;
    };

    std::ostream& operator<< (std::ostream& out, const XError& e)
    {
        return out << "X error " << e.code << " from request " << e.request << " on 0x" << std::hex << e.resource
                   << std::dec << (e.onHostConnection ? " (the host's connection)" : " (the plug-in's connection)");
    }

    // The process's X error handler from the host's start on, as a GTK 2 host sets it: it sees
    // the errors of every connection of the process, the plug-in's included.
    class StrictXErrorHandler
    {
    public:
        explicit StrictXErrorHandler (Display* host)
        {
            hostDisplay = host;
            takeErrors();
            previous = XSetErrorHandler (record);
        }

        ~StrictXErrorHandler() { XSetErrorHandler (previous); }

        // Whether the process's handler is still this one (and no longer a plug-in's).
        bool isInstalled() const
        {
            const auto current = XSetErrorHandler (record);
            return current == record;
        }

        std::vector<XError> takeErrors()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return std::exchange (errors, {});
        }

    private:
        static int record (Display* display, XErrorEvent* event)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            errors.push_back ({ display == hostDisplay, (int) event->error_code, (int) event->request_code, event->resourceid });
            return 0;
        }

        static inline std::mutex mutex;
        static inline std::vector<XError> errors;
        static inline Display* hostDisplay = nullptr;
        XErrorHandler previous = nullptr;
    };

    struct StopWatchingFocus
    {
        ~StopWatchingFocus() { FocusQueryHook::stop(); }
    };

    ::Window makeHostWindow (Display* display, int x, int y, int width, int height)
    {
        const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), x, y, (unsigned) width,
                                                 (unsigned) height, 0, 0, 0x202020);
        XMapWindow (display, window);
        XSync (display, False);
        return window;
    }

    // The plug-in's window inside the host's once it is on the screen, or 0.
    ::Window viewableChild (Display* display, ::Window parent)
    {
        ::Window root = 0, parentOfParent = 0, *children = nullptr;
        unsigned int count = 0;
        ::Window found = 0;
        if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && found == 0; ++i)
            {
                XWindowAttributes attributes;
                if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                    found = children[i];
            }
        }
        if (children != nullptr)
            XFree (children);
        return found;
    }

    ::Window focusedWindow (Display* display)
    {
        ::Window focused = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focused, &revertTo);
        return focused;
    }

    // Gives a window the focus and waits until the plug-in has asked for the focus in answer.
    bool giveFocus (Display* display, ::Window window)
    {
        if (focusedWindow (display) == window)
            return true;
        const auto queriesBefore = FocusQueryHook::queries();
        XSetInputFocus (display, window, RevertToParent, CurrentTime);
        XSync (display, False);
        return TestSupport::runMessageLoopUntil ([&] { return FocusQueryHook::queries() > queriesBefore; }, 60000);
    }

    enum class Closing { hostWindowFirst, viewFirst };
}

TEST (HostedEditorClose, NoXErrorWhateverTheOrderInWhichTheHostsWindowsGo)
{
    VirtualScreen screen;
    ASSERT_NE (screen.display, nullptr) << "no virtual X screen (Xvfb is a test dependency)";
    Display* const x = screen.display;

    StrictXErrorHandler strictHandler (x);
    FocusQueryHook::watch (x);
    const StopWatchingFocus stopWatching;
    {
        RawEditorHost host;
        ASSERT_TRUE (host.isValid());

        for (int round = 0; round < 8; ++round)
        {
            const auto closing = round % 2 == 0 ? Closing::hostWindowFirst : Closing::viewFirst;
            const auto hostWindow = makeHostWindow (x, 20, 20, 983, 400);
            host.onResizeRequest = [x, hostWindow] (int w, int h) { XResizeWindow (x, hostWindow, (unsigned) w, (unsigned) h); };

            auto* view = host.createView();
            ASSERT_NE (view, nullptr) << "round " << round;
            Steinberg::ViewRect size;
            if (view->getSize (&size) == Steinberg::kResultOk)
                XResizeWindow (x, hostWindow, (unsigned) size.getWidth(), (unsigned) size.getHeight());
            ASSERT_EQ (view->attached ((void*) hostWindow, Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultOk);

            ::Window pluginWindow = 0;
            ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return (pluginWindow = viewableChild (x, hostWindow)) != 0; }, 60000))
                << "round " << round << ": the plug-in's window did not appear in the host's";
            ASSERT_TRUE (giveFocus (x, pluginWindow)) << "round " << round << ": the plug-in did not ask for the focus";

            // The user clicks another window of the host's, which the host closes at once: it is
            // gone by the time the plug-in walks up from it. The host's own request on it fails
            // too, and that error is the host's: its handler must still see it.
            const auto otherWindow = makeHostWindow (x, 20, 500, 200, 100);
            FocusQueryHook::whenNamed (otherWindow, [&]
            {
                XDestroyWindow (x, otherWindow);
                XWindowAttributes attributes;
                XGetWindowAttributes (x, otherWindow, &attributes);
            });
            XSetInputFocus (x, otherWindow, RevertToParent, CurrentTime);
            XSync (x, False);
            EXPECT_TRUE (TestSupport::runMessageLoopUntil (FocusQueryHook::hasRun, 60000))
                << "round " << round << ": the plug-in did not ask for the focus when it lost it";
            TestSupport::runMessageLoopFor (20);
            ASSERT_TRUE (giveFocus (x, pluginWindow)) << "round " << round;

            if (closing == Closing::hostWindowFirst)
            {
                // The plug-in's window goes with the host's; the view is removed a few frames later.
                XDestroyWindow (x, hostWindow);
                XSync (x, False);
                TestSupport::runMessageLoopFor (60);
                view->removed();
            }
            else
            {
                view->removed();
                TestSupport::runMessageLoopFor (20);
                XDestroyWindow (x, hostWindow);
                XSync (x, False);
            }
            host.closeView (view);
            TestSupport::runMessageLoopFor (20);

            const auto* order = closing == Closing::hostWindowFirst ? " (host's window first): " : " (view first): ";
            int hostErrors = 0;
            std::vector<XError> pluginErrors;
            for (const auto& error : strictHandler.takeErrors())
            {
                if (error.onHostConnection && error.request == X_GetWindowAttributes && error.resource == otherWindow)
                    ++hostErrors;
                else
                    pluginErrors.push_back (error);
            }
            EXPECT_TRUE (pluginErrors.empty()) << "round " << round << order << pluginErrors.size() << " X errors, the first "
                                               << pluginErrors.front() << ", the last " << pluginErrors.back();
            EXPECT_EQ (hostErrors, 1) << "round " << round << order << "the host's own error did not reach its handler";
            EXPECT_TRUE (strictHandler.isInstalled()) << "round " << round << order << "the host's handler was replaced";
        }
    }

    TestSupport::runMessageLoopFor (50);
    for (const auto& error : strictHandler.takeErrors())
        ADD_FAILURE() << "after the module was unloaded: " << error;
}
