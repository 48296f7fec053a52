#pragma once

// Drellow's view made and driven the way a plain VST3 host does it, without the framework's
// hosting classes in between (those always check a size with the view before they set it): the
// module loaded, component and controller made and connected, the controller's view attached to
// an X window of the test's own, the plug-in's file descriptors and timers run on the test's
// message loop. The host's window size and the view's onSize are the test's to call.
#include "HostedPlugin.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

// Last: the X11 headers' macros would break the ones above.
#include "HostedScreen.h"

#include <dlfcn.h>

#include <map>
#include <memory>

namespace RawViewHost
{
    using namespace Steinberg;

    // The view's frame: the run loop that the plug-in registers its file descriptors and timers
    // with, on the test's message loop. A resize the view asks for is granted as asked.
    class Frame final : public IPlugFrame, public Linux::IRunLoop
    {
    public:
        ~Frame()
        {
            for (auto& [fd, handler] : handlers)
                juce::LinuxEventLoop::unregisterFdCallback (fd);
        }

        tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
        {
            if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
                return (*obj = static_cast<Linux::IRunLoop*> (this)), kResultOk;
            if (FUnknownPrivate::iidEqual (iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
                return (*obj = static_cast<IPlugFrame*> (this)), kResultOk;
            *obj = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        tresult PLUGIN_API resizeView (IPlugView*, ViewRect* rect) override
        {
            if (rect == nullptr)
                return kInvalidArgument;
            ++resizeRequests;
            if (onResizeView)
                onResizeView (*rect);
            return kResultTrue;
        }

        tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
        {
            handlers[fd] = handler;
            juce::LinuxEventLoop::registerFdCallback (fd, [handler] (int f) { handler->onFDIsSet (f); });
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
        {
            for (auto it = handlers.begin(); it != handlers.end();)
            {
                if (it->second == handler)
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
            auto& timer = timers[handler];
            timer = std::make_unique<HandlerTimer> (handler);
            timer->startTimer ((int) milliseconds);
            return kResultTrue;
        }

        tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
        {
            timers.erase (handler);
            return kResultTrue;
        }

        std::function<void (ViewRect)> onResizeView;
        int resizeRequests = 0;

    private:
        struct HandlerTimer final : juce::Timer
        {
            explicit HandlerTimer (Linux::ITimerHandler* h) : handler (h) {}
            ~HandlerTimer() override { stopTimer(); }
            void timerCallback() override { handler->onTimer(); }
            Linux::ITimerHandler* handler;
        };

        std::map<int, Linux::IEventHandler*> handlers;
        std::map<Linux::ITimerHandler*, std::unique_ptr<HandlerTimer>> timers;
    };

    // The plug-in's module with one connected component and controller, and their view in a host
    // window at `position` on the screen. Check isOpen() before using it.
    class Host
    {
    public:
        Host (Display* displayToUse, juce::Point<int> position) : display (displayToUse)
        {
            handle = dlopen (HostedPlugin::binaryFile().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr)
                return;

            using EntryProc = bool (*) (void*);
            using FactoryProc = IPluginFactory* (*)();
            auto entry = reinterpret_cast<EntryProc> (dlsym (handle, "ModuleEntry"));
            auto getFactory = reinterpret_cast<FactoryProc> (dlsym (handle, "GetPluginFactory"));
            if (entry == nullptr || getFactory == nullptr || ! entry (handle))
                return;
            entered = true;

            factory = getFactory();
            if (factory == nullptr)
                return;

            for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
            {
                PClassInfo info;
                if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                    factory->createInstance (info.cid, Vst::IComponent::iid, (void**) &component);
            }

            TUID controllerId {};
            if (component == nullptr || component->initialize (nullptr) != kResultOk
                || component->getControllerClassId (controllerId) != kResultOk
                || factory->createInstance (controllerId, Vst::IEditController::iid, (void**) &controller) != kResultOk
                || controller == nullptr || controller->initialize (nullptr) != kResultOk)
                return;

            component->queryInterface (Vst::IConnectionPoint::iid, (void**) &componentPoint);
            controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &controllerPoint);
            if (componentPoint == nullptr || controllerPoint == nullptr)
                return;
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);

            view = controller->createView (Vst::ViewType::kEditor);
            if (view == nullptr)
                return;

            view->setFrame (&frame);
            ViewRect size {};
            view->getSize (&size);
            window = XCreateSimpleWindow (display, DefaultRootWindow (display), position.x, position.y,
                                          (unsigned) juce::jmax (1, size.getWidth()), (unsigned) juce::jmax (1, size.getHeight()), 0, 0, 0);
            XMapWindow (display, window);
            XSync (display, False);

            attached = view->attached ((void*) (uintptr_t) window, kPlatformTypeX11EmbedWindowID) == kResultOk;

            // The host's window follows a size the view asks for.
            frame.onResizeView = [this] (ViewRect rect) { resizeWindow (rect.getWidth(), rect.getHeight()); };
        }

        ~Host()
        {
            if (view != nullptr)
            {
                if (attached)
                    view->removed();
                view->setFrame (nullptr);
                view->release();
            }
            if (window != 0)
            {
                XDestroyWindow (display, window);
                XSync (display, False);
            }
            TestSupport::runMessageLoopFor (50);

            if (componentPoint != nullptr && controllerPoint != nullptr)
            {
                controllerPoint->disconnect (componentPoint);
                componentPoint->disconnect (controllerPoint);
            }
            if (componentPoint != nullptr) componentPoint->release();
            if (controllerPoint != nullptr) controllerPoint->release();
            if (controller != nullptr) { controller->terminate(); controller->release(); }
            if (component != nullptr) { component->terminate(); component->release(); }
            if (factory != nullptr) factory->release();

            if (entered)
                if (auto exit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
                    exit();
            if (handle != nullptr)
                dlclose (handle);
        }

        bool isOpen() const { return attached; }

        // The host's window takes this size, and the view hears of it through onSize alone, with
        // no size check before: as a host does whose size check is left out.
        void setSizeUnchecked (int width, int height)
        {
            resizeWindow (width, height);
            ViewRect rect { 0, 0, width, height };
            view->onSize (&rect);
        }

        // Sets a parameter by its title, in its normalised range, from the controller's side.
        bool setParameter (const juce::String& title, double normalised)
        {
            for (int32 i = 0; i < controller->getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};
                if (controller->getParameterInfo (i, info) == kResultOk
                    && juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) info.title)) == title)
                    return controller->setParamNormalized (info.id, normalised) == kResultOk;
            }
            return false;
        }

        // The host window's place on the screen.
        juce::Rectangle<int> windowBounds() const
        {
            XWindowAttributes attributes {};
            XGetWindowAttributes (display, window, &attributes);
            return { attributes.x, attributes.y, attributes.width, attributes.height };
        }

        Frame frame;
        IPlugView* view = nullptr;
        Vst::IEditController* controller = nullptr;

    private:
        void resizeWindow (int width, int height)
        {
            XResizeWindow (display, window, (unsigned) width, (unsigned) height);
            XSync (display, False);
        }

        Display* display;
        void* handle = nullptr;
        bool entered = false, attached = false;
        IPluginFactory* factory = nullptr;
        Vst::IComponent* component = nullptr;
        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IConnectionPoint* controllerPoint = nullptr;
        Window window = 0;
    };
}
