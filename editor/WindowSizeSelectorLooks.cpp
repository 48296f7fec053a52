/*
 * Draws the window size panel's controls from embedded SVG images and one shared embedded font.
 * The radio-button and combo-box look-and-feels load their images once, in their constructors, and
 * pick one image per mouse state when drawing. The combo-box look-and-feel also supplies the box's
 * label, positions and draws the upward popup menu, and draws labels in the shared font.
 * WindowSizeTooltips acts as its own look-and-feel; it measures and draws tip text through the
 * same layoutTooltipText, so the measured size and the drawn text agree. ComboBoxDisabledOverlay
 * darkens its area inside the box image's outline.
 */
#include "editor/WindowSizeSelectorLooks.h"
#include "editor/EmbeddedTypeface.h"

#include "BinaryData.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace ZibAudio
{

namespace
{
    const juce::Colour background { 0xff141414 };
    const juce::Colour text { 0xffd0d0d0 };
    const juce::Colour brightText { 0xffe1e1e1 };
    const juce::Colour dimText { 0xff747474 };

    // createFromImageData returns null for data it cannot parse, so the drawing code checks each
    // image before using it.
    std::unique_ptr<juce::Drawable> svg (const char* data, int size)
    {
        return juce::Drawable::createFromImageData (data, (size_t) size);
    }

    juce::Font windowSizeFont (float height)
    {
        return getWindowSizeFont().withHeight (height);
    }
}

const juce::Font& getWindowSizeFont()
{
    // A function-local static: the typeface is built once, on first use, and every caller shares
    // the resulting font. C++ runs that first initialisation only once, even with concurrent
    // callers.
    static const juce::Font font = []
    {
        auto typeface = makeEmbeddedTypeface (BinaryData::WindowSizeFont_Roboto_ttf,
                                                     (size_t) BinaryData::WindowSizeFont_Roboto_ttfSize);
        // The extra kerning factor is a fraction of the font height, so letter spacing grows with
        // the text size.
        return juce::Font (typeface).withHorizontalScale (1.0f).withExtraKerningFactor (0.05f);
    }();

    return font;
}

juce::TextLayout layoutTooltipText (const juce::String& tipText, juce::Colour colour)
{
    juce::AttributedString string;
    string.setJustification (juce::Justification::centred);
    string.setWordWrap (juce::AttributedString::byWord);
    // The tip text is a fixed 11.5 high, whatever the editor's size.
    string.append (tipText, windowSizeFont (11.5f), colour);

    juce::TextLayout layout;
    // Lines are balanced within a maximum width of 300, so a long tip wraps into lines of similar
    // length rather than one long line and a short remainder.
    layout.createLayoutWithBalancedLineLengths (string, 300.0f);
    return layout;
}

//==============================================================================
WindowSizeRadioButtonLAF::WindowSizeRadioButtonLAF()
{
    // Row 0 holds the off images and row 1 the on images; the columns follow the button's mouse
    // state.
    radioImages[0][normalColumn]  = svg (BinaryData::WindowSize_Radio_Off_Normal_svg, BinaryData::WindowSize_Radio_Off_Normal_svgSize);
    radioImages[0][overColumn]    = svg (BinaryData::WindowSize_Radio_Off_Over_svg, BinaryData::WindowSize_Radio_Off_Over_svgSize);
    radioImages[0][pressedColumn] = svg (BinaryData::WindowSize_Radio_Off_Down_svg, BinaryData::WindowSize_Radio_Off_Down_svgSize);
    radioImages[1][normalColumn]  = svg (BinaryData::WindowSize_Radio_On_Normal_svg, BinaryData::WindowSize_Radio_On_Normal_svgSize);
    radioImages[1][overColumn]    = svg (BinaryData::WindowSize_Radio_On_Over_svg, BinaryData::WindowSize_Radio_On_Over_svgSize);
    radioImages[1][pressedColumn] = svg (BinaryData::WindowSize_Radio_On_Down_svg, BinaryData::WindowSize_Radio_On_Down_svgSize);
}

void WindowSizeRadioButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                 bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    // The icon is at most 89% of the height, and the text starts after it plus a gap of 8% of the
    // remaining width. A 100 x 40 button gives an icon of 35.6 and a gap of 5.152, so the text
    // starts at 40.752.
    const auto iconSize = juce::jmin (w, 0.89f * h);
    const auto gap = 0.08f * (w - iconSize);

    g.setFont (windowSizeFont (0.85f * h));
    g.setColour (text);
    g.drawText (button.getButtonText(), juce::Rectangle<float> (iconSize + gap, 0.0f, w - iconSize - gap, h),
                juce::Justification::centredLeft, true);

    const auto row = button.getToggleState() ? 1 : 0;
    // Pressed takes precedence over hovered, and hovered over normal.
    const auto column = shouldDrawButtonAsDown ? pressedColumn
                                               : (shouldDrawButtonAsHighlighted ? overColumn : normalColumn);

    // If the image failed to parse, only the text is drawn.
    if (auto* image = radioImages[(size_t) row][(size_t) column].get())
        image->drawWithin (g, { 0.0f, 0.0f, iconSize, 0.89f * h }, juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
WindowSizeComboBoxLAF::WindowSizeComboBoxLAF()
{
    // Every slot of boxImages is filled through createBoxImage, which returns null for an index it
    // does not know.
    for (int i = 0; i < (int) boxImages.size(); ++i)
        boxImages[(size_t) i] = createBoxImage (i);
}

// Each call builds a new drawable, so a caller such as the disabled overlay can take the outline
// of its own copy.
std::unique_ptr<juce::Drawable> WindowSizeComboBoxLAF::createBoxImage (int index)
{
    switch (index)
    {
        case normalImage: return svg (BinaryData::WindowSize_Box_Normal_svg, BinaryData::WindowSize_Box_Normal_svgSize);
        case overImage:   return svg (BinaryData::WindowSize_Box_Over_svg, BinaryData::WindowSize_Box_Over_svgSize);
        case downImage:   return svg (BinaryData::WindowSize_Box_Down_svg, BinaryData::WindowSize_Box_Down_svgSize);
        default:          return {};
    }
}

int WindowSizeComboBoxLAF::imageIndexFor (juce::ComboBox& box)
{
    // A disabled box always uses the normal image, which drawComboBox draws at half opacity.
    if (! box.isEnabled())
        return normalImage;

    // While the popup is open, the box keeps its pressed look.
    if (box.isPopupActive() || box.isMouseButtonDown())
        return downImage;

    return box.isMouseOver() ? overImage : normalImage;
}

void WindowSizeComboBoxLAF::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                          int, int, int, int, juce::ComboBox& box)
{
    if (auto* image = boxImages[(size_t) imageIndexFor (box)].get())
        image->drawWithin (g, juce::Rectangle<int> (width, height).toFloat(),
                           juce::RectanglePlacement::stretchToFit, box.isEnabled() ? 1.0f : 0.5f);
}

juce::Font WindowSizeComboBoxLAF::getComboBoxFont (juce::ComboBox& box)
{
    const auto h = (float) box.getHeight();
    // The font fills the box height less 10% top and bottom, times 0.9: a box 30 high gives 21.6.
    return windowSizeFont (juce::jmax (0.0f, h - 2.0f * 0.1f * h) * 0.9f);
}

juce::Label* WindowSizeComboBoxLAF::createComboBoxTextBox (juce::ComboBox&)
{
    // The ComboBox takes ownership of the returned label.
    return new WindowSizeLabel();
}

void WindowSizeComboBoxLAF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label covers 60% of the width from a 10% left margin, leaving the rest of the box image
    // uncovered.
    label.setBounds ((int) (0.1 * box.getWidth()), 0, juce::jmax (0, (int) (0.6 * box.getWidth())), box.getHeight());
}

juce::PopupMenu::Options WindowSizeComboBoxLAF::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label&)
{
    // Without an editor among the box's parents, the default menu options are used.
    auto* editor = box.findParentComponentOfClass<juce::AudioProcessorEditor>();

    if (editor == nullptr)
        return {};

    const auto area = box.getScreenBounds();

    // The menu opens upwards from the box's top right corner, in the editor.
    return juce::PopupMenu::Options()
        .withMinimumWidth (box.getWidth())
        .withTargetScreenArea ({ area.getRight(), area.getY(), 0, 0 })
        .withInitiallySelectedItem (box.getSelectedId())
        .withMaximumNumColumns (1)
        .withStandardItemHeight ((int) (0.8 * box.getHeight()))
        .withPreferredPopupDirection (juce::PopupMenu::Options::PopupDirection::upwards)
        .withParentComponent (editor);
}

void WindowSizeComboBoxLAF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    // The inset, corner radius and line width scale with the menu's size; jmax keeps the
    // rectangle's size from going negative.
    const auto inset = 0.005f * h;
    const juce::Rectangle<float> area (inset, inset, juce::jmax (0.0f, w - 2.0f * inset), juce::jmax (0.0f, h - 2.0f * inset));
    const auto corner = 0.07f * w;

    g.setColour (background);
    g.fillRoundedRectangle (area, corner);
    g.setColour (text);
    g.drawRoundedRectangle (area, corner, 0.015f * w);
}

void WindowSizeComboBoxLAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& itemArea,
                                               bool, bool, bool isHighlighted, bool isTicked, bool,
                                               const juce::String& itemText, const juce::String&,
                                               const juce::Drawable*, const juce::Colour*)
{
    const auto area = itemArea.toFloat();
    const auto w = area.getWidth();
    const auto h = area.getHeight();
    // Each item is drawn in an inner area inset 6% on the left and right and 10% top and bottom; a
    // highlighted item fills that area with rounded corners.
    const juce::Rectangle<float> inner (area.getX() + 0.06f * w, area.getY() + 0.1f * h,
                                        juce::jmax (0.0f, w - 0.12f * w), juce::jmax (0.0f, h - 0.2f * h));

    if (isHighlighted)
    {
        g.setColour (juce::Colour (0xff1f272b));
        g.fillRoundedRectangle (inner, 0.08f * h);
    }

    const auto pad = 0.1f * h;
    // The ticked item, the box's current selection, is drawn brighter than the others.
    g.setColour (isTicked ? brightText : dimText);
    g.setFont (windowSizeFont (inner.getHeight() * 0.9f));
    g.drawText (itemText,
                juce::Rectangle<float> (inner.getX() + pad, inner.getY() - 0.9f,
                                        juce::jmax (0.0f, inner.getWidth() - 2.0f * pad), inner.getHeight()),
                juce::Justification::centredLeft, true);
}

void WindowSizeComboBoxLAF::getIdealPopupMenuItemSizeWithOptions (const juce::String&, bool isSeparator,
                                                                  int standardMenuItemHeight, int& idealWidth,
                                                                  int& idealHeight, const juce::PopupMenu::Options& options)
{
    // The target area set in getOptionsForComboBoxPopupMenu has zero width, so the menu's minimum
    // width, the box's width, governs how wide the menu is.
    idealWidth = options.getTargetScreenArea().getWidth();

    if (isSeparator)
        idealHeight = standardMenuItemHeight < 1 ? 10 : standardMenuItemHeight / 2;
    else
        idealHeight = standardMenuItemHeight >= 1 ? standardMenuItemHeight
                                                  : juce::roundToInt (getPopupMenuFont().getHeight() * 1.3f);
}

void WindowSizeComboBoxLAF::preparePopupMenuWindow (juce::Component& window)
{
    // The window is non-opaque so that whatever lies behind shows past the rounded corners drawn
    // by drawPopupMenuBackground.
    window.setOpaque (false);
    // The menu is shifted up by 1% of its height, a little further above the box it opens from.
    window.setTransform (juce::AffineTransform::translation (0.0f, -0.01f * (float) window.getHeight()));
}

int WindowSizeComboBoxLAF::getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&)
{
    return getPopupMenuBorderSize();
}

void WindowSizeComboBoxLAF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While the label is being edited, its text editor shows the text, so nothing is drawn beneath
    // it.
    if (label.isBeingEdited())
        return;

    const auto font = windowSizeFont ((float) label.getHeight() * 0.6f);
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());

    g.setFont (font);
    g.setColour (text);
    // The number of lines allowed is how many font heights fit in the area, and at least one.
    g.drawFittedText (label.getText(), area, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
}

//==============================================================================
WindowSizeLabel::WindowSizeLabel()
{
    setInterceptsMouseClicks (true, true);

    setColour (juce::Label::textColourId, text);
    setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::highlightColourId, juce::Colour (0x26ffffff));
    setColour (juce::TextEditor::highlightedTextColourId, text);
    setColour (juce::TextEditor::textColourId, text);
    setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));

    onEditorShow = [this]
    {
        if (auto* textEditor = getCurrentTextEditor())
        {
            // Input is limited to four characters from digits and "%", so "400%" fits;
            // applySelectedSize clamps whatever is entered.
            textEditor->setInputRestrictions (4, "0123456789%");
            // The text editor is offset by fractions of the label's size, so the offset scales
            // with the panel.
            textEditor->setBounds (textEditor->getBounds().translated ((int) (-0.005 * getWidth()),
                                                               (int) (0.1 * getHeight())));
        }
    };
}

//==============================================================================
WindowSizeTooltips::WindowSizeTooltips (juce::Component* parent)
    : juce::TooltipWindow (parent, 700)
{
    // With itself as look-and-feel, the overrides below set the tip's bounds and drawing, and tips
    // appear after a 700 ms delay. The destructor clears this before the object is torn down.
    juce::TooltipWindow::setLookAndFeel (this);
}

WindowSizeTooltips::~WindowSizeTooltips()
{
    juce::TooltipWindow::setLookAndFeel (nullptr);
}

juce::String WindowSizeTooltips::getTipFor (juce::Component& component)
{
    // Tips are chosen by button name: any toggle button named "Dynamic" or "Fixed" inside the
    // editor gets one, and every other component gets none.
    if (auto* button = dynamic_cast<juce::ToggleButton*> (&component))
    {
        if (button->getName() == "Dynamic")
            return dynamicTip;

        if (button->getName() == "Fixed")
            return fixedTip;
    }

    return {};
}

juce::Rectangle<int> WindowSizeTooltips::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                           juce::Rectangle<int> parentArea)
{
    // Only the layout's size is used here, so the colour has no effect; the added 14 and 6 pad the
    // text inside the tip.
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    // The tip opens away from the nearer edges: to the left of the pointer when the pointer is
    // right of centre, and above it when it is below centre. It is then kept inside parentArea.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6;

    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void WindowSizeTooltips::drawTooltip (juce::Graphics& g, const juce::String& tipText, int width, int height)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (background);
    g.fillRect (bounds);
    g.setColour (juce::Colour (0x80d0d0d0));
    g.drawRect (bounds, 0.5f);

    // The text is laid out in an area one unit in from each edge, inside the half-unit border.
    layoutTooltipText (tipText, brightText)
        .draw (g, { 1.0f, 1.0f, (float) juce::jmax (0, width - 2), (float) juce::jmax (0, height - 2) });
}

//==============================================================================
ComboBoxDisabledOverlay::ComboBoxDisabledOverlay (juce::Path frameOutline)
    : outline (std::move (frameOutline))
{
    setInterceptsMouseClicks (true, true);
}

void ComboBoxDisabledOverlay::paint (juce::Graphics& g)
{
    const auto pathBounds = outline.getBounds();

    // Nothing is drawn for an empty outline or an overlay with no size, where no scaling transform
    // can be formed.
    if (pathBounds.isEmpty() || getWidth() <= 0 || getHeight() <= 0)
        return;

    auto shape = outline;
    // The outline is scaled to the overlay's bounds without keeping its proportions, like the box
    // image that drawComboBox stretches to fit.
    shape.applyTransform (outline.getTransformToScaleToFit (getLocalBounds().toFloat(), false));

    // Clipping to the shape darkens only the area inside the box's outline and leaves the area
    // around it untouched.
    g.reduceClipRegion (shape);
    g.fillAll (juce::Colour (0xa6000000));
}

} // namespace ZibAudio
