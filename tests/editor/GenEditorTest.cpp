/*
 * Tests the generic editor built from the processor's gen wrapper. It covers which controls each
 * parameter type yields and in what order, their attachments and labels, and the holder's row
 * layout. It also checks that one drag makes one undo step and that host changes from any thread
 * move the controls. The internal-slider tests check that those sliders read and write the
 * wrapper's internals tree, and that a pending tree change after the editor is gone touches
 * nothing.
 */
#include "editor/GenEditor.h"

#include "engine/DrellowAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <thread>

using TestSupport::leftButton;
using TestSupport::mouseEvent;

namespace
{
    // Collects each control's name in array order, so a whole kind of control can be compared as
    // one list.
    template <typename Array>
    juce::StringArray namesOf (const Array& array)
    {
        juce::StringArray names;
        for (auto* c : array)
            names.add (c->getName());
        return names;
    }

    // Builds a StringArray from literals so it can be compared with EXPECT_EQ.
    juce::StringArray list (std::initializer_list<const char*> items)
    {
        juce::StringArray a;
        for (auto* i : items)
            a.add (i);
        return a;
    }
}

TEST (GenEditor, OneAttachedControlPerParameterInParameterOrder)
{
    DrellowAudioProcessor processor;
    GenEditor editor (*processor.genWrapper);

    EXPECT_EQ (namesOf (editor.sliders),
               list ({ "Feedback", "Mix", "Spread", "Tape1 Age", "Tape1 Gain", "Tape1 Shine",
                       "Tape2 Age", "Tape2 Gain", "Tape2 Shine", "Time Ms", "Time Notes" }));
    EXPECT_EQ (namesOf (editor.buttons),
               list ({ "Freeze", "Tape1 Reverse", "Tape1", "Tape2 Reverse", "Tape2", "Time Mode" }));
    EXPECT_EQ (namesOf (editor.comboBoxes), list ({ "Tape1 Speed", "Tape2 Speed" }));

    // One attachment and one label per control of each kind.
    EXPECT_EQ (editor.sliderAttachments.size(), 11);
    EXPECT_EQ (editor.buttonAttachments.size(), 6);
    EXPECT_EQ (editor.comboBoxAttachments.size(), 2);
    EXPECT_EQ (editor.sliderLabels.size(), 11);
    // With nothing added to the internals tree, no internal slider is made.
    EXPECT_TRUE (editor.internalSliders.isEmpty());

    for (int i = 0; i < editor.sliders.size(); ++i)
    {
        EXPECT_EQ (editor.sliderLabels[i]->getName(), editor.sliders[i]->getName());
        EXPECT_EQ (editor.sliderLabels[i]->getTranslator(), nullptr);
        EXPECT_FALSE (editor.sliders[i]->offAtMinimum);
        EXPECT_EQ (editor.sliders[i]->getSliderStyle(), juce::Slider::LinearHorizontal);
        // The labels are not children of any component.
        EXPECT_EQ (editor.sliderLabels[i]->getParentComponent(), nullptr);
    }

    for (auto* box : editor.comboBoxes)
    {
        ASSERT_EQ (box->getNumItems(), 3);
        EXPECT_EQ (box->getItemText (0), "Slow");
        EXPECT_EQ (box->getItemId (0), 1);
        EXPECT_EQ (box->getItemText (2), "Fast");
        EXPECT_EQ (box->getItemId (2), 3);
    }

    // The attachments configure the controls from their parameters.
    auto* feedback = processor.genWrapper->apvts.getParameter ("feedback");
    ASSERT_NE (feedback, nullptr);
    // The slider holds the parameter's value in its real range, not the normalised one.
    EXPECT_DOUBLE_EQ (editor.sliders[0]->getValue(), (double) feedback->convertFrom0to1 (feedback->getValue()));

    // 38 px per row for 19 rows: 11 sliders, 6 buttons and 2 combo boxes.
    EXPECT_EQ (editor.holder->getHeight(), 38 * 19);
    EXPECT_EQ (editor.viewport.getViewedComponent(), editor.holder.get());
}

// Type tokens in any case, "float" and "bool", sync ids, "Off" units and unknown types.
TEST (GenEditor, BuilderRulesTable)
{
    DrellowAudioProcessor processor;
    auto& w = *processor.genWrapper;
    ASSERT_GE (w.paramTypes.size(), 5);

    w.paramTypes.set (0, "LIST");      // tape1speed
    // An unknown type makes no control, which is why the count below is 19 - 1.
    w.paramTypes.set (1, "amp");       // tape2speed: no control
    w.paramTypes.set (2, "Slider");    // feedback
    // The "PercentOff" unit is expected to turn on offAtMinimum, while "Of" below is expected not
    // to and to get a label translator instead.
    w.paramUnits.set (2, "PercentOff");
    w.paramTypes.set (3, "float");     // mix
    w.paramUnits.set (3, "Of");
    w.paramIds.set (3, "mixSync");     // no such parameter: the control stays free
    // "bool" and "TOGGLE" are both expected to give buttons, in parameter order.
    w.paramTypes.set (4, "bool");      // spread as a toggle
    w.paramTypes.set (5, "TOGGLE");

    GenEditor editor (w);
    EXPECT_EQ (editor.comboBoxes.size(), 1);
    EXPECT_EQ (editor.comboBoxes[0]->getName(), w.paramNames[0]);
    ASSERT_GE (editor.sliders.size(), 2);
    EXPECT_EQ (editor.sliders[0]->getName(), w.paramNames[2]);
    EXPECT_TRUE (editor.sliders[0]->offAtMinimum);
    EXPECT_EQ (editor.sliderLabels[0]->getTranslator(), nullptr);
    EXPECT_EQ (editor.sliders[1]->getName(), w.paramNames[3]);
    EXPECT_FALSE (editor.sliders[1]->offAtMinimum);
    EXPECT_NE (editor.sliderLabels[1]->getTranslator(), nullptr);
    EXPECT_NE (editor.sliderAttachments[0], nullptr);
    EXPECT_EQ (editor.sliderAttachments[1], nullptr); // free, at its control's index
    EXPECT_EQ (editor.buttons[0]->getName(), w.paramNames[4]);
    EXPECT_EQ (editor.buttons[1]->getName(), w.paramNames[5]);
    EXPECT_EQ (editor.getNumControls(), 19 - 1);
}

TEST (GenEditor, HolderLayout)
{
    DrellowAudioProcessor processor;
    GenEditor editor (*processor.genWrapper);
    editor.setSize (600, 300);
    EXPECT_EQ (editor.viewport.getBounds(), juce::Rectangle<int> (0, 0, 600, 300));
    EXPECT_EQ (editor.holder->getWidth(), 600);

    // Buttons first, then combo boxes, then sliders; rows of 13 + 25 pixels right of the names.
    EXPECT_EQ (editor.buttons[0]->getBounds(), juce::Rectangle<int> (200, 13, 385, 25));
    EXPECT_EQ (editor.buttons[1]->getBounds(), juce::Rectangle<int> (200, 51, 385, 25));
    // The combo boxes follow the six button rows, and the sliders follow the two combo box rows.
    EXPECT_EQ (editor.comboBoxes[0]->getY(), 6 * 38 + 13);
    EXPECT_EQ (editor.sliders[0]->getY(), 8 * 38 + 13);
    EXPECT_EQ (editor.sliders[0]->getTextBoxPosition(), juce::Slider::TextBoxRight);
    EXPECT_EQ (editor.sliders[0]->getTextBoxWidth(), 90);
    EXPECT_TRUE (editor.sliders[0]->isTextBoxEditable());

    editor.setSize (100, 300);
    // At 100 px wide the control starts at 100 - 15 = 85 with zero width, so the right margin is
    // kept and the control shrinks instead.
    EXPECT_EQ (editor.buttons[0]->getBounds(), juce::Rectangle<int> (85, 13, 0, 25));

    juce::Image image (juce::Image::ARGB, 100, 300, true);
    juce::Graphics g (image);
    // Painting at the narrow size must complete with the zero-width controls.
    editor.paintEntireComponent (g, false);
}

TEST (GenEditor, OneGestureIsOneUndoTransaction)
{
    DrellowAudioProcessor processor;
    auto& w = *processor.genWrapper;
    GenEditor editor (w);
    editor.setSize (800, 800);
    editor.setVisible (true);

    // The parameter tree takes the parameters' values on its timer (at most every 500 ms while
    // nothing changes), and the undo manager records what it takes in the transaction open then.
    const auto treeHoldsEveryValue = [&w]
    {
        // A tree value counts as caught up when it is within 1e-6 of the parameter's value
        // converted to its real range.
        for (auto* parameter : w.apvts.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                if (const auto child = w.apvts.state.getChildWithProperty ("id", ranged->getParameterID()); child.isValid())
                    if (std::abs ((double) child.getProperty ("value") - (double) ranged->convertFrom0to1 (ranged->getValue())) > 1.0e-6)
                        return false;
        return true;
    };
    ASSERT_TRUE (TestSupport::runMessageLoopUntil (treeHoldsEveryValue, 60000));
    // Waiting until the tree holds every value first keeps a late timer write out of the first
    // gesture's transaction; the history is then cleared so only the gestures count.
    w.undoManager.clearUndoHistory();

    auto& slider = *editor.sliders[1]; // Mix
    const double before = slider.getValue();
    // A gesture is a press, five drag steps and a release. It then waits until the tree has taken
    // the new value, so each gesture ends up in its own transaction.
    auto gesture = [&] (float fromX, float toX)
    {
        const auto y = (float) slider.getHeight() / 2;
        slider.mouseDown (mouseEvent (slider, { fromX, y }, leftButton()));
        for (int step = 1; step <= 5; ++step)
            slider.mouseDrag (mouseEvent (slider, { fromX + (toX - fromX) * (float) step / 5.0f, y }, leftButton(), 1, true));
        slider.mouseUp (mouseEvent (slider, { toX, y }, leftButton(), 1, true));
        ASSERT_TRUE (TestSupport::runMessageLoopUntil (treeHoldsEveryValue, 60000));
    };

    gesture (10.0f, 120.0f);
    const double afterFirst = slider.getValue();
    ASSERT_NE (afterFirst, before);
    gesture (120.0f, 200.0f);
    ASSERT_NE (slider.getValue(), afterFirst);

    ASSERT_TRUE (w.undoManager.undo());
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return slider.getValue() == afterFirst; }, 60000));

    ASSERT_TRUE (w.undoManager.undo());
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return slider.getValue() == before; }, 60000));
    // Two gestures gave exactly two undo steps, so none are left.
    EXPECT_FALSE (w.undoManager.canUndo());
}

TEST (GenEditor, HostChangesMoveTheControls)
{
    DrellowAudioProcessor processor;
    auto& apvts = processor.genWrapper->apvts;
    GenEditor editor (*processor.genWrapper);

    auto* mix = apvts.getParameter ("mix");
    auto* freeze = apvts.getParameter ("freeze");
    auto* speed = apvts.getParameter ("tape2speed");
    ASSERT_TRUE (mix != nullptr && freeze != nullptr && speed != nullptr);

    // A toggle follows its parameter with a synchronous click message, so onClick runs for
    // automation, preset loads and undo as for clicks.
    int freezeClicks = 0;
    editor.buttons[0]->onClick = [&] { ++freezeClicks; };
    // Each value change sends one click, so on and then off again gives two clicks.
    freeze->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (editor.buttons[0]->getToggleState());
    EXPECT_EQ (freezeClicks, 1);
    freeze->setValueNotifyingHost (0.0f);
    EXPECT_EQ (freezeClicks, 2);

    mix->setValueNotifyingHost (0.25f);
    EXPECT_NEAR (editor.sliders[1]->getValue(), mix->convertFrom0to1 (0.25f), 1e-6);
    // The label's text is the slider's value formatted by the label.
    EXPECT_EQ (editor.sliderLabels[1]->getText(), editor.sliderLabels[1]->formatSliderValue());

    // From another thread (automation): the controls follow on the message thread.
    std::thread host ([&]
    {
        mix->setValueNotifyingHost (0.75f);
        freeze->setValueNotifyingHost (1.0f);
        // The top of the normalised range selects the last speed item, whose id is 3.
        speed->setValueNotifyingHost (1.0f);
    });
    host.join();

    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&]
    {
        return std::abs (editor.sliders[1]->getValue() - mix->convertFrom0to1 (0.75f)) < 1e-6
               && editor.buttons[0]->getToggleState()
               && editor.comboBoxes[1]->getSelectedId() == 3;
    }));
}

namespace
{
    // Builds an internals child with the properties the editor reads; all point at parameter index
    // 0.
    juce::ValueTree internalChild (const char* type, const char* paramType, double interval, double minimum, double maximum, double value)
    {
        juce::ValueTree child (type);
        child.setProperty ("paramIndex", 0, nullptr);
        child.setProperty ("paramType", paramType, nullptr);
        child.setProperty ("paramInterval", interval, nullptr);
        child.setProperty ("paramMin", minimum, nullptr);
        child.setProperty ("paramMax", maximum, nullptr);
        child.setProperty ("value", value, nullptr);
        return child;
    }

    // Sets the global modifier state to fake a held mouse button and clears it on exit, so later
    // code sees no button down.
    struct ModifiersScope
    {
        explicit ModifiersScope (juce::ModifierKeys m) { juce::ModifierKeys::currentModifiers = m; }
        ~ModifiersScope() { juce::ModifierKeys::currentModifiers = {}; }
    };
}

TEST (GenEditor, InternalSlidersFollowTheTree)
{
    DrellowAudioProcessor processor;
    auto& tree = processor.genWrapper->internalsTree;
    tree.appendChild (internalChild ("Drive", "slider", 0.5, 0.0, 10.0, 2.0), nullptr);
    tree.appendChild (internalChild ("Mode", "list", 1.0, 0.0, 3.0, 1.0), nullptr);
    // "Flat" has its minimum above its maximum, and the editor is expected to give it a slider
    // with an equal minimum and maximum. The "list" child gets no internal slider, so three
    // children give two sliders.
    tree.appendChild (internalChild ("Flat", "slider", 0.0, 5.0, 1.0, 5.0), nullptr);

    GenEditor editor (*processor.genWrapper);
    ASSERT_EQ (editor.internalSliders.size(), 2);
    auto& drive = *editor.internalSliders[0];
    EXPECT_EQ (drive.getName(), "Drive");
    EXPECT_EQ (drive.getValue(), 2.0);
    EXPECT_EQ (drive.getMaximum(), 10.0);
    // A double-click returns to the value the tree held when the editor was built.
    EXPECT_EQ (drive.getDoubleClickReturnValue(), 2.0);
    EXPECT_EQ (editor.internalSliders[1]->getMinimum(), editor.internalSliders[1]->getMaximum());
    // The two internal sliders add two rows to the 19.
    EXPECT_EQ (editor.holder->getHeight(), 38 * 21);

    // A value typed in (no mouse button down) stays on the slider.
    drive.setValue (4.0, juce::sendNotificationSync);
    EXPECT_EQ ((double) tree.getChild (0)["value"], 2.0);

    // A drag writes back.
    {
        ModifiersScope held (leftButton());
        // With a button held, the change counts as a drag and is written to the tree.
        drive.setValue (6.0, juce::sendNotificationSync);
    }
    EXPECT_EQ ((double) tree.getChild (0)["value"], 6.0);

    // Set from outside on the message thread: the slider moves at once.
    tree.getChild (0).setProperty ("value", 7.5, nullptr);
    EXPECT_EQ (drive.getValue(), 7.5);

    // Set from another thread: the slider moves later, on the message thread.
    std::thread other ([&] { tree.getChild (0).setProperty ("value", 1.5, nullptr); });
    other.join();
    // A change from another thread is not applied until the message loop runs.
    EXPECT_EQ (drive.getValue(), 7.5);
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return drive.getValue() == 1.5; }));
    // After following the tree, the slider leaves the tree's value as it was.
    EXPECT_EQ ((double) tree.getChild (0)["value"], 1.5);
}

TEST (GenEditor, PendingTreeChangeAfterTheEditorIsGoneDoesNothing)
{
    DrellowAudioProcessor processor;
    auto& tree = processor.genWrapper->internalsTree;
    tree.appendChild (internalChild ("Drive", "slider", 0.5, 0.0, 10.0, 2.0), nullptr);

    auto editor = std::make_unique<GenEditor> (*processor.genWrapper);
    std::thread other ([&] { tree.getChild (0).setProperty ("value", 3.0, nullptr); });
    other.join();
    editor.reset();
    // The queued update runs after the editor is destroyed; reaching SUCCEED means it touched
    // nothing freed.
    TestSupport::runMessageLoopFor (50);
    SUCCEED();
}
