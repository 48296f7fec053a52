#pragma once

namespace TestSupport
{
    // Makes a bare virtual X server (xvfb-run) behave like a desktop for the windows tests open.
    void prepareVirtualDisplay();
}
