/*
 * Builds a row of toggle buttons, one per item the speed combo box holds at construction, each
 * drawn by a side-specific look that lays the item's text as a caption over eight state arts. The
 * combo box selection drives the buttons. The constructor registers as its listener and syncs the
 * buttons once. A click runs selectIndex, which lights the clicked button and sets the list's id
 * asynchronously, and each later list change relights the button at the selected index. resized
 * centres the buttons in one row, each 0.3 of the selector's width.
 */
#include "product_ui/TapeSpeedSelector.h"

#include "editor/EditorFonts.h"
#include "widgets/CaptionText.h"

namespace DrellowUI
{

namespace
{
    // Disabled speed buttons all have art of their own, so this only matters if one is missing.
    constexpr float speedButtonReducedOpacity = 0.7f;
    // The caption font's height as a share of the button's height, so a 40 px tall button gets a
    // 22 px caption.
    constexpr float captionHeightRatio = 0.55f;
    // Each button is a third of the selector, less a tenth, however many there are: three
    // touch one another and leave 0.05 of the width free at each end.
    constexpr float buttonsPerRow = 3.0f;
    // For example, at 300 px wide each button is 300 / 3 * 0.9 = 90 px, and three of them take 270
    // px, leaving 15 px at each end.
    constexpr float buttonWidthShare = 0.9f;
}

//==============================================================================
std::array<const char*, 8> TapeSpeedSelector::ButtonLAF::artNames (TapeDeckElement::Side side) noexcept
{
    // Each side returns all eight names in the base's order; a value that is neither side falls
    // through to the empty return.
    switch (side)
    {
        case TapeDeckElement::left:
            return { "Speed_L_Off_Disabled_svg", "Speed_L_Off_Normal_svg", "Speed_L_Off_Hover_svg", "Speed_L_Off_Click_svg",
                     "Speed_L_On_Disabled_svg",  "Speed_L_On_Normal_svg",  "Speed_L_On_Hover_svg",  "Speed_L_On_Click_svg" };
        case TapeDeckElement::right:
            return { "Speed_R_Off_Disabled_svg", "Speed_R_Off_Normal_svg", "Speed_R_Off_Hover_svg", "Speed_R_Off_Click_svg",
                     "Speed_R_On_Disabled_svg",  "Speed_R_On_Normal_svg",  "Speed_R_On_Hover_svg",  "Speed_R_On_Click_svg" };
    }

    // A value-initialised array, so all eight names are null pointers.
    return {};
}

// The base starts with eight null drawables, and the loop then fills them in place.
TapeSpeedSelector::ButtonLAF::ButtonLAF (const TapeDeckElement::Side& side, const ArtSource& art)
    : DrawableButtonLAF (nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
{
    const auto names = artNames (side);

    // i / 4 picks the off (0) or on (1) group and i % 4 the state within it, so name 6,
    // "On_Hover", lands in [1][2].
    for (size_t i = 0; i < names.size(); ++i)
        stateDrawables[i / 4][i % 4] = art.drawable (names[i]);

    reducedOpacity = speedButtonReducedOpacity;
}

TapeSpeedSelector::ButtonLAF::~ButtonLAF() = default;

juce::Colour TapeSpeedSelector::ButtonLAF::captionColour (bool on, bool enabled) noexcept
{
    // The toggle state picks between the two caption colours.
    const auto rgb = on ? juce::Colour (0xffc0b6c4) : juce::Colour (0xff1c1230);
    // A disabled caption keeps its colour at half alpha (0x80).
    return rgb.withAlpha ((juce::uint8) (enabled ? 0xff : 0x80));
}

// Both coordinates are fractions of the button's width and are multiplied by it in
// drawButtonContent. For example, an off, idle caption on a 90 px wide button is drawn 0.05 * 90 =
// 4.5 px higher.
juce::Point<float> TapeSpeedSelector::ButtonLAF::captionOffset (bool on, bool over, bool down) noexcept
{
    if (on)
    {
        if (down) return { -0.01f, -0.01f };
        if (over) return { 0.005f, -0.01f };
        return { 0.0f, 0.0f };
    }

    if (down) return { -0.01f, -0.02f };
    if (over) return { -0.007f, -0.045f };
    return { 0.0f, -0.05f };
}

void TapeSpeedSelector::ButtonLAF::drawButtonContent (juce::Graphics& g, juce::Button& button, bool over, bool down,
                                                      juce::Rectangle<float> bounds)
{
    auto font = getCaptionFont();
    // The caption scales with the button's height, not its width.
    font.setHeight (captionHeightRatio * bounds.getHeight());
    g.setFont (font);

    const auto on = button.getToggleState();

    const auto w = bounds.getWidth();
    // The text rectangle keeps the button's size and only moves by the offset, so centred text
    // shifts with the pressed or hovered state.
    const auto offset = captionOffset (on, over, down);

    // With the caption font's tight spacing a cut caption's last glyph can reach a pixel past
    // the space its advance leaves; the caption never draws outside the button.
    const juce::Graphics::ScopedSaveState clipScope (g);
    g.reduceClipRegion (bounds.getSmallestIntegerContainer());
    drawCaptionText (g, button.getName(),
                     juce::Rectangle<float> (bounds.getX() + offset.x * w, bounds.getY() + offset.y * w, w, bounds.getHeight()),
                     juce::Justification::centred, captionColour (on, button.isEnabled()));
}

//==============================================================================
TapeSpeedSelector::TapeSpeedSelector (const TapeDeckElement::Side& side, juce::ComboBox& list, const ArtSource& art)
    : speedList (list),
      buttonLook (side, art)
{
    // The listener is registered before any button exists; the first sync is the explicit call at
    // the end of the constructor.
    speedList.addListener (this);

    // Buttons are made only here, so the list must already hold its items when the selector is
    // built.
    for (int i = 0; i < speedList.getNumItems(); ++i)
    {
        auto* button = speedButtons.add (new ZibAudio::ThreadSafeButton (speedList.getItemText (i)));
        addAndMakeVisible (button);
        button->setLookAndFeel (&buttonLook);
        // The lambda captures the item index, not its id; selectIndex turns the index into an id.
        button->onClick = [this, i] { selectIndex (i); };
    }

    // Called directly so the buttons show the list's current selection before any change arrives.
    comboBoxChanged (&speedList);
}

TapeSpeedSelector::~TapeSpeedSelector()
{
    speedList.removeListener (this);

    // No button may keep the look once it is gone; the look goes before the buttons.
    for (auto* button : speedButtons)
        button->setLookAndFeel (nullptr);
}

// Nothing is drawn under the buttons; the selector shows only its children.
void TapeSpeedSelector::paint (juce::Graphics&) {}

void TapeSpeedSelector::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.flexWrap = juce::FlexBox::Wrap::noWrap;
    row.alignContent = juce::FlexBox::AlignContent::center;
    row.alignItems = juce::FlexBox::AlignItems::center;
    row.justifyContent = juce::FlexBox::JustifyContent::center;

    for (auto* button : speedButtons)
        row.items.add (juce::FlexItem (*button).withWidth (w / buttonsPerRow * buttonWidthShare).withHeight (h)
                                               .withFlex (0.0f, 1.0f, 0.0f));

    row.performLayout (juce::Rectangle<float> (0.0f, 0.0f, w, h));
}

void TapeSpeedSelector::comboBoxChanged (juce::ComboBox* list)
{
    // A listener call without a list leaves the buttons as they are.
    if (list == nullptr)
        return;

    const auto index = list->getSelectedItemIndex();

    // getSelectedItemIndex gives -1 when nothing is selected, which also leaves the buttons
    // untouched.
    if (index < 0)
        return;

    for (int j = 0; j < speedButtons.size(); ++j)
        speedButtons.getUnchecked (j)->setToggleState (j == index, juce::dontSendNotification);
}

void TapeSpeedSelector::selectIndex (int index)
{
    // The clicked button may have toggled itself off if it was already on, so every button is
    // forced again here to light only the clicked one.
    for (int j = 0; j < speedButtons.size(); ++j)
        speedButtons.getUnchecked (j)->setToggleState (j == index, juce::dontSendNotification);

    // The asynchronous notification makes comboBoxChanged run later on the message thread; it then
    // relights the same index.
    speedList.setSelectedId (speedList.getItemId (index), juce::sendNotificationAsync);
}

} // namespace DrellowUI
