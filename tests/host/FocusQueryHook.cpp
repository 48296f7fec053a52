/*
 * Replaces libX11's reply reader with an exported _XReply that forwards every call to the real
 * one, then, while watching, counts answers to XGetInputFocus on connections other than the
 * host's. When such an answer names the window given to whenNamed, it clears that window and runs
 * the stored action once before the answer returns. File-level atomics hold the shared state:
 * watch() resets the count, and stop() drops the window and the action.
 */
#include "FocusQueryHook.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>
#include <cstring>
#include <dlfcn.h>

// libX11's own reader of replies (declared in Xlibint.h, which this file does not need otherwise).
extern "C" Status _XReply (Display* display, xReply* reply, int extra, Bool discard);

namespace
{
    using ReplyReader = Status (*) (Display*, xReply*, int, Bool);

    std::atomic<bool> watching { false };
    Display* hostDisplay = nullptr;
    std::atomic<int> focusQueries { 0 };
    std::atomic<unsigned long> watchedWindow { 0 };
    std::function<void()> actionWhenNamed;
    std::atomic<bool> actionHasRun { false };

    ReplyReader libX11Reader()
    {
        // RTLD_NEXT skips this file's own _XReply, so the call reaches libX11's and does not
        // recurse.
        static const auto reader = reinterpret_cast<ReplyReader> (dlsym (RTLD_NEXT, "_XReply"));
        return reader;
    }

    // XSync asks the same question as XGetInputFocus; only the latter's answer is used by its caller.
    bool isFocusQuery (void* returnAddress)
    {
        Dl_info info {};
        return dladdr (returnAddress, &info) != 0 && info.dli_sname != nullptr
            && std::strcmp (info.dli_sname, "XGetInputFocus") == 0;
    }
}

extern "C" __attribute__ ((visibility ("default"), noinline))
Status _XReply (Display* display, xReply* reply, int extra, Bool discard)
{
    const auto status = libX11Reader() (display, reply, extra, discard);

    // Failed replies, the host's connection, and callers other than XGetInputFocus, such as XSync,
    // pass through uncounted.
    if (status == 0 || ! watching.load() || display == hostDisplay || ! isFocusQuery (__builtin_return_address (0)))
        return status;

    ++focusQueries;
    const auto focused = (unsigned long) reinterpret_cast<const xGetInputFocusReply*> (reply)->focus;

    if (focused != 0 && focused == watchedWindow.load())
    {
        // Cleared before the action runs, so a focus query made inside the action cannot run it
        // again.
        watchedWindow = 0;
        if (actionWhenNamed)
            actionWhenNamed();
        actionHasRun = true;
    }

    return status;
}

namespace FocusQueryHook
{
    void watch (void* display)
    {
        hostDisplay = static_cast<Display*> (display);
        focusQueries = 0;
        watchedWindow = 0;
        actionHasRun = false;
        // Set last, after the counters are reset.
        watching = true;
    }

    void stop()
    {
        watching = false;
        watchedWindow = 0;
        actionWhenNamed = nullptr;
    }

    int queries()
    {
        return focusQueries.load();
    }

    void whenNamed (unsigned long window, std::function<void()> action)
    {
        // The window is unset while the action is swapped and set last, so no answer pairs the new
        // window with the old action.
        watchedWindow = 0;
        actionWhenNamed = std::move (action);
        actionHasRun = false;
        watchedWindow = window;
    }

    bool hasRun()
    {
        return actionHasRun.load();
    }
}
