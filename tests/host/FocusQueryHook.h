#pragma once

#include <functional>

// Watches the focus queries (XGetInputFocus) that the plug-in's framework makes on its own X
// connection, and lets a test act between the answer and the plug-in's next request: destroy the
// focused window there, as a host that closes its windows at that moment does.
//
// The plug-in reaches Xlib through function pointers that it looks up in libX11 itself, so a
// wrapper of XGetInputFocus in the test executable would never be called. libX11 reads every
// answer through its own exported _XReply, which it calls through its procedure linkage table:
// the test executable defines _XReply (exported, so it takes precedence) and passes every call
// on to libX11's. Answers on the host's own connection are passed on untouched.
namespace FocusQueryHook
{
    // Starts watching the connections of this process other than the host's (an Xlib Display*).
    void watch (void* hostDisplay);
    void stop();

    // The focus queries answered on the watched connections since watch().
    int queries();

    // Runs `action` inside the next focus query on a watched connection whose answer names this
    // window, before the answer reaches the plug-in: a host destroys the window there, as one that
    // closes its windows at that moment does.
    void whenNamed (unsigned long window, std::function<void()> action);
    bool hasRun();
}
