#pragma once

// A host that shows the plug-in's editor the way a plain Linux VST3 host does itself, without the
// framework's hosting classes (those always check a size with the view before they set it): the
// module loaded with dlopen, its processor and controller made from the factory and connected, and
// the controller's editor view attached to an X window. The view's frame hands the plug-in a run
// loop that the test's message loop serves, so the plug-in's events, timers and paints run on the
// test's thread, as on a host's.
//
// The view goes either into a window the test makes and destroys itself (createView, closeView:
// the test chooses when the view is attached and removed), or into a window of the host's own
// (openInWindow: the host keeps the view until it goes, and the test sets the window's size).
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

typedef struct _XDisplay Display;

class RawEditorHost
{
public:
    RawEditorHost();
    ~RawEditorHost();

    // Whether the module loaded and its processor and controller were made and connected.
    bool isValid() const { return connected; }

    // A new editor view with this host's frame set; null when the controller makes none.
    // Release it with closeView() after removed() (or without, if never attached).
    Steinberg::IPlugView* createView();
    void closeView (Steinberg::IPlugView* view);

    // Makes a view and attaches it to a window of the host's own at (x, y) on `display`'s screen,
    // at the size the view gives. From then on the window follows a size the view asks for, which
    // stands as granted: the view hears no onSize for it. Window and view go with the host. A
    // content scale above 0 is told to the view before it is attached, as Ardour does.
    bool openInWindow (Display* display, int x, int y, float contentScale = 0.0f);

    // The same in Ardour's order: the content scale told first, then the size the view gave before
    // it was attached given back to it with onSize before and after attached(). A size the view
    // asks for later is granted and told back with onSize, as Ardour does.
    bool openInWindowAsArdour (Display* display, int x, int y, float contentScale);

    // The plug-in's own window inside the host's (0 when there is none).
    unsigned long pluginWindow() const;

    // The size the view gave right after it was attached: the size Ardour takes for its window
    // and keeps as the window's smallest.
    juce::Point<int> sizeWhenAttached;

    // The host's window takes this size, and the view hears of it through onSize alone, with no
    // size check before: as a host does whose size check is left out.
    void setSizeUnchecked (int width, int height);

    // The host window's place on the screen.
    juce::Rectangle<int> windowBounds() const;

    // Sets a parameter by its title, in its normalised range, from the controller's side.
    bool setParameter (const juce::String& title, double normalised);

    // A parameter's normalised value by its title, as the controller holds it; -1 when there is
    // no parameter of that title.
    double getParameter (const juce::String& title) const;

    // Called with the size the plug-in asks for when it resizes its view.
    std::function<void (int width, int height)> onResizeRequest;

    // How many times the plug-in asked for a size of its own.
    int resizeRequests = 0;

private:
    class Frame;

    bool open (Display* display, int x, int y, float contentScale, bool ardourOrder);

    void resizeWindow (int width, int height);

    // The id of the controller's parameter with this title, or -1.
    long long parameterId (const juce::String& title) const;

    void* module = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    bool connected = false;
    std::unique_ptr<Frame> frame;

    // The view in the host's own window (openInWindow).
    Display* display = nullptr;
    unsigned long window = 0;
    Steinberg::IPlugView* ownView = nullptr;
    bool ownViewAttached = false;
    bool answerResizeWithOnSize = true;
};
