/*
 * Loads the plug-in's VST3 module with dlopen, takes the first audio-effect class the factory
 * offers, creates and initialises its component and controller, and connects the two through their
 * connection points; the destructor undoes these steps in reverse, ending with ModuleExit and
 * dlclose. Editor views come from the controller with the Frame set as their IPlugFrame. The Frame
 * serves the plug-in's file-descriptor handlers through juce::LinuxEventLoop and its timers
 * through juce::Timer, so both run on the JUCE message thread that the test pumps. open() places a
 * view in an X window of the host's own, optionally in Ardour's order of onSize and attached()
 * calls, after which the view's resize requests resize that window. Parameters are found by title
 * through the controller and read or set as normalised values.
 */
#include "RawEditorHost.h"

#include "HostedPlugin.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <juce_events/juce_events.h>

// Last: the X11 headers' macros would break the ones above.
#include "HostedScreen.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <list>
#include <map>
#include <vector>

using namespace Steinberg;

// The view's frame and the host's run loop in one object, as hosts usually make them: the
// plug-in finds the run loop by asking its frame for it. Objects live as long as the host.
class RawEditorHost::Frame final : public IPlugFrame, public Linux::IRunLoop
{
public:
    // Keeps a reference to the host so resize requests reach its counter, its callback and its
    // answerResizeWithOnSize choice.
    explicit Frame (RawEditorHost& h) : host (h) {}

    // Removes every fd callback still registered, so the JUCE event loop calls nothing after the
    // frame is gone; the timers stop in their own destructors.
    ~Frame()
    {
        for (const auto& entry : handlers)
            juce::LinuxEventLoop::unregisterFdCallback (entry.first);
    }

    // Each request is counted and passed to onResizeRequest before the answer: with
    // answerResizeWithOnSize the view's own onSize result is returned, otherwise the request
    // stands as granted with kResultTrue.
    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* newSize) override
    {
        if (view == nullptr || newSize == nullptr)
            return kInvalidArgument;
        ++host.resizeRequests;
        if (host.onResizeRequest)
            host.onResizeRequest (newSize->getWidth(), newSize->getHeight());
        return host.answerResizeWithOnSize ? view->onSize (newSize) : kResultTrue;
    }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        if (handler == nullptr)
            return kInvalidArgument;

        // Handlers are grouped per fd, and the JUCE callback is registered only when the first
        // handler for that fd arrives; later handlers for the same fd join its vector.
        auto& forFd = handlers[fd];
        if (forFd.empty())
            juce::LinuxEventLoop::registerFdCallback (fd, [this] (int ready)
            {
                // A handler may unregister itself (and others) while it runs.
                const auto toCall = handlers[ready];
                // A handler from the snapshot is called only while it is still in the live list:
                // with A and B registered, if A's call removes B, then B is skipped.
                for (auto* h : toCall)
                    if (std::find (handlers[ready].begin(), handlers[ready].end(), h) != handlers[ready].end())
                        h->onFDIsSet (ready);
            });
        forFd.push_back (handler);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        // A handler registered on several fds is removed from each of them; an fd left without
        // handlers loses its JUCE callback and its map entry, and erase returns the next iterator.
        for (auto it = handlers.begin(); it != handlers.end();)
        {
            auto& forFd = it->second;
            forFd.erase (std::remove (forFd.begin(), forFd.end(), handler), forFd.end());
            if (forFd.empty())
            {
                juce::LinuxEventLoop::unregisterFdCallback (it->first);
                it = handlers.erase (it);
            }
            else
            {
                ++it;
            }
        }
        return kResultTrue;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds) override
    {
        // Null handlers and zero intervals are refused; each accepted call starts a timer of its
        // own, so a handler registered twice gets two timers.
        if (handler == nullptr || milliseconds == 0)
            return kInvalidArgument;
        timers.emplace_back (handler, (int) milliseconds);
        return kResultTrue;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        // Removes every timer of that handler; destroying a TimerCaller stops its juce::Timer.
        timers.remove_if ([handler] (const TimerCaller& t) { return t.handler == handler; });
        return kResultTrue;
    }

    // The frame answers as IPlugFrame (also when asked for FUnknown) or as IRunLoop, which is how
    // a plug-in that holds the frame finds the run loop.
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            *obj = static_cast<IPlugFrame*> (this);
        else if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            *obj = static_cast<Linux::IRunLoop*> (this);
        else
        {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }

    // Fixed counts and no deletion: the frame's lifetime belongs to the host's unique_ptr, not to
    // the references the plug-in takes.
    uint32 PLUGIN_API addRef() override { return 1000; }
    uint32 PLUGIN_API release() override { return 1000; }

private:
    // Forwards each juce::Timer tick to the plug-in's handler; the timer runs from construction to
    // destruction, so an entry's life in the list is its registration.
    struct TimerCaller final : private juce::Timer
    {
        TimerCaller (Linux::ITimerHandler* h, int interval) : handler (h) { startTimer (interval); }
        ~TimerCaller() override { stopTimer(); }
        void timerCallback() override { handler->onTimer(); }
        Linux::ITimerHandler* handler;
    };

    RawEditorHost& host;
    std::map<int, std::vector<Linux::IEventHandler*>> handlers;
    // std::list builds each TimerCaller in place and never moves it, which its non-copyable
    // juce::Timer base requires.
    std::list<TimerCaller> timers;
};

namespace
{
    using ModuleEntryProc = bool (*) (void*);
    using ModuleExitProc = bool (*)();
    using GetFactoryProc = IPluginFactory* (*)();

    // Returns the interface with the reference added by queryInterface, which the caller must
    // release; null for a null object or an unsupported interface.
    template <typename Interface>
    Interface* queryFrom (FUnknown* object)
    {
        void* result = nullptr;
        if (object == nullptr || object->queryInterface (Interface::iid, &result) != kResultOk)
            return nullptr;
        return static_cast<Interface*> (result);
    }

    // Processor and controller talk through their connection points, as a host connects them.
    // Whether both have a connection point.
    bool setConnected (FUnknown* a, FUnknown* b, bool connected)
    {
        auto* pointA = queryFrom<Vst::IConnectionPoint> (a);
        auto* pointB = queryFrom<Vst::IConnectionPoint> (b);
        // Connects or disconnects only when both sides have a connection point, each pointing at
        // the other; the references from queryFrom are released in every case.
        const bool both = pointA != nullptr && pointB != nullptr;
        if (both)
        {
            if (connected)
            {
                pointA->connect (pointB);
                pointB->connect (pointA);
            }
            else
            {
                pointA->disconnect (pointB);
                pointB->disconnect (pointA);
            }
        }
        if (pointA != nullptr)
            pointA->release();
        if (pointB != nullptr)
            pointB->release();
        return both;
    }
}

RawEditorHost::RawEditorHost() : frame (std::make_unique<Frame> (*this))
{
    // RTLD_NOW resolves every symbol at load, so an unresolvable binary fails here; RTLD_LOCAL
    // keeps the module's symbols out of the global namespace. A failure records a test failure
    // with dlerror's text and leaves the host invalid.
    module = dlopen (HostedPlugin::binaryFile().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        ADD_FAILURE() << dlerror();
        return;
    }

    auto moduleEntry = reinterpret_cast<ModuleEntryProc> (dlsym (module, "ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactoryProc> (dlsym (module, "GetPluginFactory"));
    // entered records a successful ModuleEntry, so the destructor calls ModuleExit only in that
    // case; every early return leaves connected false, which makes isValid false.
    if (moduleEntry == nullptr || getFactory == nullptr || ! (entered = moduleEntry (module)))
        return;

    factory = getFactory();
    if (factory == nullptr)
        return;

    // The first class of category kVstAudioEffectClass that creates an IComponent is used; the
    // loop ends once component is set.
    for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info;
        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
    }
    if (component == nullptr || component->initialize (nullptr) != kResultOk)
        return;

    TUID controllerId;
    // On any failed step controller is reset to null, so the destructor skips terminate and
    // release for it.
    if (component->getControllerClassId (controllerId) != kResultOk
        || factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)) != kResultOk
        || controller == nullptr)
    {
        controller = nullptr;
        return;
    }

    // After a failed initialize the controller is kept, so the destructor still terminates and
    // releases it, but the host stays invalid.
    if (controller->initialize (nullptr) != kResultOk)
        return;
    // isValid reports exactly this result.
    connected = setConnected (component, controller, true);
}

RawEditorHost::~RawEditorHost()
{
    // The host's own window and its view go first, and the plug-in hears of it before it goes.
    if (ownView != nullptr)
    {
        if (ownViewAttached)
            ownView->removed();
        closeView (ownView);
    }
    if (window != 0)
    {
        XDestroyWindow (display, window);
        XSync (display, False);
    }
    // Pumping the message loop briefly lets the plug-in handle the removal and the window's
    // destruction before the controller and the module go.
    if (ownView != nullptr || window != 0)
        TestSupport::runMessageLoopFor (50);

    // Teardown runs opposite to construction: disconnect, then terminate and release the
    // controller, then the component, then release the factory.
    if (connected)
        setConnected (component, controller, false);
    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
    if (factory != nullptr)
        factory->release();
    // The plug-in's framework goes with the module; its message thread must not outlive the code.
    if (entered)
        if (auto moduleExit = reinterpret_cast<ModuleExitProc> (dlsym (module, "ModuleExit")))
            moduleExit();
    // Destroying the frame unregisters any fd callbacks still held and stops its timers before
    // dlclose unmaps the module's code.
    frame.reset();
    if (module != nullptr)
        dlclose (module);
}

IPlugView* RawEditorHost::createView()
{
    if (controller == nullptr)
        return nullptr;

    auto* view = controller->createView (Vst::ViewType::kEditor);
    // Setting the frame at creation lets the view reach the run loop before it is attached.
    if (view != nullptr)
        view->setFrame (frame.get());
    return view;
}

void RawEditorHost::closeView (IPlugView* view)
{
    if (view == nullptr)
        return;
    // The frame is cleared before release, so the view holds no pointer to it afterwards.
    view->setFrame (nullptr);
    view->release();
}

bool RawEditorHost::openInWindow (Display* displayToUse, int x, int y, float contentScale)
{
    return open (displayToUse, x, y, contentScale, false);
}

bool RawEditorHost::openInWindowAsArdour (Display* displayToUse, int x, int y, float contentScale)
{
    return open (displayToUse, x, y, contentScale, true);
}

bool RawEditorHost::open (Display* displayToUse, int x, int y, float contentScale, bool ardourOrder)
{
    // A host holds at most one view and window of its own.
    jassert (ownView == nullptr && window == 0);
    display = displayToUse;
    ownView = createView();
    if (ownView == nullptr)
        return false;

    // Until open ends, resize requests are answered with kResultTrue and no onSize; only the
    // Ardour order switches to onSize afterwards.
    answerResizeWithOnSize = false;
    // A content scale of 0 or below is never told, and a positive one is told only when the view
    // supports IPlugViewContentScaleSupport.
    if (contentScale > 0.0f)
    {
        IPlugViewContentScaleSupport* scaling = nullptr;
        if (ownView->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scaling)) == kResultOk && scaling != nullptr)
        {
            scaling->setContentScaleFactor (contentScale);
            scaling->release();
        }
    }

    ViewRect size {};
    ownView->getSize (&size);
    // jmax keeps both sides at least 1, since an X window cannot be 0 wide or high: a view
    // reporting 0 x 0 gets a 1 x 1 window.
    window = XCreateSimpleWindow (display, DefaultRootWindow (display), x, y, (unsigned) juce::jmax (1, size.getWidth()),
                                  (unsigned) juce::jmax (1, size.getHeight()), 0, 0, 0);
    XMapWindow (display, window);
    XSync (display, False);

    // Ardour gives the view the size it read before attaching, before and after attached().
    const auto sizeBefore = size;
    if (ardourOrder)
        ownView->onSize (&size);

    ownViewAttached = ownView->attached ((void*) (uintptr_t) window, kPlatformTypeX11EmbedWindowID) == kResultOk;
    // sizeWhenAttached changes only when getSize succeeds; otherwise it keeps its earlier value,
    // at first 0, 0.
    if (ownView->getSize (&size) == kResultOk)
        sizeWhenAttached = { size.getWidth(), size.getHeight() };

    if (ardourOrder)
    {
        // getSize after attaching overwrote size, so the size from before attaching is taken back
        // for the second onSize.
        size = sizeBefore;
        ownView->onSize (&size);
        answerResizeWithOnSize = true;
    }

    // The host's window follows a size the view asks for.
    onResizeRequest = [this] (int width, int height) { resizeWindow (width, height); };
    // Returns whether attached() succeeded; the window and the view are kept either way and go
    // with the host.
    return ownViewAttached;
}

unsigned long RawEditorHost::pluginWindow() const
{
    if (window == 0)
        return 0;

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return 0;

    // The plug-in's window is taken to be the first child XQueryTree lists, the lowest in stacking
    // order; XFree releases the list Xlib allocated.
    const auto first = count > 0 ? children[0] : 0;
    if (children != nullptr)
        XFree (children);
    return first;
}

void RawEditorHost::setSizeUnchecked (int width, int height)
{
    resizeWindow (width, height);
    ViewRect rect { 0, 0, width, height };
    ownView->onSize (&rect);
}

juce::Rectangle<int> RawEditorHost::windowBounds() const
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    return { attributes.x, attributes.y, attributes.width, attributes.height };
}

long long RawEditorHost::parameterId (const juce::String& title) const
{
    // A linear search over all parameters in which the first title match wins, the UTF-16 title
    // being converted to a juce::String before comparing.
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        if (controller->getParameterInfo (i, info) == kResultOk
            && juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) info.title)) == title)
            return (long long) info.id;
    }
    // -1 cannot clash with a real id, since a ParamID is unsigned 32-bit and fits in long long as
    // a non-negative value.
    return -1;
}

bool RawEditorHost::setParameter (const juce::String& title, double normalised)
{
    const auto id = parameterId (title);
    // Fails for an unknown title or when the controller refuses; only the controller's value is
    // set here, with nothing sent to the processor.
    return id >= 0 && controller->setParamNormalized ((Vst::ParamID) id, normalised) == kResultOk;
}

double RawEditorHost::getParameter (const juce::String& title) const
{
    const auto id = parameterId (title);
    // -1.0 lies outside the normalised range 0 to 1, so it marks a missing title.
    return id >= 0 ? controller->getParamNormalized ((Vst::ParamID) id) : -1.0;
}

void RawEditorHost::resizeWindow (int width, int height)
{
    // XSync makes sure the server has the resize before the caller goes on.
    XResizeWindow (display, window, (unsigned) width, (unsigned) height);
    XSync (display, False);
}
