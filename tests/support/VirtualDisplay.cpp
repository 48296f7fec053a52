#include "VirtualDisplay.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace TestSupport
{
    namespace
    {
        // Kept reachable for the life of the process (so leak checkers see them as in use): one
        // for each server this process used. Plain storage: nothing is freed at exit before the
        // leak checker looks.
        void* keptDisplays[4] = {};
        int keptCount = 0;

        using ErrorHandler = int (*) (::Display*, XErrorEvent*);
        ErrorHandler defaultErrorHandler = nullptr;

        // Test processes share one X server. The framework asks about the window that has the
        // focus, which may belong to another test process and be gone by the time the request
        // arrives; Xlib's default handler would end the process for that BadWindow. A host
        // installs its own handler; here only that error is let through, every other one still
        // goes to the default handler.
        int ignoreVanishedWindows (::Display* display, XErrorEvent* event)
        {
            if (event != nullptr && event->error_code == BadWindow)
                return 0;
            return defaultErrorHandler != nullptr ? defaultErrorHandler (display, event) : 0;
        }
    }

    // A bare virtual X server has no window manager, so the window-manager atoms the framework
    // looks up "if they exist" are missing, and setting a window's type then fails with BadAtom.
    // A desktop always has them; here they are created by a connection that stays open (an X
    // server forgets its atoms when its last client goes).
    void prepareVirtualDisplay()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;

        void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11 == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        if (openDisplay == nullptr || internAtom == nullptr)
            return;

        // Called once by the test main and again by tests: the handler found then is this one,
        // which must not become its own fallback (every other error would recurse without end).
        if (auto setErrorHandler = reinterpret_cast<ErrorHandler (*) (ErrorHandler)> (dlsym (x11, "XSetErrorHandler")))
            if (const auto previous = setErrorHandler (ignoreVanishedWindows); previous != ignoreVanishedWindows)
                defaultErrorHandler = previous;

        void* display = openDisplay (nullptr);
        if (display == nullptr)
            return;

        const char* names[] = {
            "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
            "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
            "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS",
            "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE",
            "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE",
        };
        for (auto* name : names)
            internAtom (display, name, 0);
        if (keptCount < 4)
            keptDisplays[keptCount++] = display;
    }

    bool usePrivateVirtualScreen (int width, int height)
    {
        static std::string ownDisplay;
        if (! ownDisplay.empty())
            return true;

        int ends[2];
        if (pipe (ends) != 0)
            return false;

        // The server picks a free display number itself and writes it to the pipe once it
        // accepts connections. Everything the child needs is made before the fork.
        const auto fdText = std::to_string (ends[1]);
        const auto screenText = std::to_string (width) + "x" + std::to_string (height) + "x24";
        const char* const arguments[] = { "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screenText.c_str(),
                                          "-nolisten", "tcp", "-noreset", nullptr };
        const pid_t child = fork();

        if (child == 0)
        {
            prctl (PR_SET_PDEATHSIG, SIGTERM); // the server goes with this process
            close (ends[0]);
            execvp (arguments[0], const_cast<char* const*> (arguments));
            _exit (127);
        }

        close (ends[1]);
        std::string number;

        if (child > 0)
        {
            pollfd readable { ends[0], POLLIN, 0 };
            char c = 0;
            while (poll (&readable, 1, 60000) > 0 && read (ends[0], &c, 1) == 1 && c != '\n')
                number += c;
        }

        close (ends[0]);
        if (number.empty())
            return false;

        ownDisplay = ":" + number;
        setenv ("DISPLAY", ownDisplay.c_str(), 1);
        prepareVirtualDisplay();
        return true;
    }
}
