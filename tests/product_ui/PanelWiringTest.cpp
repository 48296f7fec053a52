// The panel's wiring: tape power and its lanes, the time-mode swap, host changes equal to
// clicks, the indicators, the value labels' typing, and a teardown that leaves the surviving
// controls unable to reach the panel.
#include "PanelTestFixture.h"

#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
    using UI = DrellowUI::UI;
    using Fixture = PanelTest::PanelFixture;

    // Everything a tape's power state shows, in one comparable record.
    struct TapeLook
    {
        // One flag per part of a tape's section, each read through isEnabled.
        bool deck, selector, buttons, strip, reverse, age, shine, gain, ageLabel, shineLabel, gainLabel;
        // The full ARGB words of the tape's two scope lanes: lane 2 * side is the audio lane and
        // lane 2 * side + 1 the position lane.
        juce::uint32 audioLane, positionLane;

        // Compares all thirteen fields at once through std::tie, so a change in any single part's
        // enabled state or lane colour makes two looks unequal.
        bool operator== (const TapeLook& o) const
        {
            return std::tie (deck, selector, buttons, strip, reverse, age, shine, gain, ageLabel, shineLabel, gainLabel, audioLane, positionLane)
                == std::tie (o.deck, o.selector, o.buttons, o.strip, o.reverse, o.age, o.shine, o.gain, o.ageLabel, o.shineLabel, o.gainLabel, o.audioLane, o.positionLane);
        }
    };

    struct Wiring : Fixture
    {
        // Side 0 picks tape 1's controls and any other side picks tape 2's. The panel's arrays and
        // the lanes are indexed by the side directly.
        TapeLook tapeLook (int side)
        {
            auto& p = *panel;
            const bool first = side == 0;
            // True only when every speed button of the side's selector is enabled; a selector with
            // no buttons leaves it true.
            bool buttons = true;
            for (auto* b : p.speedSelectors[side].speedButtons)
                buttons = buttons && b->isEnabled();
            return { p.tapeDecks[side].isEnabled(), p.speedSelectors[side].isEnabled(), buttons,
                     p.speedLightWays[side].isEnabled(),
                     toggle (first ? UI::tape1ReverseToggle : UI::tape2ReverseToggle).isEnabled(),
                     slider (first ? UI::tape1AgeSlider : UI::tape2AgeSlider).isEnabled(),
                     slider (first ? UI::tape1ShineSlider : UI::tape2ShineSlider).isEnabled(),
                     slider (first ? UI::tape1GainSlider : UI::tape2GainSlider).isEnabled(),
                     (first ? p.tape1AgeLabel : p.tape2AgeLabel)->isEnabled(),
                     (first ? p.tape1ShineLabel : p.tape2ShineLabel)->isEnabled(),
                     (first ? p.tape1GainLabel : p.tape2GainLabel)->isEnabled(),
                     laneColour (2 * side), laneColour (2 * side + 1) };
        }

        // Sends enter, down, up and exit at the centre, in that order, as a real pointer would. A
        // button therefore sees a hover and a full press before its click is handled.
        void click (juce::Component& c)
        {
            const auto centre = c.getLocalBounds().getCentre().toFloat();
            c.mouseEnter (TestSupport::mouseEvent (c, centre, {}));
            c.mouseDown (TestSupport::mouseEvent (c, centre, TestSupport::leftButton()));
            c.mouseUp (TestSupport::mouseEvent (c, centre, TestSupport::leftButton()));
            c.mouseExit (TestSupport::mouseEvent (c, centre, {}));
        }
    };

TEST_F (Wiring, ATapeOffWhenThePanelOpensShowsItsOffStateFromTheFirstFrame)
{
    // The parameter is set before the panel exists, so the panel has to read tape 2's off state
    // while it is built, not pick it up from a later change.
    setParameter ("tape2", 0.0f);
    makePanel();

    const auto off = tapeLook (1);
    EXPECT_FALSE (off.deck || off.selector || off.buttons || off.strip || off.reverse || off.age || off.shine || off.gain
                  || off.ageLabel || off.shineLabel);
    // The Gain label is left out of the check above on purpose.
    EXPECT_TRUE (off.gainLabel) << "the Gain label stays enabled on a switched-off tape";
    // Lane colours are whole ARGB words. The top bytes here, 0x0d and 0x59 when off and 0x59 and
    // 0xff when on, are the alphas the next test's table expects.
    EXPECT_EQ (off.audioLane, 0x0d3e9accu);
    EXPECT_EQ (off.positionLane, 0x593e9accu);

    const auto on = tapeLook (0);
    EXPECT_TRUE (on.deck && on.selector && on.buttons && on.strip && on.reverse && on.age && on.shine && on.gain
                 && on.ageLabel && on.shineLabel && on.gainLabel);
    EXPECT_EQ (on.audioLane, 0x5950ceaeu);
    EXPECT_EQ (on.positionLane, 0xff50ceaeu);
}

TEST_F (Wiring, LaneAlphaTableAndOffThenOnRestoresTheOpeningLook)
{
    makePanel();
    struct Row { int side; bool enabled; juce::uint8 audio, position; };
    // Each row gives a side, a power state, and the expected top bytes of its audio and position
    // lanes. Tape 1 goes off then on, and then tape 2 does the same.
    const Row rows[] = { { 0, false, 0x0d, 0x59 }, { 0, true, 0x59, 0xff }, { 1, false, 0x0d, 0x59 }, { 1, true, 0x59, 0xff } };

    const auto opening = tapeLook (0);
    for (const auto& r : rows)
    {
        panel->setTapeEnabled (r.side, r.enabled);
        EXPECT_EQ (laneAlpha (2 * r.side), r.audio) << "side " << r.side << " enabled " << r.enabled;
        EXPECT_EQ (laneAlpha (2 * r.side + 1), r.position) << "side " << r.side << " enabled " << r.enabled;
        // The low 24 bits stay the side's own colour in both states, so switching power changes
        // only the alpha byte.
        EXPECT_EQ (laneColour (2 * r.side) & 0xffffffu, (r.side == 0 ? 0x50ceaeu : 0x3e9accu));
    }
    // Tape 1 was turned off and on again, and its look must match the one read right after
    // opening.
    EXPECT_TRUE (tapeLook (0) == opening);

    // A value that is no side changes neither tape.
    const TapeLook before[] = { tapeLook (0), tapeLook (1) };
    // -1 and 2 lie one step outside the two sides and 5 lies far outside. Each must leave both
    // tapes exactly as they were.
    for (int side : { -1, 2, 5 })
    {
        panel->setTapeEnabled (side, false);
        EXPECT_TRUE (tapeLook (0) == before[0] && tapeLook (1) == before[1]) << "side " << side;
    }
}

TEST_F (Wiring, SettingATapeFromTheHostEqualsAClickOnItsPowerSwitch)
{
    makePanel();
    for (int side : { 0, 1 })
    {
        const auto id = side == 0 ? "tape1" : "tape2";
        auto& power = toggle (side == 0 ? UI::tape1PowerToggle : UI::tape2PowerToggle);
        // Both tapes start on in a fresh processor; the click below relies on this to turn one of
        // them off.
        ASSERT_TRUE (power.getToggleState());

        click (power);
        EXPECT_FALSE (power.getToggleState());
        EXPECT_EQ (parameterValue (id), 0.0f) << "a click changes the host parameter";
        const auto byClick = tapeLook (side);

        // Turning the parameter on and then off from the host brings the switch to the same off
        // state the click made, so the two looks can be compared.
        setParameter (id, 1.0f);
        EXPECT_TRUE (power.getToggleState());
        setParameter (id, 0.0f);
        EXPECT_FALSE (power.getToggleState()) << "a host change moves the switch";
        // The host's off state must show exactly what the click's off state showed, part by part
        // and lane by lane.
        EXPECT_TRUE (tapeLook (side) == byClick) << "side " << side;

        setParameter (id, 1.0f);
        EXPECT_TRUE (tapeLook (side).deck);
    }
}

TEST_F (Wiring, TimeModeShowsExactlyOneTimeKnobAndLabel)
{
    makePanel();
    // A tuple of visibilities in this order: ms knob, ms label, notes knob, notes label.
    auto shown = [this] { return std::make_tuple (slider (UI::timeMsSlider).isVisible(), panel->timeMsLabel->isVisible(),
                                                  slider (UI::timeNotesSlider).isVisible(), panel->timeNotesLabel->isVisible()); };

    // A timemode value of 0 shows milliseconds and 1 shows note values.
    setParameter ("timemode", 0.0f);
    EXPECT_EQ (shown(), std::make_tuple (true, true, false, false));
    setParameter ("timemode", 1.0f);
    EXPECT_EQ (shown(), std::make_tuple (false, false, true, true));
    // From notes mode, a click on the toggle returns to milliseconds and writes 0 back to the host
    // parameter.
    click (toggle (UI::timeModeToggle));
    EXPECT_EQ (shown(), std::make_tuple (true, true, false, false));
    EXPECT_EQ (parameterValue ("timemode"), 0.0f);
}

TEST (ButtonReactiveUIElement, ShowsTheSlotOfToggleStateHoverAndPress)
{
    // Any drawable will do here: only the slot index the element chooses is checked.
    auto art = [] { return std::make_unique<juce::DrawableRectangle>(); };
    ZibAudio::ThreadSafeButton button ("Freeze");
    // sixSlots has art in all six slots; onArtOnly has art in the first three and null in the
    // other three.
    DrellowUI::ButtonReactiveUIElement sixSlots (button, art(), art(), art(), art(), art(), art());
    DrellowUI::ButtonReactiveUIElement onArtOnly (button, art(), art(), art(), nullptr, nullptr, nullptr);

    struct Row { bool on, hovered, pressed; int six, onlyOn; };
    // With six slots, on states use slots 0 to 2 and off states use 3 to 5, each ordered rest,
    // hover, press; a press without hover still counts as a press (slot 5). With only three slots,
    // an off state takes the matching on slot, so off and hovered gives 1.
    const Row rows[] = {
        { false, false, false, 3, 0 }, { false, true, false, 4, 1 }, { false, true, true, 5, 2 },
        { false, false, true, 5, 2 },  { true, false, false, 0, 0 }, { true, true, false, 1, 1 },
        { true, true, true, 2, 2 },
    };
    for (const auto& r : rows)
    {
        button.setToggleState (r.on, juce::dontSendNotification);
        // hovered and pressed are set directly on the button, so no mouse events are needed.
        button.hovered = r.hovered;
        button.pressed = r.pressed;
        EXPECT_EQ (sixSlots.getCurrentSlot(), r.six) << r.on << r.hovered << r.pressed;
        EXPECT_EQ (onArtOnly.getCurrentSlot(), r.onlyOn) << r.on << r.hovered << r.pressed;
    }
}

TEST_F (Wiring, IndicatorsRepaintWhateverChangesTheirToggle)
{
    makePanel();
    auto& freeze = toggle (UI::freezeToggle);
    int repaints = 0;
    // The counter takes the place of the indicator's cached image. Every repaint request then
    // reaches invalidate or invalidateAll and increments repaints instead of drawing.
    panel->freezeIndicator.setCachedComponentImage (new PanelTest::RepaintCounter (repaints));

    // True when the given change caused at least one repaint request.
    auto repainted = [&] (auto&& change)
    {
        const int before = repaints;
        change();
        return repaints > before;
    };

    EXPECT_TRUE (repainted ([&] { freeze.mouseEnter (TestSupport::mouseEvent (freeze, {}, {})); }));
    EXPECT_TRUE (repainted ([&] { freeze.mouseDown (TestSupport::mouseEvent (freeze, {}, TestSupport::leftButton())); }));
    EXPECT_TRUE (repainted ([&] { freeze.mouseUp (TestSupport::mouseEvent (freeze, {}, TestSupport::leftButton())); }));
    EXPECT_TRUE (repainted ([&] { freeze.mouseExit (TestSupport::mouseEvent (freeze, {}, {})); }));
    // The host, a preset load or undo change the toggle without any mouse event.
    EXPECT_TRUE (repainted ([&] { setParameter ("freeze", freeze.getToggleState() ? 0.0f : 1.0f); }));
    // The second host change, back to the first state, must repaint again.
    EXPECT_TRUE (repainted ([&] { setParameter ("freeze", freeze.getToggleState() ? 0.0f : 1.0f); }));

    // Clears the cached image while repaints is still in scope, since the counter holds its
    // address.
    panel->freezeIndicator.setCachedComponentImage (nullptr);
}

// Pointing at a value label lights its knob as pointing at the knob does, although the panel
// keeps each knob's drawing between paints.
TEST_F (Wiring, HoveringAValueLabelLightsItsKnob)
{
    makePanel();
    // Each row names a knob, a member pointer to its value label in UI, and the parameter that
    // drives the knob.
    struct Row { const char* what; int slider; std::unique_ptr<ZibAudio::UnitLabel> UI::* label; const char* parameter; };
    const Row rows[] = {
        { "Feedback", UI::feedbackSlider, &UI::feedbackLabel, "feedback" },
        { "tape 1 Age", UI::tape1AgeSlider, &UI::tape1AgeLabel, "tape1age" },
        { "Mix", UI::mixSlider, &UI::mixLabel, "mix" },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.what);
        setParameter (r.parameter, 1.0f); // a full arc or bar, so the colour change shows
        auto& knob = slider (r.slider);
        // Reaches the row's label through the member pointer on the live panel.
        auto& label = *(panel.get()->*r.label);

        // The knob's own pixels, where no label or name covers them.
        const auto knobPixels = [&]
        {
            // A snapshot of the whole panel at 1x, so the knob is read as the panel composes it,
            // including its kept drawing.
            const auto image = panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f);
            // The knob's bounds are in panel coordinates, the same as the snapshot's; clipping
            // them to the image keeps every read inside it.
            const auto area = knob.getBounds().getIntersection (image.getBounds());
            juce::Array<juce::uint32> pixels;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (! label.getBounds().contains (x, y))
                        pixels.add (image.getPixelAt (x, y).getARGB());
            return pixels;
        };

        // Read while nothing is hovered.
        const auto rest = knobPixels();
        const auto centre = label.getLocalBounds().getCentre().toFloat();
        label.mouseEnter (TestSupport::mouseEvent (label, centre, {}));
        // Pointing at the label sets the knob's own hover flag, and the knob's pixels must change
        // with it.
        EXPECT_TRUE (knob.hovered.load());
        EXPECT_NE (knobPixels(), rest);
        label.mouseExit (TestSupport::mouseEvent (label, centre, {}));
        // After leaving the label, the knob must return exactly to its resting pixels.
        EXPECT_EQ (knobPixels(), rest);
    }
}

TEST_F (Wiring, ValueLabelsAcceptEveryValueTheirKnobCanTake)
{
    makePanel();
    panel->addToDesktop (0); // typing needs a panel on screen
    panel->setVisible (true);
    struct Row { const char* label; std::unique_ptr<ZibAudio::UnitLabel> UI::* member; const char* typed; const char* kept; };
    // Each row gives the text typed over a full selection and the text the editor keeps. For
    // example, Feedback keeps "100" from "1000" and "55" from "-5.5", and the notes label keeps
    // only "/" from "5/7".
    const Row rows[] = {
        { "Feedback", &UI::feedbackLabel, "1000", "100" },
        { "Feedback", &UI::feedbackLabel, "-5.5", "55" },
        { "tape 1 Gain", &UI::tape1GainLabel, "-12.05", "-12.0" },
        { "time ms", &UI::timeMsLabel, "40001", "4000" },
        { "time ms", &UI::timeMsLabel, "999x", "999" },
        { "time notes", &UI::timeNotesLabel, "1/16T", "1/16T" },
        { "time notes", &UI::timeNotesLabel, "1/32dx", "1/32d" },
        { "time notes", &UI::timeNotesLabel, "1/4t", "1/4t" },
        { "time notes", &UI::timeNotesLabel, "5/7", "/" },
    };

    setParameter ("timemode", 1.0f); // the notes label shows
    for (const auto& r : rows)
    {
        auto& label = *(panel.get()->*r.member);
        label.setVisible (true);
        // Each row opens its label's own editor. hideEditor (true) then discards the typed text,
        // so no row changes a value.
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr) << r.label;
        editor->selectAll();
        editor->insertTextAtCaret (r.typed);
        EXPECT_EQ (editor->getText(), juce::String (r.kept)) << r.label << " typed " << r.typed;
        label.hideEditor (true);
    }

    // Typed values reach the knob: the longest names and four-digit times.
    auto commit = [] (juce::Label& label, const juce::String& text)
    {
        label.showEditor();
        label.getCurrentTextEditor()->setText (text, true);
        // hideEditor (false) keeps the text, so the label commits it to its knob.
        label.hideEditor (false);
    };
    commit (*panel->timeMsLabel, "3500");
    // The typed milliseconds must reach the knob's value exactly.
    EXPECT_EQ (slider (UI::timeMsSlider).getValue(), 3500.0);
    commit (*panel->timeNotesLabel, "1/16T");
    // The longest notes text, with its T suffix, survives the commit unchanged.
    EXPECT_EQ (panel->timeNotesLabel->getText(), "1/16T");
}

TEST_F (Wiring, ControlsUsedAfterThePanelIsGoneNeverReachIt)
{
    makePanel();
    // After this reset, every slider must be detached from the panel and drawn with the default
    // look again.
    panel.reset();

    for (auto* s : controls->sliders)
    {
        EXPECT_EQ (s->getParentComponent(), nullptr);
        EXPECT_EQ (&s->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    }

    // Hover, press and click every control that survives the panel (an AddressSanitizer run
    // reports any call into the destroyed panel, its labels, names or indicators).
    for (auto* s : controls->sliders)
    {
        const auto at = juce::Point<float> (1.0f, 1.0f);
        // Giving each control a size places the mouse events' point inside it.
        s->setBounds (0, 0, 40, 40);
        s->mouseEnter (TestSupport::mouseEvent (*s, at, {}));
        s->mouseDown (TestSupport::mouseEvent (*s, at, TestSupport::leftButton()));
        s->mouseUp (TestSupport::mouseEvent (*s, at, TestSupport::leftButton()));
        s->mouseWheelMove (TestSupport::mouseEvent (*s, at, {}), TestSupport::wheelUp());
        s->mouseExit (TestSupport::mouseEvent (*s, at, {}));
        // A synchronous notification runs any listeners at once, inside this test, where a call
        // into the destroyed panel would be reported.
        s->setValue (s->getMaximum(), juce::sendNotificationSync);
    }
    for (auto* b : controls->buttons)
    {
        b->setBounds (0, 0, 40, 40);
        click (*b);
        b->triggerClick();
        b->setToggleState (! b->getToggleState(), juce::sendNotificationSync);
        // No button may keep a click handler set by the panel.
        EXPECT_FALSE ((bool) b->onClick);
        EXPECT_EQ (&b->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    }
    // Host changes to parameters the panel listened to must not reach it any more.
    for (auto* id : { "tape1", "tape2", "timemode", "freeze" })
        setParameter (id, 1.0f);
    for (auto* list : controls->comboBoxes)
        list->setSelectedItemIndex (2, juce::sendNotificationSync);
}

TEST (NotificationSettings, WithoutAServiceAddressNoClientIsMadeAndEveryOtherFieldCounts)
{
    // With an empty service address the config is invalid, yet every other field is still filled
    // in.
    const auto product = DrellowUI::makeNotificationConfig ("");
    EXPECT_FALSE (product.isValid()) << "no service address: no client";
    EXPECT_EQ (product.productId, "drellow");
    EXPECT_EQ (product.companyName, "Zib Audio");
    EXPECT_FLOAT_EQ (product.panelAspectRatio, 1.7f);
    EXPECT_FLOAT_EQ (product.bubbleSizeRatio, 1.0f);
    EXPECT_EQ (product.folder, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                   .getChildFile ("Zib Audio").getChildFile ("PNClient").getChildFile ("drellow"));

    // Any address, with all the other fields set, makes the config valid.
    auto valid = DrellowUI::makeNotificationConfig ("http://127.0.0.1:1/notifications");
    EXPECT_TRUE (valid.isValid());

    struct Row { const char* name; std::function<void (ZibAudio::PluginNotifications::ClientConfig&)> spoil; };
    // Each row spoils a single field, and that change alone must make the config invalid.
    const Row rows[] = {
        { "empty product id", [] (auto& s) { s.productId = {}; } },
        { "empty company", [] (auto& s) { s.companyName = {}; } },
        { "zero aspect", [] (auto& s) { s.panelAspectRatio = 0.0f; } },
        { "NaN aspect", [] (auto& s) { s.panelAspectRatio = std::numeric_limits<float>::quiet_NaN(); } },
        { "no folder", [] (auto& s) { s.folder = juce::File(); } },
        { "empty address", [] (auto& s) { s.baseUrl = juce::URL(); } },
    };
    for (const auto& r : rows)
    {
        // Each row works on a fresh copy of the valid config, so exactly one field is spoiled at a
        // time.
        auto s = valid;
        r.spoil (s);
        EXPECT_FALSE (s.isValid()) << r.name;
    }
    valid.bubbleSizeRatio = -1.0f;
    EXPECT_TRUE (valid.isValid()) << "the bubble ratio is not checked";
}

TEST_F (Wiring, TheProductLogoOpensTheWholeManualAndTheMakerLogoDoesNothing)
{
    makePanel();
    auto& logo = panel->productLogo;
    // Neither logo uses onClick; the product logo opens its manual through its own mouse handling,
    // as tested below.
    EXPECT_FALSE ((bool) logo.onClick);
    EXPECT_FALSE ((bool) panel->makerLogo.onClick);
    EXPECT_EQ (logo.makerFolderName, "Zib Audio");
    EXPECT_EQ (logo.productFolderName, "Drellow");
    // The embedded manual's data and size must both exist before the click.
    ASSERT_NE (logo.manualData, nullptr);
    ASSERT_GT (logo.manualSize, 0);

    juce::Array<juce::File> opened;
    juce::int64 sizeWhenOpened = 0;
    // openDocument is replaced, so nothing is actually opened; the replacement records the file
    // and its size at the moment of opening.
    logo.openDocument = [&] (const juce::File& f) { opened.add (f); sizeWhenOpened = f.getSize(); return true; };

    const auto at = logo.getLocalBounds().getCentre().toFloat();
    // A press followed by a release at the centre makes one click on the logo.
    logo.mouseDown (TestSupport::mouseEvent (logo, at, TestSupport::leftButton()));
    logo.mouseUp (TestSupport::mouseEvent (logo, at, TestSupport::leftButton()));

    ASSERT_EQ (opened.size(), 1);
    EXPECT_EQ (opened[0], juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Zib Audio").getChildFile ("Drellow").getChildFile ("Manual.pdf"));
    EXPECT_EQ (sizeWhenOpened, (juce::int64) logo.manualSize) << "the manual is written whole before it is opened";

    // A click on the maker logo changes nothing of the panel.
    auto& maker = panel->makerLogo;
    const auto centre = maker.getLocalBounds().getCentre().toFloat();
    // The maker logo gets a release and must not open a second document.
    maker.mouseUp (TestSupport::mouseEvent (maker, centre, TestSupport::leftButton()));
    EXPECT_EQ (opened.size(), 1);
}

// The panel keeps each light strip's last drawing: a new speed or reverse state, from the host
// or a click, must show in the panel, not the lights drawn before. The reference is a second
// strip on the same speed list and switch, drawn fresh; the strip under test keeps its drawing.
TEST_F (Wiring, TheBufferedLightStripsShowANewSpeedAndReverseState)
{
    makePanel();
    auto& strip = panel->speedLightWays[0];
    // The strip's cached image: the drawing the panel reuses between paints.
    auto* kept = strip.getCachedComponentImage();
    ASSERT_NE (kept, nullptr);

    // The twin reads the same speed list and reverse button as the strip but keeps no drawing, so
    // each of its snapshots is drawn fresh.
    DrellowUI::TapeSpeedLightWay twin (strip.speedList, strip.reverseButton);
    twin.setSize (strip.getWidth(), strip.getHeight());

    // What the panel composes for the strip: its kept drawing, as the panel paints it.
    auto shown = [&]
    {
        // Paints the kept drawing alone onto a transparent image the size of the strip.
        juce::Image image (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
        juce::Graphics g (image);
        kept->paint (g);
        return image;
    };
    auto fresh = [&] { return twin.createComponentSnapshot (twin.getLocalBounds(), true, 1.0f); };
    // A kept drawing is composed once more than a fresh one: its colours may round by a step or
    // two. Another light differs by far more.
    auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                // A channel may differ by up to 8 in either direction; a larger difference in any
                // channel of any pixel makes the images different.
                if (std::abs (p.getRed() - q.getRed()) > 8 || std::abs (p.getGreen() - q.getGreen()) > 8
                    || std::abs (p.getBlue() - q.getBlue()) > 8 || std::abs (p.getAlpha() - q.getAlpha()) > 8)
                    return false;
            }
        return true;
    };

    struct Step { const char* what; const char* id; float value; };
    // Each step changes one tape 1 parameter from the state the previous step left, so every step
    // must change the lights.
    const Step steps[] = {
        { "reverse on at Normal", "tape1reverse", 1.0f },
        { "then Fast", "tape1speed", 1.0f },
        { "then Slow", "tape1speed", 0.0f },
        { "then reverse off", "tape1reverse", 0.0f },
    };

    auto before = fresh();
    // Before any change, the kept drawing already matches a fresh one.
    ASSERT_TRUE (same (shown(), before));

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        setParameter (s.id, s.value);
        // Runs the message loop for a short while so that updates arriving through it reach both
        // strips.
        TestSupport::runMessageLoopFor (20);
        const auto now = fresh();

        EXPECT_FALSE (same (now, before)) << "the step changes the lights";
        EXPECT_TRUE (same (shown(), now)) << "the panel shows the strip as it is now";
        // The same cached image object must remain: the new state shows by redrawing it, not by
        // replacing it.
        EXPECT_EQ (strip.getCachedComponentImage(), kept) << "the strip keeps its drawing";
        before = now;
    }
}

} // namespace
