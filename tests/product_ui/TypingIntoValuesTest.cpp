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

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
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
            const auto at = p.globalToLocal (target.localPointToGlobal (target.getLocalBounds().getCentre().toFloat()));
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

    // The editor in a window of its own, as a plug-in wrapper holds it: a host's content scale
    // becomes the editor's scale factor and the window takes the scaled size.
    struct HostWindow : juce::Component
    {
        void childBoundsChanged (juce::Component* child) override { fit (*child); }
        void fit (juce::Component& child) { setSize (child.getBoundsInParent().getRight(), child.getBoundsInParent().getBottom()); }
    };

    HostWindow hostWindow;

    std::unique_ptr<juce::AudioProcessorEditor> show (juce::AudioProcessorEditor* made, float scale = 1.0f)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (made);
        hostWindow.addAndMakeVisible (*editor);
        editor->setScaleFactor (scale);
        hostWindow.fit (*editor);
        hostWindow.addToDesktop (0);
        hostWindow.setVisible (true);
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor->isShowing(); }, 60000));
        TestSupport::runMessageLoopFor (50);
        return editor;
    }

    void TearDown() override { hostWindow.removeFromDesktop(); }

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
    Window window (hostWindow);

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
    Window window (hostWindow);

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

namespace
{
    // The physical columns that a drawing inks, from the one that holds the label's left edge,
    // with margin on either side of the label.
    struct InkedColumns
    {
        int first = std::numeric_limits<int>::max(), last = std::numeric_limits<int>::min();
        bool isEmpty() const { return last < first; }
    };

    constexpr int margin = 12;

    juce::Image paintLabelArea (const juce::Component& label, float scale, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) label.getWidth() * scale) + 2 * margin,
                           (int) std::ceil ((float) label.getHeight() * scale) + 2 * margin, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale).translated ((float) margin, (float) margin));
        draw (g);
        return image;
    }

    InkedColumns differingColumns (const juce::Image& a, const juce::Image& b)
    {
        InkedColumns columns;
        for (int x = 0; x < a.getWidth(); ++x)
            for (int y = 0; y < a.getHeight(); ++y)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                {
                    columns.first = std::min (columns.first, x - margin);
                    columns.last = std::max (columns.last, x - margin);
                }
        return columns;
    }

    // The columns the editor's text inks where the label shows it: the editor painted with its
    // text and without it. The caret is left out of both (it blinks); it is measured by its bounds.
    InkedColumns typedTextColumns (juce::TextEditor& editor, const juce::Component& label, float scale)
    {
        const auto caret = editor.findColour (juce::CaretComponent::caretColourId);
        editor.setColour (juce::CaretComponent::caretColourId, juce::Colours::transparentBlack);
        const auto paintEditor = [&] (juce::Graphics& g)
        {
            g.reduceClipRegion (label.getLocalBounds());
            g.addTransform (juce::AffineTransform::translation (editor.getPosition().toFloat()));
            editor.paintEntireComponent (g, false);
        };
        const auto withText = paintLabelArea (label, scale, paintEditor);
        const auto text = editor.findColour (juce::TextEditor::textColourId);
        editor.applyColourToAllText (juce::Colours::transparentBlack);
        const auto withoutText = paintLabelArea (label, scale, paintEditor);
        editor.applyColourToAllText (text);
        editor.setColour (juce::CaretComponent::caretColourId, caret);
        return differingColumns (withText, withoutText);
    }

    juce::Rectangle<int> caretBounds (juce::TextEditor& editor, const juce::Component& label)
    {
        std::function<juce::Component* (juce::Component&)> find = [&] (juce::Component& c) -> juce::Component*
        {
            for (auto* child : c.getChildren())
            {
                if (dynamic_cast<juce::CaretComponent*> (child) != nullptr)
                    return child;
                if (auto* found = find (*child))
                    return found;
            }
            return nullptr;
        };
        auto* caret = find (editor);
        return caret != nullptr ? label.getLocalArea (caret->getParentComponent(), caret->getBounds()) : juce::Rectangle<int>();
    }
}

// The text being typed and the caret after it stay clear of the unit: at least one physical
// column between them and the unit's ink at 1x and 2x (a host's content scale), for the longest
// entry each field takes. An entry clear of the unit keeps the field's place and font.
TEST_F (TypingIntoValues, TheTextBeingTypedAndTheCaretStayClearOfTheUnit)
{
    ASSERT_TRUE (screen);
    auto editor = show (processor.createEditor());
    auto& panel = dynamic_cast<DrellowAudioProcessorEditor&> (*editor).panel;
    Window window (hostWindow);

    const struct
    {
        std::unique_ptr<ZibAudio::UnitLabel> UI::* field;
        const char* typed;
        bool keepsItsPlace;
    } rows[] = {
        { &UI::tape1GainLabel, "-12.5", false },
        { &UI::tape2GainLabel, "-8.8", false },
        { &UI::mixLabel, "100", false },
        { &UI::tape2ShineLabel, "88", false },
        { &UI::timeMsLabel, "4000", false },
        { &UI::feedbackLabel, "5", true },
    };

    setPlainValue ("timemode", 0.0f); // the loop time shows in milliseconds
    for (const float scale : { 1.0f, 2.0f })
    {
        editor->setScaleFactor (scale);
        hostWindow.fit (*editor);
        TestSupport::runMessageLoopFor (20);
        ASSERT_EQ (hostWindow.getWidth(), juce::roundToInt ((float) editor->getWidth() * scale));
        for (const auto& row : rows)
        {
            auto& label = *(panel.*(row.field));
            SCOPED_TRACE (label.getName() + " typed " + row.typed + " at " + juce::String (scale) + "x");
            window.doubleClick (label, Focus::staysWithTheWindow);
            TestSupport::runMessageLoopFor (20);
            window.type (row.typed);
            TestSupport::runMessageLoopFor (20);
            auto* field = label.getCurrentTextEditor();
            ASSERT_NE (field, nullptr);
            ASSERT_EQ (field->getText(), juce::String (row.typed));

            const auto text = typedTextColumns (*field, label, scale);
            const auto caretArea = caretBounds (*field, label).toFloat() * scale;
            const auto unitOnly = paintLabelArea (label, scale, [&] (juce::Graphics& g)
            {
                g.setColour (juce::Colours::white);
                label.layoutTexts (scale).unit.draw (g);
            });
            const auto unit = differingColumns (unitOnly, paintLabelArea (label, scale, [] (juce::Graphics&) {}));
            ASSERT_FALSE (text.isEmpty());
            ASSERT_FALSE (unit.isEmpty());
            ASSERT_FALSE (caretArea.isEmpty());

            const int caretLast = (int) std::ceil (caretArea.getRight()) - 1;
            EXPECT_GE (unit.first - text.last - 1, 1) << "text ends at column " << text.last << ", unit starts at " << unit.first;
            EXPECT_GE (unit.first - caretLast - 1, 1) << "caret ends at column " << caretLast << ", unit starts at " << unit.first;
            EXPECT_GE (text.first, 0) << "the text starts inside the label";

            if (row.keepsItsPlace)
            {
                EXPECT_EQ (field->getPosition(), juce::Point<int> ((int) ((float) label.getWidth() * label.valueFont.editorOffsetX),
                                                                   (int) ((float) label.getHeight() * label.valueFont.editorOffsetY)));
                EXPECT_EQ (field->getFont().getHeight(), (float) label.getHeight() * label.valueFont.heightRatio);
            }
            window.key (juce::KeyPress::escapeKey);
            TestSupport::runMessageLoopFor (20);
        }
    }
}
