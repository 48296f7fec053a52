// Layout and drawing of the preset bar, its buttons, the browser placement and the close button.
#include "PresetTestSupport.h"

using namespace PresetTests;
using ZibPresetMenu::ArrowButton;

namespace
{
    struct PresetBar : public ::testing::Test
    {
        ScopedPresetsRoot root;
        DrellowAudioProcessor processor;
        ZibPresetMenu::Presets& presets = *processor.presets;
    };

// Builds a TestEditor around the bar and reads the bounds it produces. Worked numbers: next sits
// flush right at 462 - 25 = 437, and previous is 5 further left at 437 - 5 - 25 = 407. The name
// area ends at 1 + 400 = 401. Save is 23 wide and 5 in from that edge, at 401 - 5 - 23 = 373.
// Manage is 5 in from the left, at 1 + 5 = 6. The browser starts at headerHeight 41 and ends at 41
// + 359 = 400. The close button is inset 16 from the browser's top right: 41 + 16 = 57 and 983 -
// 16 - 28 = 939.
TEST_F (PresetBar, DefaultEditorGivesTheWorkedExampleBounds)
{
    TestEditor editor (presets);

    EXPECT_EQ (presets.headerHeight, 41);
    EXPECT_EQ (presets.getBounds(), juce::Rectangle<int> (260, 8, 462, 25));
    EXPECT_EQ (presets.nextButton.getBounds(), juce::Rectangle<int> (437, 0, 25, 25));
    EXPECT_EQ (presets.previousButton.getBounds(), juce::Rectangle<int> (407, 0, 25, 25));
    EXPECT_EQ (presets.nameArea, juce::Rectangle<int> (1, 1, 400, 23));
    EXPECT_EQ (presets.manageButton.getBounds(), juce::Rectangle<int> (6, 1, 23, 23));
    EXPECT_EQ (presets.saveButton.getBounds(), juce::Rectangle<int> (373, 1, 23, 23));
    EXPECT_EQ (presets.presetBrowser.getBounds(), juce::Rectangle<int> (0, 41, 983, 359));
    EXPECT_EQ (presets.closeButton.getBounds(), juce::Rectangle<int> (939, 57, 28, 28));

    // Undo and redo have no place in the bar, after any layout.
    for (int width : { 462, 300, 80 })
    {
        // Each setSize runs a fresh layout. The buttons stay children of the bar and receive an
        // empty rectangle every time.
        presets.setSize (width, 25);
        EXPECT_TRUE (presets.undoButton.getBounds().isEmpty());
        EXPECT_TRUE (presets.redoButton.getBounds().isEmpty());
        EXPECT_EQ (presets.undoButton.getParentComponent(), &presets);
    }
}

// At 20 pixels the next button takes the whole width, and previous and the name area collapse to
// zero. Manage and save still keep their 23-pixel size, so they are not shrunk with the name area.
TEST_F (PresetBar, NarrowBarGivesEverythingToTheNextButton)
{
    presets.setSize (20, 25);

    EXPECT_EQ (presets.nextButton.getBounds(), juce::Rectangle<int> (0, 0, 20, 25));
    EXPECT_EQ (presets.previousButton.getWidth(), 0);
    EXPECT_EQ (presets.nameArea.getWidth(), 0);
    EXPECT_EQ (presets.manageButton.getHeight(), 23);
    EXPECT_EQ (presets.saveButton.getWidth(), 23);
}

// Without an editor the bar sits in a plain 600 x 400 parent, and headerHeight keeps -999. The
// browser spans the parent's width from y -999 to 400, a height of 400 + 999 = 1399. The close
// button keeps its 16-pixel inset: 600 - 16 - 28 = 556 and -999 + 16 = -983.
TEST_F (PresetBar, UnsetHeaderHeightIsUsedAsItIs)
{
    juce::Component parent;
    parent.setSize (600, 400);
    parent.addAndMakeVisible (presets);
    presets.setBounds (10, 10, 300, 25);

    EXPECT_EQ (presets.headerHeight, -999);
    EXPECT_EQ (presets.presetBrowser.getBounds(), juce::Rectangle<int> (0, -999, 600, 1399));
    EXPECT_EQ (presets.closeButton.getBounds(), juce::Rectangle<int> (556, -983, 28, 28));
    parent.removeChildComponent (&presets);
}

TEST_F (PresetBar, FillAndOutlineFollowAlphaAndMouseState)
{
    TestEditor editor (presets);

    struct Case { float backgroundAlpha; int fillAlpha; };
    for (const auto& c : { Case { 0.8f, 204 }, Case { 1.0f, 255 }, Case { 1.7f, 255 }, Case { 0.0f, 0 }, Case { -1.0f, 0 } })
    {
        presets.backgroundAlpha = c.backgroundAlpha;
        const auto image = render (presets);
        const auto inside = image.getPixelAt (50, 12);  // in the field, clear of icons and text
        EXPECT_NEAR (inside.getAlpha(), c.fillAlpha, 1) << c.backgroundAlpha;
        // A fully transparent pixel carries no usable colour, so the fill colour is compared only
        // when some fill is drawn.
        if (c.fillAlpha > 0)
        {
            EXPECT_EQ (inside.withAlpha ((juce::uint8) 255), juce::Colour (0xff1a1a1a));
        }
    }

    // The outline's strongest alpha along the top edge of the field: 0xBF idle, 0xE6 hovered,
    // 0xFF pressed (also with the pointer gone).
    presets.backgroundAlpha = 0.0f;
    // With the fill off, only outline ink remains. Rows 0..2 at x 200 cover the field's top edge
    // at y 1. The maximum over them tolerates antialiasing that spreads the line over neighbouring
    // rows.
    auto outlineAlpha = [&]
    {
        const auto image = render (presets);
        int strongest = 0;
        for (int y = 0; y < 3; ++y)
            strongest = juce::jmax (strongest, (int) image.getPixelAt (200, y).getAlpha());
        return strongest;
    };

    const int idle = outlineAlpha();
    // (200, 12) lies inside the name field, so a move there turns hover on.
    presets.mouseMove (mouseEventAt (presets, { 200, 12 }));
    EXPECT_TRUE (presets.isNameHovered.load());
    const int hovered = outlineAlpha();
    presets.mouseDown (mouseEventAt (presets, { 200, 12 }));
    // The exit at x 500 is beyond the 462-wide bar, so hover is cleared. The press from mouseDown
    // is still held, so the next render shows the pressed outline.
    presets.mouseExit (mouseEventAt (presets, { 500, 12 }));
    EXPECT_FALSE (presets.isNameHovered.load());
    const int pressed = outlineAlpha();

    EXPECT_LT (idle, hovered);
    EXPECT_LT (hovered, pressed);
    // The outline alphas are taken as the pressed strength scaled by 0xBF/0xFF and 0xE6/0xFF. For
    // a pressed 255, idle is about 191 and hovered about 230, within 3 for antialiasing.
    EXPECT_NEAR (pressed * 0xbf / 0xff, idle, 3);
    EXPECT_NEAR (pressed * 0xe6 / 0xff, hovered, 3);
}

TEST_F (PresetBar, NameTextAndItsShrinking)
{
    TestEditor editor (presets);
    // The starting height is 0.55 of the 25-pixel bar, capped at the 23-pixel field: min (13.75,
    // 23) = 13.75.
    const float start = juce::jmin (0.55f * 25.0f, 23.0f);

    // No preset: "PRESETS" at the full height, even when it would not fit.
    EXPECT_EQ (presets.nameText(), "PRESETS");
    EXPECT_FLOAT_EQ (presets.nameTextHeight(), start);

    const auto preset = root.factoryFolder().getChildFile ("Reverse/Fading Memories.drellowpreset");
    ASSERT_TRUE (preset.existsAsFile());
    presets.loadCurrentStateFromPreset (preset, true);
    EXPECT_EQ (presets.nameText(), "Fading Memories");
    EXPECT_FLOAT_EQ (presets.nameTextHeight(), start);

    // Any parameter change after the load marks the preset modified, which nameText shows as a
    // trailing "*".
    setParameterValue (processor, "mix", 12.0f);
    EXPECT_EQ (presets.nameText(), "Fading Memories*");

    // A long name is drawn at the largest height, 0.1 steps down, whose rounded-up width fits
    // the budget: field width - 2 x save width - 25 = 329.
    const auto longName = root.presetsFolder().getChildFile ("A rather long preset name that will never fit into the bar, not even with the smaller font.drellowpreset");
    // The long preset is a byte copy of the factory one under a new file name, so only the
    // displayed name changes.
    ASSERT_TRUE (preset.copyFileTo (longName));
    presets.loadCurrentStateFromPreset (longName, true);

    const int budget = 400 - 2 * 23 - 25;
    const auto font = ZibPresetMenu::Presets::nameFont();
    const auto text = presets.nameText();
    const float height = presets.nameTextHeight();

    EXPECT_LT (height, start);
    // These two checks pin the chosen height to the 0.1 grid. At that height the rounded-up width
    // fits in 329; one step higher it no longer does.
    EXPECT_LE (std::ceil (font.withHeight (height).getStringWidthFloat (text)), (float) budget);
    EXPECT_GT (std::ceil (font.withHeight (height + 0.1f).getStringWidthFloat (text)), (float) budget);

    // The drawn text stays inside the budget, centred in the field.
    presets.backgroundAlpha = 0.0f;
    const auto image = render (presets);
    // Copies the window x 35..364, y 3..21 into its own image. The window spans 330 pixels, about
    // 165 either side of the field's centre at 201. It stays clear of manage (6..28) and save
    // (373..395), so only text ink is measured.
    juce::Image textOnly (juce::Image::ARGB, 330, 19, true);
    textOnly.clear (textOnly.getBounds());
    for (int y = 3; y < 22; ++y)
        for (int x = 35; x < 365; ++x)
            textOnly.setPixelAt (x - 35, y - 3, image.getPixelAt (x, y));
    const auto ink = opaqueBounds (textOnly, 60);
    EXPECT_LE (ink.getWidth(), budget);
    // The field's centre is 1 + 400 / 2 = 201, so the ink's centre, shifted back by 35, must land
    // there.
    EXPECT_NEAR (35 + ink.getCentreX(), 201, 3);

    // A budget of nothing ends at the smallest height instead of looping on.
    EXPECT_FLOAT_EQ (ZibPresetMenu::Presets::fittedNameHeight (font, text, start, -40), ZibPresetMenu::Presets::minimumNameHeight);

    // The current preset deleted on disk: "PRESETS" again at the next paint.
    ASSERT_TRUE (longName.deleteFile());
    // The file is gone but nothing was reloaded, so nameText checks the file again each time it is
    // asked.
    EXPECT_EQ (presets.nameText(), "PRESETS");
}

TEST_F (PresetBar, SaveAndManageIconsAreFittedIntoTheirInsetSquare)
{
    presets.setSize (462, 25);
    auto& save = presets.saveButton;
    ASSERT_EQ (save.getWidth(), 23);

    // The icon square is inset 5.29 on each side of the 23-pixel button: 23 - 2 x 5.29 = 12.42.
    const auto area = save.iconArea();
    EXPECT_NEAR (area.getX(), 5.29f, 1e-4f);
    EXPECT_NEAR (area.getY(), 5.29f, 1e-4f);
    EXPECT_NEAR (area.getWidth(), 12.42f, 1e-4f);
    EXPECT_NEAR (area.getHeight(), 12.42f, 1e-4f);

    // Rendered larger to measure: the art keeps its 41.44 x 42.22 proportions inside the square.
    const float scale = 8.0f;
    // Rendering at 8x and dividing the ink bounds by 8 measures in button units to an eighth of a
    // pixel. Alpha below 40 is ignored as edge fringe.
    const auto ink = opaqueBounds (render (save, scale), 40).toFloat() / scale;
    EXPECT_NEAR (ink.getHeight(), 12.42f, 0.3f);
    // The art is taller than wide, so its height fills the square and its width shrinks to 12.42 x
    // 41.44 / 42.22, about 12.19. Both are centred at 23 / 2 = 11.5.
    EXPECT_NEAR (ink.getWidth(), 12.42f * 41.44f / 42.22f, 0.3f);
    EXPECT_NEAR (ink.getCentreX(), 11.5f, 0.2f);
    EXPECT_NEAR (ink.getCentreY(), 11.5f, 0.2f);

    // The same idle, hovered, idle sequence runs for both buttons. The exit point (50, 50) lies
    // outside the 23-pixel button.
    struct Case { juce::Component* button; std::atomic<bool>* hovered; };
    for (auto c : { Case { &presets.saveButton, &presets.saveButton.isHovered },
                    Case { &presets.manageButton, &presets.manageButton.isHovered } })
    {
        EXPECT_EQ (dominantColour (render (*c.button, scale)), juce::Colour (0xff585869));
        c.button->mouseEnter (mouseEventAt (*c.button, { 5, 5 }));
        EXPECT_TRUE (c.hovered->load());
        EXPECT_EQ (dominantColour (render (*c.button, scale)), juce::Colour (0xff3b8699));
        c.button->mouseExit (mouseEventAt (*c.button, { 50, 50 }));
        EXPECT_EQ (dominantColour (render (*c.button, scale)), juce::Colour (0xff585869));
    }
}

TEST_F (PresetBar, ArrowButtonsDrawTheirArtByState)
{
    // A standalone button, outside any bar, so only its own drawing and mouse handling are tested.
    ArrowButton next (ArrowButton::next);
    next.setSize (25, 25);

    // The 40 x 40 hover art (a plate filling its view box) is scaled to the whole button.
    next.mouseEnter (mouseEventAt (next, { 10, 10 }));
    EXPECT_EQ (opaqueBounds (render (next)), juce::Rectangle<int> (0, 0, 25, 25));

    // Pressed art until release; released outside: idle art and no click.
    int clicks = 0;
    // The click counter shows that a release after leaving the button does not fire onClick.
    next.onClick = [&] { ++clicks; };
    next.mouseDown (mouseEventAt (next, { 10, 10 }));
    EXPECT_TRUE (next.isPressed.load());
    const auto pressedImage = render (next, 4.0f);
    next.mouseExit (mouseEventAt (next, { 60, 60 }));
    next.mouseUp (mouseEventAt (next, { 60, 60 }));
    EXPECT_FALSE (next.isPressed.load());
    EXPECT_FALSE (next.isHovered.load());
    EXPECT_EQ (clicks, 0);
    const auto idleImage = render (next, 4.0f);
    EXPECT_EQ (dominantColour (pressedImage), juce::Colour (0xff1a1a1a));
    EXPECT_EQ (dominantColour (idleImage, 100), juce::Colour (0xff666666));

    // A disabled button keeps its idle art, at opacity 0.35, also when hovered.
    ArrowButton undo (ArrowButton::undo);
    undo.setSize (25, 25);
    // Guards that the undo art draws anything at all. Otherwise the 0.35 comparison below would
    // compare zero with zero.
    const auto enabledAlpha = opaqueBounds (render (undo)).isEmpty() ? 0 : 255;
    ASSERT_EQ (enabledAlpha, 255);
    int strongestEnabled = 0, strongestDisabled = 0;
    {
        const auto image = render (undo, 4.0f);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                strongestEnabled = juce::jmax (strongestEnabled, (int) image.getPixelAt (x, y).getAlpha());
    }
    // A disabled button ignores mouseEnter. Its strongest alpha must be 0.35 of the enabled one,
    // for example 255 x 0.35 = 89, within 3.
    undo.setEnabled (false);
    undo.mouseEnter (mouseEventAt (undo, { 10, 10 }));
    EXPECT_FALSE (undo.isHovered.load());
    {
        const auto image = render (undo, 4.0f);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                strongestDisabled = juce::jmax (strongestDisabled, (int) image.getPixelAt (x, y).getAlpha());
    }
    EXPECT_NEAR (strongestDisabled, juce::roundToInt (strongestEnabled * 0.35f), 3);
}

TEST_F (PresetBar, ArrowButtonWithoutArtDrawsItsText)
{
    struct Case { ArrowButton::Type type; const char* text; };
    for (auto c : { Case { ArrowButton::undo, "UD" }, Case { ArrowButton::redo, "RD" },
                    Case { ArrowButton::previous, "<" }, Case { ArrowButton::next, ">" } })
        EXPECT_EQ (ArrowButton::fallbackText (c.type), c.text);
    // A value outside the four types gives an empty string.
    EXPECT_EQ (ArrowButton::fallbackText ((ArrowButton::Type) 7), "");

    ArrowButton previous (ArrowButton::previous);
    // Clearing all three icons forces the text-and-frame drawing path.
    previous.normalIcon.reset();
    previous.hoverIcon.reset();
    previous.pressedIcon.reset();
    previous.setSize (25, 25);

    // The frame's corner pixel carries the state's alpha: 0x40 idle, 0x80 hovered, 0xFF pressed.
    auto frameAlpha = [&] { return (int) render (previous).getPixelAt (0, 12).getAlpha(); };
    // The pixel (0, 12) is on the frame's left edge at mid-height.
    const int idle = frameAlpha();
    previous.mouseEnter (mouseEventAt (previous, { 10, 10 }));
    const int hovered = frameAlpha();
    previous.mouseDown (mouseEventAt (previous, { 10, 10 }));
    const int pressed = frameAlpha();
    EXPECT_NEAR (idle, 0x40, 2);
    EXPECT_NEAR (hovered, 0x80, 2);
    EXPECT_NEAR (pressed, 0xff, 2);
    // The frame is white in every state; only its alpha changes.
    EXPECT_EQ (render (previous).getPixelAt (0, 12).withAlpha ((juce::uint8) 255), juce::Colours::white);

    // The "<" itself lies inside the frame, centred.
    const auto image = render (previous);
    // The copy skips the outer 2-pixel band where the frame is drawn, so the ink found is only the
    // "<" glyph.
    juce::Image inner (juce::Image::ARGB, 21, 21, true);
    for (int y = 2; y < 23; ++y)
        for (int x = 2; x < 23; ++x)
            inner.setPixelAt (x - 2, y - 2, image.getPixelAt (x, y));
    const auto glyph = opaqueBounds (inner, 60);
    EXPECT_FALSE (glyph.isEmpty());
    // Shifted back by 2, the glyph's centre must sit near the middle of the 25-pixel button.
    EXPECT_NEAR (glyph.getCentreX() + 2, 12, 2);
}

TEST_F (PresetBar, CloseButtonShowsHoverArtWhileHighlighted)
{
    auto& close = presets.closeButton;
    close.setSize (28, 28);
    EXPECT_EQ (close.getName(), "PresetBrowserCloseButton");

    // The images are 112 = 28 x 4 pixels square. paintButton is called directly with its
    // highlighted and down flags, with no mouse events involved.
    juce::Image normal (juce::Image::ARGB, 112, 112, true), hover (juce::Image::ARGB, 112, 112, true);
    {
        juce::Graphics g (normal);
        g.addTransform (juce::AffineTransform::scale (4.0f));
        close.paintButton (g, false, false);
    }
    {
        juce::Graphics g (hover);
        g.addTransform (juce::AffineTransform::scale (4.0f));
        close.paintButton (g, true, true);
    }

    EXPECT_EQ (dominantColour (normal), juce::Colour (0xff8d8d8d));
    EXPECT_EQ (dominantColour (hover), juce::Colour (0xffc6c6c6));

    // The ring fills the button: 38.56 x 38.56 art scaled to 28 x 28.
    const auto ink = opaqueBounds (normal, 40);
    // At 4x, ink about 112 wide and high means the ring spans the whole 28-pixel button.
    EXPECT_NEAR (ink.getWidth(), 112, 3);
    EXPECT_NEAR (ink.getHeight(), 112, 3);
}

} // namespace
