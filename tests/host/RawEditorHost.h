#pragma once

// A host that shows the plug-in's editor the way a Linux VST3 host does itself, without the
// framework's hosting classes: the module loaded with dlopen, its processor and controller made
// from the factory and connected, and the controller's editor view attached to a window that the
// test makes. The view's frame hands the plug-in a run loop that the test's message loop serves,
// so the plug-in's events, timers and paints run on the test's thread, as on a host's.
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <functional>
#include <memory>

class RawEditorHost
{
public:
    RawEditorHost();
    ~RawEditorHost();

    // Whether the module loaded and its processor and controller were made and connected.
    bool isValid() const { return controller != nullptr; }

    // A new editor view with this host's frame set; null when the controller makes none.
    // Release it with closeView() after removed() (or without, if never attached).
    Steinberg::IPlugView* createView();
    void closeView (Steinberg::IPlugView* view);

    // Called with the size the plug-in asks for when it resizes its view.
    std::function<void (int width, int height)> onResizeRequest;

private:
    class Frame;

    void* module = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    bool connected = false;
    std::unique_ptr<Frame> frame;
};
