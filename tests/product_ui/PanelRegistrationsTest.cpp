// What the built panel registered, read back as one table: every hover name with its control,
// partners and colours, and the look every control is drawn with.
#include "PanelTestFixture.h"

namespace
{
    using UI = DrellowUI::UI;
    using Component = ZibAudio::ThreadSafeComponent;

    // Builds the panel before each test here, at the fixture's default size, so every test reads
    // the registrations of a fully laid-out panel.
    struct PanelRegistrations : PanelTest::PanelFixture
    {
        void SetUp() override { makePanel(); }
    };

TEST_F (PanelRegistrations, EveryControlHasItsHoverNameAndPartners)
{
    auto& p = *panel;
    struct Row
    {
        Component* control;
        const char* name;
        std::vector<Component*> partners;
    };
    // Each row gives a control, the hover name it must be registered under, and the partners that
    // must share its entry. Basetime has three partners because the notes knob and both time
    // labels answer to the same name as the milliseconds knob.
    const Row rows[] = {
        { &slider (UI::mixSlider), "Mix", { p.mixLabel.get() } },
        { &slider (UI::feedbackSlider), "Feedback", { p.feedbackLabel.get() } },
        { &slider (UI::timeMsSlider), "Basetime", { &slider (UI::timeNotesSlider), p.timeMsLabel.get(), p.timeNotesLabel.get() } },
        { &slider (UI::spreadSlider), "Spread", { p.spreadLabel.get() } },
        { &toggle (UI::tape1PowerToggle), "Tape I", {} },
        { &toggle (UI::tape2PowerToggle), "Tape II", {} },
        { &toggle (UI::tape1ReverseToggle), "Reverse", {} },
        { &toggle (UI::tape2ReverseToggle), "Reverse", {} },
        { &slider (UI::tape1AgeSlider), "Age", { p.tape1AgeLabel.get() } },
        { &slider (UI::tape2AgeSlider), "Age", { p.tape2AgeLabel.get() } },
        { &slider (UI::tape1ShineSlider), "Shine", { p.tape1ShineLabel.get() } },
        { &slider (UI::tape2ShineSlider), "Shine", { p.tape2ShineLabel.get() } },
        { &toggle (UI::freezeToggle), "Freeze", {} },
        { &toggle (UI::timeModeToggle), "Time Mode", {} },
        { &slider (UI::tape1GainSlider), "Gain", { p.tape1GainLabel.get() } },
        { &slider (UI::tape2GainSlider), "Gain", { p.tape2GainLabel.get() } },
    };

    const auto& names = p.hoverNames;
    // The registry's count must equal the row count. A control registered twice, or any extra
    // registration, fails here even when every row's own lookup succeeds.
    ASSERT_EQ (names.components.size(), (int) std::size (rows));

    std::vector<std::pair<Component*, Component*>> expectedPairs;
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& r = rows[i];
        SCOPED_TRACE (r.name);
        // findEntry gives a negative value for a control that was never registered; the assertion
        // stops this row before that value is used as an index.
        const int entry = names.findEntry (r.control);
        ASSERT_GE (entry, 0);
        EXPECT_EQ (names.names[entry], juce::String (r.name));
        EXPECT_TRUE (names.reactsToHover[entry]);

        for (auto* partner : r.partners)
        {
            ASSERT_NE (partner, nullptr);
            // A partner must resolve to its control's entry. This is how pointing at a label
            // lights the name of its knob.
            EXPECT_EQ (names.findEntry (partner), entry);
            expectedPairs.emplace_back (r.control, partner);
        }
    }
    // Each partner adds one expected pair, so the registry must hold as many pairs as the rows
    // list partners, here eight.
    EXPECT_EQ (names.partnerPairs.size(), expectedPairs.size());

    // The hover, resting and disabled name colours are compared as exact ARGB values.
    EXPECT_EQ (names.hoverColour, juce::Colour (0xff9b9aa6));
    EXPECT_EQ (names.restColour, juce::Colour (0x3b9c9ba7));
    EXPECT_EQ (names.disabledColour, juce::Colour (0x219c9ba7));
}

TEST_F (PanelRegistrations, EveryControlIsDrawnWithItsOwnLook)
{
    auto& p = *panel;
    // Each row pairs a control with the look it must be drawn with. Rows may share a look: both
    // Age knobs share one, both Shine knobs share one, and the Feedback knob and both time knobs
    // share one. Each Gain knob and each toggle has its own.
    const std::pair<juce::Component*, juce::LookAndFeel*> rows[] = {
        { &slider (UI::feedbackSlider), &p.feedbackLook },
        { &slider (UI::mixSlider), &p.mixLook },
        { &slider (UI::spreadSlider), &p.spreadLook },
        { &slider (UI::tape1AgeSlider), &p.ageLook },
        { &slider (UI::tape1GainSlider), &p.tape1GainLook },
        { &slider (UI::tape1ShineSlider), &p.shineLook },
        { &slider (UI::tape2AgeSlider), &p.ageLook },
        { &slider (UI::tape2GainSlider), &p.tape2GainLook },
        { &slider (UI::tape2ShineSlider), &p.shineLook },
        { &slider (UI::timeMsSlider), &p.feedbackLook },
        { &slider (UI::timeNotesSlider), &p.feedbackLook },
        { &toggle (UI::freezeToggle), &p.freezeLook },
        { &toggle (UI::tape1ReverseToggle), &p.tape1ReverseLook },
        { &toggle (UI::tape1PowerToggle), &p.tape1PowerLook },
        { &toggle (UI::tape2ReverseToggle), &p.tape2ReverseLook },
        { &toggle (UI::tape2PowerToggle), &p.tape2PowerLook },
        { &toggle (UI::timeModeToggle), &p.timeModeLook },
    };

    // The Mix thumb travels the whole track. At the default size the track is too thin for its
    // thumb to show the difference, so the pictures cannot tell.
    EXPECT_FALSE (p.mixLook.insetTravelByHalfThumb);

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto [control, look] = rows[i];
        // Looks are compared by address, so an equal but separate look object fails. The parent
        // check makes sure each control sits in the panel itself.
        EXPECT_EQ (&control->getLookAndFeel(), look) << "row " << i << ": " << control->getName();
        EXPECT_EQ (control->getParentComponent(), &p) << "row " << i;
    }
}

} // namespace
