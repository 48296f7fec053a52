#include "product_ui/TapeDeckElement.h"
#include "product_ui/TapeSpeedLightWay.h"
#include "product_ui/TapeSpeedSelector.h"

#include "FakeArt.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using DrellowUI::TapeDeckElement;
using DrellowUI::TapeSpeedLightWay;
using DrellowUI::TapeSpeedSelector;

namespace
{
    // A tape's speed list as the generic editor makes it.
    struct SpeedList : public juce::ComboBox::Listener
    {
        SpeedList()
        {
            list.addItem ("Slow", 1);
            list.addItem ("Normal", 2);
            list.addItem ("Fast", 3);
            list.addListener (this);
        }

        ~SpeedList() override { list.removeListener (this); }

        void comboBoxChanged (juce::ComboBox*) override { ++changes; }

        juce::ComboBox list;
        int changes = 0;
    };

    // True when the component or its children take mouse clicks.
    bool takesClicks (const juce::Component& c)
    {
        bool self = true, children = true;
        c.getInterceptsMouseClicks (self, children);
        return self || children;
    }

    std::vector<bool> toggles (const TapeSpeedSelector& selector)
    {
        std::vector<bool> states;
        for (auto* b : selector.speedButtons)
            states.push_back (b->getToggleState());
        return states;
    }
}

// The deck frame shows its lit art while it and its parents are enabled, its unlit art
// otherwise, stretched over its whole bounds; it never takes clicks.
TEST (TapeDeckElement, ShowsLitArtOnlyWhileEnabledAndFillsItsBounds)
{
    struct Row { TapeDeckElement::Side side; bool selfEnabled; bool parentEnabled; const char* art; };
    const Row rows[] = {
        { TapeDeckElement::left,  true,  true,  "Links_Fugen_ON_svg" },
        { TapeDeckElement::left,  false, true,  "Links_Fugen_BG_svg" },
        { TapeDeckElement::left,  true,  false, "Links_Fugen_BG_svg" },
        { TapeDeckElement::right, true,  true,  "Rechts_Fugen_on_svg" },
        { TapeDeckElement::right, false, true,  "Rechts_Fugen_BG_svg" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.art);
        FakeArt art;
        art.solid ("Links_Fugen_BG_svg", 536, 431);
        art.solid ("Links_Fugen_ON_svg", 535.5f, 430);
        art.solid ("Rechts_Fugen_BG_svg", 536, 431);
        art.solid ("Rechts_Fugen_on_svg", 536, 431);

        juce::Component parent;
        TapeDeckElement deck (row.side, art.source());
        parent.addAndMakeVisible (deck);
        deck.setBounds (0, 0, 200, 60); // another aspect ratio: the art is distorted to fill
        deck.setEnabled (row.selfEnabled);
        parent.setEnabled (row.parentEnabled);

        EXPECT_FALSE (takesClicks (deck));
        const auto image = LooksRender::paint (deck);
        for (auto p : { juce::Point<int> (1, 1), juce::Point<int> (198, 58), juce::Point<int> (100, 30) })
            EXPECT_EQ (art.artAt (image.getPixelAt (p.x, p.y)), row.art) << p.toString();
    }
}

// The frame keeps its drawn art between paints, and draws it again when it or a parent is
// switched on or off.
TEST (TapeDeckElement, FollowsEnablementChangesAfterItHasBeenDrawn)
{
    FakeArt art;
    juce::Component parent;
    TapeDeckElement deck (TapeDeckElement::left, art.source());
    parent.addAndMakeVisible (deck);
    parent.setBounds (0, 0, 100, 50);
    deck.setBounds (0, 0, 100, 50);

    const auto shown = [&] { return art.artAt (LooksRender::paint (parent).getPixelAt (50, 25)); };
    EXPECT_EQ (shown(), "Links_Fugen_ON_svg");
    parent.setEnabled (false);
    EXPECT_EQ (shown(), "Links_Fugen_BG_svg");
    parent.setEnabled (true);
    EXPECT_EQ (shown(), "Links_Fugen_ON_svg");
    deck.setEnabled (false);
    EXPECT_EQ (shown(), "Links_Fugen_BG_svg");
}

// Missing or unparsable frame art draws nothing, as does a side that is no deck.
TEST (TapeDeckElement, DrawsNothingWithoutArt)
{
    FakeArt art;
    art.broken ("Links_Fugen_ON_svg");

    TapeDeckElement broken (TapeDeckElement::left, art.source (true));
    TapeDeckElement noSide (static_cast<TapeDeckElement::Side> (5), art.source());

    for (auto* deck : { &broken, &noSide })
    {
        deck->setBounds (0, 0, 50, 50);
        const auto image = LooksRender::paint (*deck);
        EXPECT_EQ (image.getPixelAt (25, 25).getAlpha(), 0);
    }
}

// The panel holds two of each widget in arrays indexed by side.
TEST (TapeDeckWidgets, PanelCanHoldTwoOfEachInArrays)
{
    FakeArt art;
    SpeedList list1, list2;
    juce::ToggleButton reverse1, reverse2;
    const auto source = art.source();

    TapeDeckElement decks[2] { { TapeDeckElement::left, source }, { TapeDeckElement::right, source } };
    TapeSpeedSelector selectors[2] { { TapeDeckElement::left, list1.list, source }, { TapeDeckElement::right, list2.list, source } };
    TapeSpeedLightWay strips[2] { { list1.list, reverse1, source }, { list2.list, reverse2, source } };

    EXPECT_EQ (decks[1].side, TapeDeckElement::right);
    EXPECT_EQ (selectors[0].speedButtons.size(), 3);
    EXPECT_FALSE (takesClicks (strips[1]));
}

// One button per list item, named by it and lit by the list's selection; the flex row gives
// each button a third of the width less a tenth, centred, shrinking when more do not fit.
TEST (TapeSpeedSelector, ButtonsFollowTheListAndAreLaidOutInACentredRow)
{
    struct Row
    {
        const char* what;
        juce::StringArray items;
        int selectedIndex;
        int width, height;
        std::vector<bool> toggles;
        std::vector<juce::Rectangle<int>> bounds;
    };
    const Row rows[] = {
        { "three speeds, 470 x 66", { "Slow", "Normal", "Fast" }, 1, 470, 66,
          { false, true, false }, { { 23, 0, 141, 66 }, { 164, 0, 141, 66 }, { 305, 0, 141, 66 } } },
        { "nothing selected", { "Slow", "Normal", "Fast" }, -1, 300, 30,
          { false, false, false }, { { 15, 0, 90, 30 }, { 105, 0, 90, 30 }, { 195, 0, 90, 30 } } },
        { "one item, still a third", { "Only" }, 0, 300, 40, { true }, { { 105, 0, 90, 40 } } },
        { "four items shrink to fit", { "A", "B", "C", "D" }, 3, 400, 20,
          { false, false, false, true }, { { 0, 0, 100, 20 }, { 100, 0, 100, 20 }, { 200, 0, 100, 20 }, { 300, 0, 100, 20 } } },
        { "an empty list", {}, -1, 300, 40, {}, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        FakeArt art;
        juce::ComboBox list;
        list.addItemList (row.items, 1);
        if (row.selectedIndex >= 0)
            list.setSelectedItemIndex (row.selectedIndex, juce::dontSendNotification);

        TapeSpeedSelector selector (TapeDeckElement::left, list, art.source());
        selector.setBounds (0, 0, row.width, row.height);

        EXPECT_EQ (toggles (selector), row.toggles);
        EXPECT_FLOAT_EQ (selector.buttonLook.reducedOpacity, 0.7f);

        for (int i = 0; i < selector.speedButtons.size(); ++i)
        {
            auto* button = selector.speedButtons[i];
            EXPECT_EQ (button->getName(), row.items[i]);
            EXPECT_EQ (&button->getLookAndFeel(), &selector.buttonLook);
            EXPECT_EQ (button->getParentComponent(), &selector);
            EXPECT_EQ (button->getBounds(), row.bounds[(size_t) i]) << i;
        }

        // The selector itself draws nothing.
        auto image = LooksRender::blank (row.width, row.height);
        juce::Graphics g (image);
        selector.paint (g);
        EXPECT_EQ (image.getPixelAt (row.width / 2, row.height / 2).getAlpha(), 0);
    }
}

// A click lights its button at once and selects its item, whose change message follows
// asynchronously; a click on the lit button changes nothing.
TEST (TapeSpeedSelector, ClickSelectsTheItemAndKeepsOneButtonLit)
{
    struct Row { const char* what; int startId; int clicked; std::vector<bool> toggles; int id; int changes; };
    const Row rows[] = {
        { "Fast while Normal is on", 2, 2, { false, false, true }, 3, 1 },
        { "Slow while Fast is on", 3, 0, { true, false, false }, 1, 1 },
        { "the lit button again", 2, 1, { false, true, false }, 2, 0 },
        { "from no selection", 0, 1, { false, true, false }, 2, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        FakeArt art;
        SpeedList speeds;
        speeds.list.setSelectedId (row.startId, juce::dontSendNotification);
        TapeSpeedSelector selector (TapeDeckElement::right, speeds.list, art.source());

        // The button toggles itself, then runs its click action.
        selector.speedButtons[row.clicked]->triggerClick();
        EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return speeds.list.getSelectedId() == row.id && toggles (selector) == row.toggles; }, 60000));
        EXPECT_EQ (toggles (selector), row.toggles);
        EXPECT_EQ (speeds.list.getSelectedId(), row.id);

        TestSupport::runMessageLoopFor (30);
        EXPECT_EQ (speeds.changes, row.changes);
        EXPECT_EQ (toggles (selector), row.toggles);
    }
}

// A change of the list from elsewhere (host, preset) moves the lit button without a click;
// a list left without a valid selection leaves the buttons as they are.
TEST (TapeSpeedSelector, ListChangesFromElsewhereMoveTheLitButton)
{
    FakeArt art;
    SpeedList speeds;
    speeds.list.setSelectedId (1, juce::dontSendNotification);
    TapeSpeedSelector selector (TapeDeckElement::left, speeds.list, art.source());

    struct ClickCounter : public juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    } counter;

    for (auto* b : selector.speedButtons)
        b->addListener (&counter);

    speeds.list.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (toggles (selector), (std::vector<bool> { false, false, true }));

    speeds.list.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (toggles (selector), (std::vector<bool> { false, false, true }));

    speeds.list.setText ("Unknown", juce::sendNotificationSync);
    EXPECT_EQ (toggles (selector), (std::vector<bool> { false, false, true }));

    EXPECT_EQ (speeds.changes, 3);
    EXPECT_EQ (speeds.list.getSelectedId(), 0);
    EXPECT_EQ (counter.clicks, 0);

    for (auto* b : selector.speedButtons)
        b->removeListener (&counter);
}

// The list outlives the selector: once the selector is gone, list changes reach nothing.
TEST (TapeSpeedSelector, StopsListeningWhenDestroyed)
{
    FakeArt art;
    SpeedList speeds;
    {
        TapeSpeedSelector selector (TapeDeckElement::left, speeds.list, art.source());
        TapeSpeedLightWay strip (speeds.list, *selector.speedButtons[0], art.source());
    }
    speeds.list.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (speeds.changes, 1);
}

// The strip shows the selected speed's lights while reverse is on, the dark dots otherwise,
// kept in proportion and centred, at half opacity while disabled; an id without art draws nothing.
TEST (TapeSpeedLightWay, ShowsTheSpeedOnlyWhileReverseIsOn)
{
    struct Row { const char* what; bool reverse; int id; bool enabled; int index; };
    const Row rows[] = {
        { "reverse off, Normal", false, 2, true, 0 },
        { "reverse off, Fast", false, 3, true, 0 },
        { "reverse on, Slow", true, 1, true, 1 },
        { "reverse on, Normal", true, 2, true, 2 },
        { "reverse on, Fast", true, 3, true, 3 },
        { "reverse on, nothing selected", true, 0, true, 0 },
        { "reverse on, an id without art", true, 7, true, -1 },
        { "disabled, reverse on, Fast", true, 3, false, 3 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        FakeArt art;
        for (auto* name : TapeSpeedLightWay::artNames())
            art.solid (name, 292, 40);

        SpeedList speeds;
        speeds.list.addItem ("Other", 7);
        speeds.list.setSelectedId (row.id, juce::dontSendNotification);
        juce::ToggleButton reverse;
        reverse.setToggleState (row.reverse, juce::dontSendNotification);

        TapeSpeedLightWay strip (speeds.list, reverse, art.source());
        strip.setBounds (0, 0, 292, 80); // taller than the art: centred with space above and below
        strip.setEnabled (row.enabled);
        EXPECT_FALSE (takesClicks (strip));
        EXPECT_EQ (strip.stripIndex(), row.index);

        const auto image = LooksRender::paint (strip);
        const auto centre = image.getPixelAt (146, 40);
        EXPECT_EQ (image.getPixelAt (146, 10).getAlpha(), 0);

        if (row.index < 0)
        {
            EXPECT_EQ (centre.getAlpha(), 0);
            continue;
        }

        const auto name = TapeSpeedLightWay::artNames()[(size_t) row.index];
        EXPECT_EQ (art.artAt (centre.withAlpha ((juce::uint8) 0xff)), name);
        EXPECT_NEAR (centre.getAlpha(), row.enabled ? 255 : 128, 2);
    }
}

// The panel keeps the strip's drawing between paints: switching the tape (or a parent) off or
// on must draw it again at its new opacity, not show the old drawing.
TEST (TapeSpeedLightWay, FollowsEnablementChangesAfterItHasBeenDrawn)
{
    FakeArt art;
    for (auto* name : TapeSpeedLightWay::artNames())
        art.solid (name, 292, 40);

    SpeedList speeds;
    speeds.list.setSelectedId (3, juce::dontSendNotification);
    juce::ToggleButton reverse;
    reverse.setToggleState (true, juce::dontSendNotification);

    juce::Component parent;
    TapeSpeedLightWay strip (speeds.list, reverse, art.source());
    parent.addAndMakeVisible (strip);
    parent.setBounds (0, 0, 292, 40);
    strip.setBounds (0, 0, 292, 40);
    strip.setBufferedToImage (true);

    const auto alpha = [&] { return (int) LooksRender::paint (parent).getPixelAt (146, 20).getAlpha(); };
    EXPECT_NEAR (alpha(), 255, 2);
    strip.setEnabled (false);
    EXPECT_NEAR (alpha(), 128, 2);
    strip.setEnabled (true);
    EXPECT_NEAR (alpha(), 255, 2);
    parent.setEnabled (false);
    EXPECT_NEAR (alpha(), 128, 2);
}
