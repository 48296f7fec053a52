#pragma once

namespace ZibAudio
{
    // Brings the host application to the front when the editor opens (outside an app-extension
    // sandbox). Only macOS has this notion for a plug-in; elsewhere it does nothing.
    void bringHostApplicationToFront();
}
