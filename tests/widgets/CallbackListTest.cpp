/*
 * Checks how CallbackList keeps and drops its entries. Plain entries stay. Scoped entries end when
 * their CallbackRegistration handle is reset or destroyed. Guarded entries end with their owning
 * component. Entries removed or added from inside a call behave as checked. The last test uses
 * ThreadSafeSlider's hoverCallbacks, where the first callback destroys the slider.
 */
#include "widgets/CallbackList.h"
#include "widgets/ThreadSafeSlider.h"

#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ZibAudio::CallbackList;
using ZibAudio::CallbackRegistration;

TEST (CallbackList, ScopedRegistrationEndsWithItsHandle)
{
    CallbackList<int> list;
    std::vector<int> calls;
    list.add ([&] (int v) { calls.push_back (v); });
    {
        // The handle goes out of scope at the closing brace, so this entry is expected to be
        // removed there, which brings the size back to 1.
        auto reg = list.addScoped ([&] (int v) { calls.push_back (100 + v); });
        EXPECT_EQ (list.size(), 2);
        list.call (1);
    }
    EXPECT_EQ (list.size(), 1);
    list.call (2);
    // The plain entry gives 1 and the scoped one gives 101 in the first call; only the plain
    // entry's 2 follows once the scoped entry is gone.
    EXPECT_EQ (calls, (std::vector<int> { 1, 101, 2 }));
}

TEST (CallbackList, HandleOutlivingTheListDoesNothing)
{
    CallbackRegistration reg;
    {
        CallbackList<> list;
        reg = list.addScoped ([] {});
        EXPECT_TRUE (reg.isActive());
    }
    reg.reset(); // the list is gone: no access to freed memory
    EXPECT_FALSE (reg.isActive());
}

TEST (CallbackList, GuardedCallbackStopsWithItsOwner)
{
    CallbackList<bool> list;
    int calls = 0;
    auto owner = std::make_unique<juce::Component>();
    list.addGuarded (*owner, [&] (bool) { ++calls; });
    list.call (true);
    // Destroying the owner is expected to drop the guarded entry, so the second call adds nothing
    // and the size falls to 0.
    owner.reset();
    list.call (true);
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (list.size(), 0);
}

TEST (CallbackList, ChangesDuringACallAreSafe)
{
    CallbackList<> list;
    std::vector<int> calls;
    CallbackRegistration second;

    list.add ([&] {
        calls.push_back (1);
        second.reset();                                   // removes a later entry
        list.add ([&] { calls.push_back (3); });          // waits for the next call
    });
    // Registered after the first entry, so the first callback resets this handle before its turn
    // comes.
    second = list.addScoped ([&] { calls.push_back (2); });

    // In this first call the removed entry does not run and the newly added one is held back, so
    // only 1 is recorded.
    list.call();
    EXPECT_EQ (calls, (std::vector<int> { 1 }));
    calls.clear();
    list.call();
    EXPECT_EQ (calls, (std::vector<int> { 1, 3 }));
}

// A hover callback whose registrant deleted the control itself must not touch freed memory.
TEST (CallbackList, ControlDeletedByItsOwnCallback)
{
    auto slider = std::make_unique<ZibAudio::ThreadSafeSlider> ("Mix");
    int later = 0;
    slider->hoverCallbacks.add ([&] (bool) { slider.reset(); });
    slider->hoverCallbacks.add ([&] (bool) { ++later; });
    slider->hoverCallbacks.call (true);
    EXPECT_EQ (slider, nullptr);
    // later stays 0: once the slider is destroyed, the call is expected to stop before the second
    // callback.
    EXPECT_EQ (later, 0);
}
