#include "editor/EditorFonts.h"
#include "widgets/MouseReactiveUiNames.h"
#include "widgets/ThreadSafeButton.h"
#include "widgets/ThreadSafeSlider.h"

#include "LooksTestHelpers.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <memory>

using ZibAudio::MouseReactiveUiNames;
using ZibAudio::ThreadSafeButton;
using ZibAudio::ThreadSafeSlider;
using TestSupport::mouseEvent;

namespace
{
    void enter (juce::Component& c) { c.mouseEnter (mouseEvent (c, { 1.0f, 1.0f }, {})); }
    void leave (juce::Component& c) { c.mouseExit (mouseEvent (c, { 1.0f, 1.0f }, {})); }

    // A panel with a knob, its value label stand-in and a switch that is the knob's partner and
    // has an entry of its own (as Freeze partners Feedback).
    struct Panel
    {
        Panel()
        {
            for (auto* c : std::initializer_list<juce::Component*> { &feedback, &label, &freeze, &mix, &mixLabel })
                panel.addAndMakeVisible (c);

            names.addComponent (&feedback, "Feedback", true, { &label, &freeze });
            names.addComponent (&freeze, "", true, {});
            names.addComponent (&mix, "Mix", false, { &mixLabel });
        }

        juce::Component panel;
        ThreadSafeSlider feedback { "Feedback knob" };
        ThreadSafeSlider label { "Feedback label" };
        ThreadSafeButton freeze { "Freeze" };
        ThreadSafeSlider mix { "Mix knob" };
        ThreadSafeSlider mixLabel { "Mix label" };
        MouseReactiveUiNames names;
    };
}

TEST (MouseReactiveUiNames, EntryLookupTable)
{
    Panel p;
    ThreadSafeSlider stranger ("Spread");

    struct Row { const char* what; ZibAudio::ThreadSafeComponent* control; int entry; };
    const Row rows[] = {
        { "own entry", &p.feedback, 0 },
        { "a control that is also a partner resolves to its own entry", &p.freeze, 1 },
        { "partner", &p.label, 0 },
        { "partner of an entry that does not react", &p.mixLabel, 2 },
        { "unknown control", &stranger, -1 },
        { "null", nullptr, -1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (p.names.findEntry (row.control), row.entry);
    }

    // An empty name takes the control's own name.
    EXPECT_EQ (p.names.names, juce::StringArray ({ "Feedback", "Freeze", "Mix" }));
    EXPECT_EQ (p.names.partnerPairs.size(), 3u);

    // A partner of two entries belongs to the last one registered; a control registered twice
    // finds its first entry.
    ThreadSafeSlider spread ("Spread");
    p.names.addComponent (&spread, "Spread", true, { &p.label });
    EXPECT_EQ (p.names.findEntry (&p.label), 3);
    p.names.addComponent (&p.feedback, "Feedback again", true, {});
    EXPECT_EQ (p.names.findEntry (&p.feedback), 0);
}

TEST (MouseReactiveUiNames, OnlyHoverEntriesInstallCallbacks)
{
    Panel p;
    EXPECT_EQ (p.feedback.hoverCallbacks.size(), 1);
    EXPECT_EQ (p.freeze.hoverCallbacks.size(), 2);   // its own entry and as Feedback's partner
    EXPECT_EQ (p.label.hoverCallbacks.size(), 1);
    EXPECT_EQ (p.mix.hoverCallbacks.size(), 0);      // the Mix entry does not react to hover
    EXPECT_EQ (p.mixLabel.hoverCallbacks.size(), 0);
}

TEST (MouseReactiveUiNames, FadeInAndOutByTicks)
{
    Panel p;
    enter (p.feedback);
    EXPECT_TRUE (p.names.hoverStates[0]);
    EXPECT_TRUE (p.names.fadeActive[0]);

    const float fadeIn[] = { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f };
    for (auto expected : fadeIn)
    {
        p.names.advanceFades();
        EXPECT_NEAR (p.names.alphas[0], expected, 1.0e-5f);
    }
    EXPECT_FALSE (p.names.fadeActive[0]);
    EXPECT_EQ (p.names.alphas[0], 1.0f);

    leave (p.feedback);
    int ticks = 0;
    while (p.names.fadeActive[0] && ticks < 10)
    {
        p.names.advanceFades();
        ++ticks;
    }
    EXPECT_GE (ticks, 5);
    EXPECT_LE (ticks, 6);
    EXPECT_EQ (p.names.alphas[0], 0.0f);
}

TEST (MouseReactiveUiNames, MovingFromKnobToPartnerKeepsTheNameLit)
{
    Panel p;
    enter (p.feedback);
    for (int i = 0; i < 5; ++i)
        p.names.advanceFades();

    leave (p.feedback);
    enter (p.label);
    p.names.advanceFades();
    EXPECT_EQ (p.names.alphas[0], 1.0f);
    EXPECT_TRUE (p.names.hoverStates[0]);
}

TEST (MouseReactiveUiNames, PartnerWithOwnEntryLightsOnlyItsOwnName)
{
    Panel p;
    enter (p.freeze);
    p.names.advanceFades();
    EXPECT_EQ (p.names.alphas[0], 0.0f);
    EXPECT_NEAR (p.names.alphas[1], 0.2f, 1.0e-6f);
}

TEST (MouseReactiveUiNames, HoverInAndOutBetweenTicksLeavesARestingNameAlone)
{
    Panel p;
    enter (p.feedback);
    leave (p.feedback);
    p.names.advanceFades();
    EXPECT_EQ (p.names.alphas[0], 0.0f);
    EXPECT_FALSE (p.names.fadeActive[0]);
}

TEST (MouseReactiveUiNames, ColourFollowsEnablementAndFade)
{
    Panel p;
    p.names.normalColour = juce::Colour (0x3b9c9ba7);
    p.names.hoverColour = juce::Colour (0xff9b9aa6);
    p.names.disabledColour = juce::Colour (0x219c9ba7);
    EXPECT_EQ (p.names.restColour, juce::Colour (0x3b9c9ba7));

    EXPECT_EQ (p.names.colourFor (0), p.names.normalColour);

    p.names.alphas.set (0, 0.6f);
    EXPECT_EQ (p.names.colourFor (0), p.names.normalColour.interpolatedWith (p.names.hoverColour, 0.6f));

    p.panel.setEnabled (false);
    EXPECT_EQ (p.names.colourFor (0), p.names.disabledColour);
    p.panel.setEnabled (true);
    EXPECT_EQ (p.names.colourFor (0), p.names.normalColour.interpolatedWith (p.names.hoverColour, 0.6f));

    // An entry that does not react to hover stays in the resting colour.
    p.names.alphas.set (2, 1.0f);
    EXPECT_EQ (p.names.colourFor (2), p.names.normalColour);
}

// A translucent name whose glyphs overlap (tight kerning) is laid down as one shape: no pixel
// gets more than the colour's own alpha where two glyphs meet.
TEST (MouseReactiveUiNames, OverlappingGlyphsOfATranslucentNameAreNotBlendedTwice)
{
    Panel p;
    p.names.setBounds (0, 0, 240, 60);
    p.names.normalColour = juce::Colour (0x80ffffff);
    p.names.setNamePosition (&p.feedback, { 120, 30 }, getCaptionFont().withHeight (40.0f).withExtraKerningFactor (-0.3f));

    juce::Image image (juce::Image::ARGB, 240, 60, true);
    {
        juce::Graphics g (image);
        p.names.paint (g);
    }

    // (The fixture's other names sit unplaced at the top left corner, over each other.)
    int strongest = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 40; x < image.getWidth(); ++x)
            strongest = juce::jmax (strongest, (int) image.getPixelAt (x, y).getAlpha());

    EXPECT_GE (strongest, 0x7e);
    EXPECT_LE (strongest, 0x81);
}

TEST (MouseReactiveUiNames, PlacingAPartnerPlacesItsEntry)
{
    Panel p;
    const juce::Font font (30.0f);
    p.names.setNamePosition (&p.mixLabel, { 120, 40 }, font);
    EXPECT_EQ (p.names.positions[2], juce::Point<int> (120, 40));
    EXPECT_EQ (p.names.fonts[2].getHeight(), 30.0f);
    EXPECT_EQ (p.names.positions[0], juce::Point<int>());
    EXPECT_EQ (p.names.fonts[0].getHeight(), 16.0f);

    ThreadSafeSlider stranger ("Spread");
    p.names.setNamePosition (&stranger, { 5, 5 }, font);
    EXPECT_EQ (p.names.positions[2], juce::Point<int> (120, 40));
    EXPECT_EQ (p.names.positions[0], juce::Point<int>());
}

// The overlay's callbacks go with it: controls that outlive it can still be hovered.
TEST (MouseReactiveUiNames, CallbacksDoNotOutliveTheOverlay)
{
    ThreadSafeSlider knob ("Gain");
    ThreadSafeSlider label ("Gain label");
    {
        MouseReactiveUiNames names;
        names.addComponent (&knob, "Gain", true, { &label });
        EXPECT_EQ (knob.hoverCallbacks.size(), 1);
        EXPECT_EQ (label.hoverCallbacks.size(), 1);
    }
    EXPECT_TRUE (knob.hoverCallbacks.isEmpty());
    EXPECT_TRUE (label.hoverCallbacks.isEmpty());
    enter (knob);
    enter (label);

    // A partner deleted before the overlay takes its registration with it.
    MouseReactiveUiNames names;
    {
        ThreadSafeSlider shortLived ("Short");
        names.addComponent (&knob, "Gain", true, { &shortLived });
    }
    enter (knob);
    EXPECT_TRUE (names.hoverStates[0]);
}

TEST (MouseReactiveUiNames, TakesNoClicks)
{
    MouseReactiveUiNames names;
    bool self = true, children = true;
    names.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

// Names are centred on their position; a name with a line break becomes centred lines whose
// first baseline is the position's y.
TEST (MouseReactiveUiNames, PaintsCentredNames)
{
    ThreadSafeSlider one ("A"), two ("B");
    MouseReactiveUiNames names;
    names.setBounds (0, 0, 300, 200);
    names.normalColour = juce::Colours::white;
    names.addComponent (&one, "Basetime", false, {});
    names.addComponent (&two, "Tape\nTwo", false, {});
    names.setNamePosition (&one, { 100, 50 }, juce::Font (20.0f));
    names.setNamePosition (&two, { 200, 150 }, juce::Font (20.0f));

    auto image = LooksTest::blankImage (300, 200);
    {
        juce::Graphics g (image);
        names.paint (g);
    }

    auto inkBounds = [&] (juce::Rectangle<int> area)
    {
        juce::Rectangle<int> ink;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 64)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
        return ink;
    };

    const auto first = inkBounds ({ 0, 0, 300, 100 });
    ASSERT_FALSE (first.isEmpty());
    EXPECT_NEAR (first.getCentreX(), 100, 3);
    EXPECT_NEAR (first.getCentreY(), 50, 5);

    const auto second = inkBounds ({ 0, 100, 300, 100 });
    ASSERT_FALSE (second.isEmpty());
    EXPECT_NEAR (second.getCentreX(), 200, 4);
    // Two lines below the first baseline at y = 150: ink starts above it and reaches well below.
    EXPECT_LT (second.getY(), 150);
    EXPECT_GT (second.getBottom(), 155);
}
