#pragma once

namespace TestSupport
{
    // Makes a bare virtual X server (xvfb-run) behave like a desktop for the windows tests open.
    void prepareVirtualDisplay();

    // Starts a virtual X server of this process's own and points DISPLAY at it, so that no other
    // test's window can cover this test's windows or take its pointer. Call it before anything in
    // the process connects to a display; once started, later calls keep the same server. The
    // server ends with the process. False when no server could be started. The screen is
    // width x height pixels (a later call's size is ignored).
    bool usePrivateVirtualScreen (int width = 1280, int height = 1024);
}
