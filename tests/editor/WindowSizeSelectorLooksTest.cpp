/*
 * Tests the window-size selector's look-and-feel classes in two ways: by painting them into blank
 * software images and checking pixels, and by reading back the sizes, fonts, popup options and
 * tooltip texts they report. One helper paints a toggle button and counts opaque pixels across the
 * middle row of its icon. Another reports whether any pixel in a rectangle carries ink. The radio
 * tests cover dot size per state and where the text goes. The combo-box tests cover the frame
 * image, disabled opacity, text placement, popup sizing and popup direction. The rest cover the
 * label's typing filter, the tooltips and the disabled overlay.
 */
#include "editor/WindowSizeSelectorLooks.h"

#include "WindowSizeTestSupport.h"

#include <gtest/gtest.h>

using namespace ZibAudio;

namespace
{
    juce::Image blank (int w, int h)
    {
        // The final true clears the image, so every pixel starts at alpha 0; both pixel helpers
        // rely on that.
        return juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    }

    // Lit pixels on the middle row of the radio icon, within the ring: the dot's diameter.
    int dotWidth (WindowSizeRadioButtonLAF& look, juce::ToggleButton& button, bool over, bool down)
    {
        auto image = blank (button.getWidth(), button.getHeight());
        {
            juce::Graphics g (image);
            look.drawToggleButton (g, button, over, down);
        }
        // The icon square is taken as the smaller of the width and 0.89 times the height, anchored
        // top-left. For 200 x 46 that is min (200, 40.94) = 40.94, so centre is 20 on both axes.
        const auto iconSize = juce::jmin ((float) button.getWidth(), 0.89f * (float) button.getHeight());
        const auto centre = (int) (iconSize / 2.0f);
        int lit = 0;
        // With iconSize 40.94, the half-span is (int) 16.37 = 16, so x runs from 4 to 36: 33
        // pixels on row 20.
        for (int x = centre - (int) (iconSize * 0.4f); x <= centre + (int) (iconSize * 0.4f); ++x)
            lit += image.getPixelAt (x, centre).getAlpha() > 128 ? 1 : 0;
        return lit;
    }

    // Returns at the first pixel with any alpha at all; an empty area never loops and gives false.
    bool inked (const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return true;
        return false;
    }
}

TEST (WindowSizeSelectorLooks, FontIsRobotoWithWiderSpacing)
{
    const auto& font = getWindowSizeFont();
    // Both calls give the same address, so the font is one shared instance rather than a new copy
    // per call.
    EXPECT_EQ (&font, &getWindowSizeFont());
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.05f);
    EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);
    EXPECT_TRUE (font.getTypefaceName().containsIgnoreCase ("Roboto"));
}

// The dot shown for each toggle state and mouse state: the radii 0, 3.5, 4.99 and 7.5 of a
// 23 unit icon give dots of increasing width.
TEST (WindowSizeSelectorLooks, RadioImageTable)
{
    WindowSizeRadioButtonLAF look;
    juce::ToggleButton button ("Dynamic");
    button.setSize (200, 46);   // icon 40.94 px: 1.78 px per unit

    struct Row { const char* what; bool on, over, down; float radius; };
    const Row rows[] = {
        { "off", false, false, false, 0.0f },
        { "off, over", false, true, false, 3.5f },
        { "off, pressed", false, true, true, 4.99f },
        { "on", true, false, false, 7.5f },
        { "on, over", true, true, false, 4.99f },
        { "on, pressed", true, false, true, 3.5f },
    };

    for (const auto& row : rows)
    {
        // Labels any failure in the loop with the row's name, since all six rows share one
        // assertion.
        SCOPED_TRACE (row.what);
        button.setToggleState (row.on, juce::dontSendNotification);
        // Pixels per unit are 0.89 * 46 / 23 = 1.78, so "on" (radius 7.5) expects about 26.7 lit
        // pixels and "off" (radius 0) expects none. The 2 px tolerance absorbs rounding and edge
        // blending.
        const auto expected = 2.0f * row.radius * (0.89f * 46.0f / 23.0f);
        EXPECT_NEAR ((float) dotWidth (look, button, row.over, row.down), expected, 2.0f);
    }
}

TEST (WindowSizeSelectorLooks, RadioTextBesideTheIconUnlessTooNarrow)
{
    WindowSizeRadioButtonLAF look;

    juce::ToggleButton wide ("Fixed");
    wide.setSize (200, 40);
    auto image = blank (200, 40);
    {
        juce::Graphics g (image);
        look.drawToggleButton (g, wide, false, false);
    }
    // The icon is (int) 35.6 = 35 px wide, so the checked text area starts at x 47 (12 px past the
    // icon) and runs to the right edge.
    const auto icon = (int) (0.89f * 40.0f);
    EXPECT_TRUE (inked (image, { icon + 12, 0, 200 - icon - 12, 40 }));

    // Narrower than 0.89 x its height: the icon takes the whole width, no text is drawn.
    juce::ToggleButton narrow ("Fixed");
    narrow.setSize (20, 40);
    // The image is wider than the 20 px button, so anything drawn past the button's bounds would
    // land in x 20..59, which the check at 102 requires to stay clear.
    image = blank (60, 40);
    {
        juce::Graphics g (image);
        look.drawToggleButton (g, narrow, false, false);
    }
    EXPECT_TRUE (inked (image, { 0, 0, 20, 40 }));
    EXPECT_FALSE (inked (image, { 20, 0, 40, 40 }));
}

TEST (WindowSizeSelectorLooks, BoxImageAndOpacity)
{
    WindowSizeComboBoxLAF look;
    juce::Component parent;
    juce::ComboBox box;
    // The box sits inside a parent so that disabling the parent at 125 disables the box through
    // its ancestry.
    parent.addAndMakeVisible (box);
    box.setBounds (0, 0, 154, 58);

    EXPECT_EQ (WindowSizeComboBoxLAF::imageIndexFor (box), 0);

    auto frameAlpha = [&]
    {
        auto image = blank (154, 58);
        juce::Graphics g (image);
        look.drawComboBox (g, 154, 58, false, 0, 0, 0, 0, box);
        // Pixel (77, 0) is the top-centre of the 154 x 58 box, on the frame's upper edge.
        return image.getPixelAt (77, 0).getFloatAlpha();
    };

    const auto enabled = frameAlpha();
    EXPECT_GT (enabled, 0.9f);
    parent.setEnabled (false);
    // The disabled box keeps image 0; the dimming comes only from drawing at half the alpha,
    // checked next.
    EXPECT_EQ (WindowSizeComboBoxLAF::imageIndexFor (box), 0);
    EXPECT_NEAR (frameAlpha(), enabled * 0.5f, 0.02f);

    // The three images share the 77 x 29 frame.
    for (auto& image : look.boxImages)
    {
        ASSERT_NE (image, nullptr);
        // Each of the three frames measures 77 x 29, exactly half of the 154 x 58 box used above.
        EXPECT_NEAR (image->getDrawableBounds().getWidth(), 77.0f, 0.01f);
        EXPECT_NEAR (image->getDrawableBounds().getHeight(), 29.0f, 0.01f);
    }
}

TEST (WindowSizeSelectorLooks, BoxTextPlacementAndFont)
{
    WindowSizeComboBoxLAF look;
    juce::ComboBox box;
    box.setBounds (0, 0, 101, 50);
    juce::Label label;
    look.positionComboBoxText (box, label);
    // For a 101 x 50 box the label is inset 10 px from the left, is 60 px wide and spans the full
    // height.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (10, 0, 60, 50));
    EXPECT_NEAR (look.getComboBoxFont (box).getHeight(), 36.0f, 0.01f);

    // The look returns a new label that the caller owns, so unique_ptr deletes it. It has to be a
    // WindowSizeLabel so that the typing limits tested below apply.
    std::unique_ptr<juce::Label> textBox (look.createComboBoxTextBox (box));
    EXPECT_NE (dynamic_cast<WindowSizeLabel*> (textBox.get()), nullptr);
}

TEST (WindowSizeSelectorLooks, PopupItemSizes)
{
    WindowSizeComboBoxLAF look;
    // A zero-size target at (500, 300) gives the size queries some popup options without needing a
    // real box.
    const auto options = juce::PopupMenu::Options().withTargetScreenArea ({ 500, 300, 0, 0 });

    struct Row { bool separator; int standard; int width, height; };
    // A plain item takes the standard height when one is given (24). A separator takes half of it
    // (12), or 10 px when there is none. A plain item with no standard height takes 1.3 times the
    // popup font height. Width is 0 in every row.
    const Row rows[] = {
        { false, 24, 0, 24 },
        { true, 24, 0, 12 },
        { true, 0, 0, 10 },
        { false, 0, 0, juce::roundToInt (look.getPopupMenuFont().getHeight() * 1.3f) },
    };

    for (const auto& row : rows)
    {
        // Both start at -1, so a call that leaves either untouched fails the comparison.
        int w = -1, h = -1;
        look.getIdealPopupMenuItemSizeWithOptions ("100%", row.separator, row.standard, w, h, options);
        EXPECT_EQ (w, row.width);
        EXPECT_EQ (h, row.height);
    }

    EXPECT_EQ (look.getPopupMenuBorderSizeWithOptions (options), 2);
}

TEST (WindowSizeSelectorLooks, PopupOpensUpwardsFromTheBoxCornerInTheEditor)
{
    WindowSizeComboBoxLAF look;
    juce::ComboBox box;
    box.addItemList ({ "50%", "75%", "100%" }, 1);
    box.setSelectedId (2, juce::dontSendNotification);
    box.setBounds (700, 350, 120, 30);
    juce::Label label;

    // Not inside an editor: the framework's defaults.
    const auto loose = look.getOptionsForComboBoxPopupMenu (box, label);
    // With no editor among the box's parents, the options stay at the framework's defaults: no
    // parent component and no minimum width.
    EXPECT_EQ (loose.getParentComponent(), nullptr);
    EXPECT_EQ (loose.getMinimumWidth(), 0);

    WindowSizeTest::SilentProcessor processor;
    WindowSizeTest::PlainEditor editor (processor);
    editor.addAndMakeVisible (box);

    const auto options = look.getOptionsForComboBoxPopupMenu (box, label);
    EXPECT_EQ (options.getParentComponent(), &editor);
    EXPECT_EQ (options.getMinimumWidth(), 120);
    // The target is a zero-size point at the box's top-right corner on screen: its screen x plus
    // its 120 px width, at its top edge.
    EXPECT_EQ (options.getTargetScreenArea(), juce::Rectangle<int> (box.getScreenX() + 120, box.getScreenY(), 0, 0));
    // The selected id 2 carries into the popup, together with a single column and the same 24 px
    // standard height as in the popup size test.
    EXPECT_EQ (options.getInitiallySelectedItemId(), 2);
    EXPECT_EQ (options.getMaximumNumColumns(), 1);
    EXPECT_EQ (options.getStandardItemHeight(), 24);
    EXPECT_EQ (options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::upwards);
}

TEST (WindowSizeSelectorLooks, TypingIsLimitedToFourDigitsOrPercent)
{
    WindowSizeLabel label;
    label.setSize (200, 30);
    label.setEditable (true);
    label.addToDesktop (0); // typing needs a label on screen
    label.setVisible (true);
    label.showEditor();

    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The text editor keeps the label's 200 x 30 size but is shifted 1 px left and 3 px down.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (-1, 3, 200, 30));

    editor->insertTextAtCaret ("12a%56");
    // The letter is dropped and the kept text stops at four characters, so the final "6" never
    // arrives.
    EXPECT_EQ (editor->getText(), "12%5");
}

TEST (WindowSizeSelectorLooks, TooltipTexts)
{
    WindowSizeTooltips tips (nullptr);
    juce::ToggleButton dynamicButton ("Dynamic"), fixedButton ("Fixed"), other ("Other");
    juce::TextButton notAToggle ("Dynamic");

    // The tip is picked by the name of a ToggleButton. Other names get an empty tip, and so does a
    // TextButton even when it shares the name.
    EXPECT_EQ (tips.getTipFor (dynamicButton), "Opens at last set size. Adjustable, and remembers for next use.");
    EXPECT_EQ (tips.getTipFor (fixedButton), "Opens at fixed size. Adjustable, but reverts on reopen.");
    EXPECT_EQ (tips.getTipFor (other), "");
    EXPECT_EQ (tips.getTipFor (notAToggle), "");
}

// Near the right or lower edge the tooltip goes to the left of or above the mouse.
TEST (WindowSizeSelectorLooks, TooltipPlacementTable)
{
    WindowSizeTooltips tips (nullptr);
    const juce::Rectangle<int> parent (0, 0, 1000, 400);
    const auto text = juce::String (WindowSizeTooltips::fixedTip);
    const auto layout = layoutTooltipText (text, juce::Colours::black);
    // The box is the laid-out text plus 14 px of width and 6 px of height for padding.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    struct Row { juce::Point<int> mouse; int x, y; };
    // Away from the edges the box sits 24 px right of and 6 px below the mouse. Near the right
    // edge of the 1000 px area it ends 12 px left of the mouse. Near the bottom of the 400 px area
    // it ends 6 px above the mouse.
    const Row rows[] = {
        { { 100, 100 }, 124, 106 },
        { { 900, 100 }, 900 - (w + 12), 106 },
        { { 100, 300 }, 124, 300 - (h + 6) },
        { { 900, 300 }, 900 - (w + 12), 300 - (h + 6) },
    };

    for (const auto& row : rows)
        EXPECT_EQ (tips.getTooltipBounds (text, row.mouse, parent), juce::Rectangle<int> (row.x, row.y, w, h));

    // The tip text wraps at no more than 300 px of width.
    EXPECT_LE (layout.getWidth(), 300.0f);

    // Kept inside the parent area.
    const auto edge = tips.getTooltipBounds (text, { 10, 395 }, { 0, 0, 200, 400 });
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 200, 400).contains (edge));
}

TEST (WindowSizeSelectorLooks, TooltipBackground)
{
    WindowSizeTooltips tips (nullptr);
    auto image = blank (120, 40);
    {
        juce::Graphics g (image);
        tips.drawTooltip (g, "Fixed", 120, 40);
    }
    // The background is opaque and reaches to within 3 px of the left edge, with this exact
    // colour.
    EXPECT_EQ (image.getPixelAt (3, 20), juce::Colour (0xff141414));
}

TEST (WindowSizeSelectorLooks, DisabledOverlayDarkensTheFrameOnly)
{
    // The overlay is shaped by the outline of frame image 0, so it covers the same shape the box
    // draws.
    ComboBoxDisabledOverlay overlay (WindowSizeComboBoxLAF::createBoxImage (0)->getOutlineAsPath());
    overlay.setBounds (0, 0, 154, 58);

    bool self = false, children = false;
    // It takes clicks for itself and its children, so a box covered by it gets no mouse input.
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);

    auto image = blank (154, 58);
    {
        juce::Graphics g (image);
        overlay.paint (g);
    }
    // The top-centre pixel lies on the frame outline. There the overlay must be about 0xa6 alpha
    // with zero red, a translucent dark layer.
    const auto frame = image.getPixelAt (77, 0);
    EXPECT_NEAR (frame.getAlpha(), 0xa6, 3);
    EXPECT_EQ (frame.getRed(), 0);
    EXPECT_EQ (image.getPixelAt (40, 29).getAlpha(), 0);   // inside the frame: untouched
}
