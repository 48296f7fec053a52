// A value typed as a user types it: a double-click on the field through the editor's window, the
// keys as the framework receives them from the window, then Return or Escape. The parameter holds
// what was typed and no other parameter changes. Each entry is also made as it comes in a host
// whose window manager focuses the host's toplevel at every mouse press: the editor's window loses
// the native focus before each press and gets it back while the editor handles the press.
#include "editor/TemporaryHome.h"
#include "engine/DrellowAudioProcessor.h"
#include "engine/ValueTexts.h"
#include "product_ui/DrellowAudioProcessorEditor.h"
#include "support/MessageLoop.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
    using UI = DrellowUI::UI;

    enum class Focus { staysWithTheWindow, leavesAtEveryPress };

    // The editor's window, driven through its peer as the windowing code drives it.
    class Window
    {
    public:
        explicit Window (juce::Component& c) : content (c) {}

        void click (juce::Component& target, Focus focus) { press (target, focus, 1); }

        void doubleClick (juce::Component& target, Focus focus)
        {
            press (target, focus, 1);
            press (target, focus, 2);
        }

        void type (const juce::String& text)
        {
            for (const auto c : text)
                peer().handleKeyPress (juce::KeyPress ((int) c, {}, c));
        }

        void key (int keyCode) { peer().handleKeyPress (juce::KeyPress (keyCode)); }

    private:
        juce::ComponentPeer& peer() { return *content.getPeer(); }

        void press (juce::Component& target, Focus focus, int clickNumber)
        {
            auto& p = peer();
            const auto at = p.getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
            const auto button = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            // Presses of one double-click lie within its time; separate clicks lie further apart.
            time += clickNumber == 2 ? 50 : 2000;

            if (focus == Focus::leavesAtEveryPress)
                p.handleFocusLoss();

            juce::ModifierKeys::currentModifiers = button;
            p.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, button, 1.0f, 0.0f, time);
            juce::ModifierKeys::currentModifiers = {};
            p.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, 0.0f, 0.0f, time + 10);

            if (focus == Focus::leavesAtEveryPress)
                p.handleFocusGain();
        }

        juce::Component& content;
        juce::int64 time = juce::Time::currentTimeMillis();
    };

    struct Entry
    {
        const char* field;
        const char* parameter;
        const char* typed;
        int closingKey;
        float expected;
    };

    std::map<juce::String, float> parameterValues (DrellowAudioProcessor& processor)
    {
        std::map<juce::String, float> values;
        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
                values[withId->paramID] = withId->getValue();
        return values;
    }
}

// A private screen: the native focus belongs to this test's windows alone.
struct TypingIntoValues : ::testing::Test
{
    const bool screen = TestSupport::usePrivateVirtualScreen();
    TemporaryHome home;
    DrellowAudioProcessor processor;

    float plainValue (const char* id) { return processor.genWrapper->apvts.getRawParameterValue (id)->load(); }

    void setPlainValue (const char* id, float value)
    {
        auto* parameter = processor.genWrapper->apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    std::unique_ptr<juce::AudioProcessorEditor> show (juce::AudioProcessorEditor* made)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (made);
        editor->addToDesktop (0);
        editor->setVisible (true);
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor->getPeer() != nullptr && editor->isShowing(); }, 60000));
        TestSupport::runMessageLoopFor (50);
        return editor;
    }

    // Clicks a control first (the keyboard focus is then with it), then types the entry into
    // the field: the field's parameter takes the value, every other one keeps its own.
    void typeEntry (Window& window, juce::Component& controlClickedBefore, juce::Component& field,
                    const Entry& entry, Focus focus)
    {
        window.click (controlClickedBefore, focus);
        TestSupport::runMessageLoopFor (20);
        auto before = parameterValues (processor);

        window.doubleClick (field, focus);
        TestSupport::runMessageLoopFor (20); // the editor opens, as before a user's first key
        window.type (entry.typed);
        window.key (entry.closingKey);
        TestSupport::runMessageLoopFor (20);

        EXPECT_NEAR (plainValue (entry.parameter), entry.expected, 1.0e-4f) << entry.field << " typed " << entry.typed;
        auto after = parameterValues (processor);
        after.erase (entry.parameter);
        before.erase (entry.parameter);
        for (const auto& [id, value] : before)
            EXPECT_EQ (after[id], value) << id << " changed while " << entry.typed << " was typed into " << entry.field;
    }
};

TEST_F (TypingIntoValues, ADoubleClickedPanelValueTakesWhatIsTypedAndReturnCommitsIt)
{
    ASSERT_TRUE (screen);
    auto editor = show (processor.createEditor());
    auto& panel = dynamic_cast<DrellowAudioProcessorEditor&> (*editor).panel;
    Window window (*editor);

    const float eighth = ValueTexts::textToNoteValue ("1/8");
    const struct
    {
        std::unique_ptr<ZibAudio::UnitLabel> UI::* field;
        bool synced;
        Entry entry;
    } rows[] = {
        { &UI::tape1GainLabel, false, { "Tape 1 gain", "tape1gain", "-6.5", juce::KeyPress::returnKey, -6.5f } },
        { &UI::tape2GainLabel, false, { "Tape 2 gain", "tape2gain", "12", juce::KeyPress::returnKey, 12.0f } },
        { &UI::feedbackLabel, false, { "Feedback", "feedback", "42", juce::KeyPress::returnKey, 42.0f } },
        { &UI::tape1ShineLabel, false, { "Tape 1 Shine", "tape1shine", "30", juce::KeyPress::returnKey, 30.0f } },
        { &UI::timeMsLabel, false, { "Time in ms", "timems", "2500", juce::KeyPress::returnKey, 2500.0f } },
        { &UI::timeNotesLabel, true, { "Time as a note value", "timenotes", "1/8", juce::KeyPress::returnKey, eighth } },
        { &UI::mixLabel, false, { "Mix (Escape)", "mix", "7", juce::KeyPress::escapeKey, -1.0f } },
    };

    for (const auto focus : { Focus::staysWithTheWindow, Focus::leavesAtEveryPress })
        for (const auto& row : rows)
        {
            SCOPED_TRACE (focus == Focus::staysWithTheWindow ? "focus stays with the window" : "focus leaves at every press");
            setPlainValue ("timemode", row.synced ? 1.0f : 0.0f);
            TestSupport::runMessageLoopFor (20);
            auto entry = row.entry;
            if (entry.closingKey == juce::KeyPress::escapeKey)
                entry.expected = plainValue (entry.parameter);

            // The switch clicked before is clicked back, so that every entry starts alike.
            auto& freeze = *panel.toggles[UI::freezeToggle];
            typeEntry (window, freeze, *(panel.*(row.field)), entry, focus);
            window.click (freeze, focus);
            setPlainValue (entry.parameter, 0.0f);
        }
}

TEST_F (TypingIntoValues, AGenericEditorFieldTakesWhatIsTyped)
{
    ASSERT_TRUE (screen);
    auto editor = show (processor.ZibAudioProcessor::createEditor());
    auto& controls = *dynamic_cast<ZibAudioProcessorEditor&> (*editor).genEditor;
    Window window (*editor);

    auto& spread = *controls.sliders[UI::spreadSlider];
    auto* spreadField = spread.getChildComponent (0);
    for (auto* child : spread.getChildren())
        if (dynamic_cast<juce::Label*> (child) != nullptr)
            spreadField = child;
    ASSERT_NE (dynamic_cast<juce::Label*> (spreadField), nullptr);

    for (const auto focus : { Focus::staysWithTheWindow, Focus::leavesAtEveryPress })
    {
        SCOPED_TRACE (focus == Focus::staysWithTheWindow ? "focus stays with the window" : "focus leaves at every press");
        typeEntry (window, *controls.buttons[UI::freezeToggle], *spreadField,
                   { "Spread", "spread", "37", juce::KeyPress::returnKey, 37.0f }, focus);
        setPlainValue ("spread", 0.0f);
        setPlainValue ("freeze", 0.0f);
    }
}
