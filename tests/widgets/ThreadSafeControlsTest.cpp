/*
 * Tests ThreadSafeSlider, ThreadSafeButton and their shared ThreadSafeComponent base. The tests
 * cover the atomic hovered and pressed flags, the press, hover and wheel callback lists and which
 * mouse presses the framework slider gets. They also cover the enabled state taken from all
 * ancestors, hit testing that ignores setInterceptsMouseClicks, and the ctrl-and-command check.
 * PressLog subscribes to a component's callback lists and records what they receive. SliderFixture
 * builds a horizontal slider at value 10 whose value moves on any click it handles, so a changed
 * value shows a press reached the framework slider.
 */
#include "widgets/ThreadSafeButton.h"
#include "widgets/ThreadSafeSlider.h"

#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZibAudio;
using TestSupport::leftButton;
using TestSupport::mouseEvent;
using TestSupport::rightButton;

namespace
{
    // Keeps each press as (down, modifiers) and each hover flag in call order; the lambdas hold
    // this, so the log must stay alive while the component can fire them.
    struct PressLog
    {
        std::vector<std::pair<bool, juce::ModifierKeys>> presses;
        std::vector<bool> hovers;

        void attach (ThreadSafeComponent& c)
        {
            c.pressCallbacks.add ([this] (bool down, juce::ModifierKeys m) { presses.emplace_back (down, m); });
            c.hoverCallbacks.add ([this] (bool isOver) { hovers.push_back (isOver); });
        }
    };

    struct SliderFixture
    {
        SliderFixture()
        {
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            // Range 0 to 100 in steps of 1 over 200 pixels: a press at x = 150 lands near 75, far
            // from 10, so any press the slider handles changes the value.
            slider.setRange (0.0, 100.0, 1.0);
            slider.setValue (10.0, juce::dontSendNotification);
            slider.setBounds (0, 0, 200, 30);
            log.attach (slider);
        }

        ThreadSafeSlider slider { "Feedback" };
        PressLog log;
    };
}

// A new slider takes its name as component name, has the wheel on, both flags false, offAtMinimum
// false and no hover callbacks.
TEST (ThreadSafeSlider, ConstructionSetsNameWheelAndSelfListening)
{
    ThreadSafeSlider slider ("Mix");
    EXPECT_EQ (slider.getName(), "Mix");
    EXPECT_EQ (slider.getComponentName(), "Mix");
    EXPECT_TRUE (slider.isScrollWheelEnabled());
    EXPECT_FALSE (slider.hovered.load());
    EXPECT_FALSE (slider.pressed.load());
    EXPECT_FALSE (slider.offAtMinimum);
    EXPECT_TRUE (slider.hoverCallbacks.isEmpty());
}

// Which presses reach the framework slider and the press callbacks.
TEST (ThreadSafeSlider, PressFilterTable)
{
    // Each row gives the modifiers of a press and whether the framework slider and the press
    // callbacks should see it.
    struct Row { const char* what; juce::ModifierKeys mods; bool reachesSlider; };
    const Row rows[] = {
        { "left click", leftButton(), true },
        { "right click", rightButton(), false },
        { "middle click", juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier), false },
        // No command key distinct from ctrl here: a ctrl-click is an ordinary click.
        { "ctrl click", leftButton (juce::ModifierKeys::ctrlModifier), true },
        { "ctrl+command click", leftButton (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::commandModifier), true },
        { "shift click", leftButton (juce::ModifierKeys::shiftModifier), true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        SliderFixture f;
        const auto at = juce::Point<float> (150.0f, 15.0f);

        f.slider.mouseDown (mouseEvent (f.slider, at, row.mods));
        // pressed is set for every row, including buttons the slider never sees.
        EXPECT_TRUE (f.slider.pressed.load());
        // The value is read between down and up, where a handled press has already moved it.
        const bool moved = f.slider.getValue() != 10.0;

        f.slider.mouseUp (mouseEvent (f.slider, at, row.mods));
        EXPECT_FALSE (f.slider.pressed.load());

        EXPECT_EQ (moved, row.reachesSlider);
        if (row.reachesSlider)
        {
            ASSERT_EQ (f.log.presses.size(), 2u);
            EXPECT_TRUE (f.log.presses[0].first);
            EXPECT_FALSE (f.log.presses[1].first);
            // Only the down event's modifiers are compared with the row.
            EXPECT_EQ (f.log.presses[0].second, row.mods);
        }
        else
        {
            EXPECT_TRUE (f.log.presses.empty());
        }
    }
}

TEST (ThreadSafeSlider, HoverSetsFlagThenCallsCallbacksInOrder)
{
    SliderFixture f;
    std::vector<int> order;
    f.slider.hoverCallbacks.add ([&] (bool) { order.push_back (1); });
    // The flag is set before any callback runs, so each callback sees the new state.
    f.slider.hoverCallbacks.add ([&] (bool over) { order.push_back (2); EXPECT_EQ (f.slider.hovered.load(), over); });

    f.slider.mouseEnter (mouseEvent (f.slider, { 5.0f, 5.0f }, {}));
    EXPECT_TRUE (f.slider.hovered.load());
    f.slider.mouseExit (mouseEvent (f.slider, { 5.0f, 5.0f }, {}));
    EXPECT_FALSE (f.slider.hovered.load());

    EXPECT_EQ (f.log.hovers, (std::vector<bool> { true, false }));
    // The fixture's log callback is added first and is not in order; the two added here run 1 then
    // 2 on both enter and exit.
    EXPECT_EQ (order, (std::vector<int> { 1, 2, 1, 2 }));
}

TEST (ThreadSafeSlider, WheelCallbacksSurroundTheFrameworkWheelHandling)
{
    SliderFixture f;
    const auto wheel = TestSupport::wheelUp();

    // Without wheel callbacks only the framework's handling runs.
    f.slider.mouseWheelMove (mouseEvent (f.slider, { 5.0f, 5.0f }, {}), wheel);
    // Without wheel callbacks, the framework's wheel handling still raises the value above 10.
    const double afterFirst = f.slider.getValue();
    EXPECT_GT (afterFirst, 10.0);

    std::vector<std::pair<bool, double>> seen;
    f.slider.wheelCallbacks.add ([&] (juce::MouseWheelDetails, bool before) { seen.emplace_back (before, f.slider.getValue()); });
    f.slider.mouseWheelMove (mouseEvent (f.slider, { 5.0f, 5.0f }, {}), wheel);

    // One wheel move calls the callback twice: first with before true and the value unchanged,
    // then with before false after the framework has moved it.
    ASSERT_EQ (seen.size(), 2u);
    EXPECT_TRUE (seen[0].first);
    EXPECT_EQ (seen[0].second, afterFirst);
    EXPECT_FALSE (seen[1].first);
    EXPECT_GT (seen[1].second, afterFirst);
}

// isComponentEnabled turns false when any ancestor is disabled, not only the direct parent, and
// true again once all are enabled.
TEST (ThreadSafeControls, EnabledFollowsEveryAncestor)
{
    juce::Component grandParent, parent;
    ThreadSafeSlider slider ("Spread");
    ThreadSafeButton button ("Freeze");
    grandParent.addAndMakeVisible (parent);
    parent.addAndMakeVisible (slider);
    parent.addAndMakeVisible (button);

    EXPECT_TRUE (slider.isComponentEnabled());
    grandParent.setEnabled (false);
    EXPECT_FALSE (slider.isComponentEnabled());
    EXPECT_FALSE (button.isComponentEnabled());
    grandParent.setEnabled (true);
    parent.setEnabled (false);
    EXPECT_FALSE (slider.isComponentEnabled());
    parent.setEnabled (true);
    EXPECT_TRUE (slider.isComponentEnabled());
    EXPECT_TRUE (button.isComponentEnabled());
}

TEST (ThreadSafeControls, TakeClicksEvenWhenToldNotTo)
{
    juce::Component parent;
    parent.setBounds (0, 0, 300, 100);
    parent.setVisible (true);
    ThreadSafeSlider slider ("Mix");
    ThreadSafeButton button ("Freeze");
    parent.addAndMakeVisible (slider);
    parent.addAndMakeVisible (button);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setBounds (10, 10, 100, 20);
    button.setBounds (150, 10, 40, 40);
    // Both controls are told to ignore clicks, yet getComponentAt still returns them at points
    // inside their bounds.
    slider.setInterceptsMouseClicks (false, false);
    button.setInterceptsMouseClicks (false, false);

    EXPECT_EQ (parent.getComponentAt (20, 15), &slider);
    EXPECT_EQ (parent.getComponentAt (160, 20), &button);
    EXPECT_EQ (slider.getComponentBounds(), juce::Rectangle<int> (10, 10, 100, 20));
}

TEST (ThreadSafeButton, ConstructionUsesTheNameAsText)
{
    // The button's name is also its text and component name, and it starts untoggled.
    ThreadSafeButton button ("Tape1 Reverse");
    EXPECT_EQ (button.getName(), "Tape1 Reverse");
    EXPECT_EQ (button.getButtonText(), "Tape1 Reverse");
    EXPECT_EQ (button.getComponentName(), "Tape1 Reverse");
    EXPECT_FALSE (button.getToggleState());
}

// Every click toggles, whatever the button or keys; both press callbacks are called.
TEST (ThreadSafeButton, ClickTable)
{
    struct Row { const char* what; juce::ModifierKeys mods; };
    const Row rows[] = {
        { "left click", leftButton() },
        { "right click", rightButton() },
        { "ctrl click", leftButton (juce::ModifierKeys::ctrlModifier) },
        { "ctrl+command click", leftButton (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::commandModifier) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // A fresh button per row, so toggle state, click count and logs start empty each time.
        ThreadSafeButton button ("Freeze");
        button.setBounds (0, 0, 40, 40);
        button.setVisible (true);
        PressLog log;
        log.attach (button);
        int clicks = 0;
        button.onClick = [&] { ++clicks; };

        button.mouseEnter (mouseEvent (button, { 5.0f, 5.0f }, {}));
        button.mouseDown (mouseEvent (button, { 5.0f, 5.0f }, row.mods));
        EXPECT_TRUE (button.pressed.load());
        // Even a right click puts the button in the buttonDown state while held.
        EXPECT_EQ (button.getState(), juce::Button::buttonDown);
        button.mouseUp (mouseEvent (button, { 5.0f, 5.0f }, row.mods));
        EXPECT_FALSE (button.pressed.load());

        EXPECT_TRUE (button.getToggleState());
        EXPECT_EQ (clicks, 1);
        ASSERT_EQ (log.presses.size(), 2u);
        EXPECT_TRUE (log.presses[0].first);
        EXPECT_FALSE (log.presses[1].first);
        // Only the enter is logged: no exit is sent, so hovered stays true after the release.
        EXPECT_EQ (log.hovers, (std::vector<bool> { true }));
        EXPECT_TRUE (button.hovered.load());
    }
}

TEST (ThreadSafeComponent, CtrlAndCommandNeverBothHeldWithoutACommandKey)
{
    // On non-Mac builds JUCE's command modifier is the ctrl modifier, so both rows hold ctrl alone
    // and the check is false; on Mac it is true only when both keys are held.
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys both (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::commandModifier);
   #if JUCE_MAC
    EXPECT_FALSE (ThreadSafeComponent::isCtrlAndCommandHeld (ctrl));
    EXPECT_TRUE (ThreadSafeComponent::isCtrlAndCommandHeld (both));
   #else
    EXPECT_FALSE (ThreadSafeComponent::isCtrlAndCommandHeld (ctrl));
    EXPECT_FALSE (ThreadSafeComponent::isCtrlAndCommandHeld (both));
   #endif
}

// Looks read the flags while painting.
TEST (ThreadSafeControls, LooksSeeTheFlagsAtPaintTime)
{
    // Records the flags each time the slider is drawn; the cast to a reference throws if another
    // slider type is drawn.
    struct FlagLook : juce::LookAndFeel_V4
    {
        void drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                               juce::Slider::SliderStyle, juce::Slider& s) override
        {
            auto& ts = dynamic_cast<ThreadSafeSlider&> (s);
            seen.emplace_back (ts.hovered.load(), ts.pressed.load());
        }
        std::vector<std::pair<bool, bool>> seen;
    } look;

    SliderFixture f;
    f.slider.setLookAndFeel (&look);
    // paintEntireComponent calls the slider's paint, which calls drawLinearSlider on this look.
    auto paint = [&] { juce::Image img (juce::Image::ARGB, 200, 30, true); juce::Graphics g (img); f.slider.paintEntireComponent (g, false); };

    paint();
    f.slider.mouseEnter (mouseEvent (f.slider, { 5.0f, 5.0f }, {}));
    paint();
    // A right press never reaches the framework slider, yet it sets pressed, so the third paint
    // sees (true, true).
    f.slider.mouseDown (mouseEvent (f.slider, { 5.0f, 5.0f }, rightButton()));
    paint();
    // Detaches the look so the slider keeps no pointer to it once the look is gone.
    f.slider.setLookAndFeel (nullptr);

    EXPECT_EQ (look.seen, (std::vector<std::pair<bool, bool>> { { false, false }, { true, false }, { true, true } }));
}
