#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ZibAudio
{

//==============================================================================
// Keeps a callback registered in a CallbackList for as long as the handle lives. Destroying or
// resetting the handle removes the callback; a handle that outlives its list does nothing.
// Handles are move-only and may be kept in any container (for example a std::vector member of
// the widget that registered the callbacks). Message thread only.
class CallbackRegistration
{
public:
    CallbackRegistration() = default;
    explicit CallbackRegistration (std::function<void()> removeFunction) : remover (std::move (removeFunction)) {}

    CallbackRegistration (CallbackRegistration&& other) noexcept : remover (std::exchange (other.remover, nullptr)) {}

    CallbackRegistration& operator= (CallbackRegistration&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            remover = std::exchange (other.remover, nullptr);
        }
        return *this;
    }

    ~CallbackRegistration() { reset(); }

    // Removes the callback now (does nothing when it was removed already).
    void reset()
    {
        if (auto remove = std::exchange (remover, nullptr))
            remove();
    }

    bool isActive() const noexcept { return remover != nullptr; }

private:
    std::function<void()> remover;

    JUCE_DECLARE_NON_COPYABLE (CallbackRegistration)
};

//==============================================================================
// An ordered list of callbacks, called synchronously in order of registration.
//
// Three ways to register:
//   add (fn)                  permanent: for registrants that live at least as long as the list;
//   addScoped (fn)            removable: returns a CallbackRegistration that removes fn when it
//                             is destroyed, so a registrant can never be called after it is gone;
//   addGuarded (owner, fn)    weakly guarded: fn is skipped (and dropped) once `owner` is deleted.
//
// A callback may register or remove callbacks, and may even delete the list's owner, while the
// list is calling: removed entries are skipped, entries added during a call wait for the next
// call, and the list's storage stays alive until the running call has finished.
// All of this happens on the message thread; the list takes no lock.
template <typename... Args>
class CallbackList
{
public:
    using Callback = std::function<void (Args...)>;

    CallbackList() = default;

    ~CallbackList()
    {
        // Entries of a call that is still running on this list (its owner was deleted by one of
        // the callbacks) are dropped, so nothing more is called.
        for (auto& entry : state->entries)
            entry->removed = true;
    }

    void add (Callback callback)
    {
        append (std::move (callback), nullptr);
    }

    [[nodiscard]] CallbackRegistration addScoped (Callback callback)
    {
        const auto id = append (std::move (callback), nullptr);
        if (id == 0)
            return {};

        std::weak_ptr<State> weakState = state;
        return CallbackRegistration ([weakState, id]
        {
            if (auto s = weakState.lock())
                s->remove (id);
        });
    }

    void addGuarded (juce::Component& owner, Callback callback)
    {
        append (std::move (callback), &owner);
    }

    // Calls every live callback in order of registration.
    void call (Args... args) const
    {
        auto keepAlive = state; // survives the list's deletion by a callback
        const auto count = keepAlive->entries.size();

        ++keepAlive->callDepth;
        for (size_t i = 0; i < count && i < keepAlive->entries.size(); ++i)
        {
            auto entry = keepAlive->entries[i];
            if (entry->removed)
                continue;

            if (entry->guarded && entry->guard == nullptr)
            {
                entry->removed = true;
                keepAlive->needsCompaction = true;
                continue;
            }

            entry->callback (args...);
        }
        --keepAlive->callDepth;

        keepAlive->compactIfIdle();
    }

    // The number of registered callbacks that can still be called.
    int size() const noexcept
    {
        int n = 0;
        for (auto& entry : state->entries)
            if (! entry->removed && ! (entry->guarded && entry->guard == nullptr))
                ++n;
        return n;
    }

    bool isEmpty() const noexcept { return size() == 0; }

    // Removes every callback (outstanding registrations then do nothing).
    void clear()
    {
        for (auto& entry : state->entries)
            entry->removed = true;
        state->needsCompaction = true;
        state->compactIfIdle();
    }

private:
    struct Entry
    {
        std::uint64_t id = 0;
        Callback callback;
        bool guarded = false;
        juce::Component::SafePointer<juce::Component> guard;
        bool removed = false;
    };

    struct State
    {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 1;
        int callDepth = 0;
        bool needsCompaction = false;

        void remove (std::uint64_t id)
        {
            for (auto& entry : entries)
                if (entry->id == id)
                    entry->removed = true;
            needsCompaction = true;
            compactIfIdle();
        }

        void compactIfIdle()
        {
            if (callDepth > 0 || ! needsCompaction)
                return;
            needsCompaction = false;
            entries.erase (std::remove_if (entries.begin(), entries.end(),
                                           [] (const std::shared_ptr<Entry>& e) { return e->removed; }),
                           entries.end());
        }
    };

    std::uint64_t append (Callback callback, juce::Component* owner)
    {
        // An empty function would be a registration that can never be called.
        jassert (callback != nullptr);
        if (callback == nullptr)
            return 0;

        auto entry = std::make_shared<Entry>();
        entry->id = state->nextId++;
        entry->callback = std::move (callback);
        entry->guarded = owner != nullptr;
        entry->guard = owner;
        state->entries.push_back (entry);
        return entry->id;
    }

    std::shared_ptr<State> state = std::make_shared<State>();

    JUCE_DECLARE_NON_COPYABLE (CallbackList)
};

} // namespace ZibAudio
