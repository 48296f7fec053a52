#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace ZibAudio
{

// The window-size selector's font: Roboto Regular, made once on first use, with an extra
// kerning factor of 0.05. Callers take a copy with the height they need.
const juce::Font& getWindowSizeFont();

// Text of a tooltip laid out centred in the window-size font (11.5 high), at most 300 wide.
juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

// Round radio-style look of the selector's "Dynamic" and "Fixed" buttons.
class WindowSizeRadioButtonLAF : public juce::LookAndFeel_V4
{
public:
    enum Column { normalColumn = 0, overColumn = 1, pressedColumn = 2 };

    WindowSizeRadioButtonLAF();

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // [toggle state: off, on][normal, mouse over, pressed]
    std::array<std::array<std::unique_ptr<juce::Drawable>, 3>, 2> radioImages;
};

// Look of the percentage box, its popup menu and its text box.
class WindowSizeComboBoxLAF : public juce::LookAndFeel_V4
{
public:
    enum ImageIndex { normalImage = 0, overImage = 1, downImage = 2 };

    WindowSizeComboBoxLAF();

    // A new box image: 0 normal and disabled, 1 mouse over, 2 pressed or list open.
    static std::unique_ptr<juce::Drawable> createBoxImage (int index);

    // Which box image a box shows in its current state.
    static int imageIndexFor (juce::ComboBox&);

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator,
                                               int standardMenuItemHeight, int& idealWidth, int& idealHeight,
                                               const juce::PopupMenu::Options&) override;
    void preparePopupMenuWindow (juce::Component&) override;
    int getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    std::array<std::unique_ptr<juce::Drawable>, 3> boxImages;
};

// The percentage box's text: digits and "%" only, at most four characters when typed.
class WindowSizeLabel : public juce::Label
{
public:
    WindowSizeLabel();
};

// Tooltips that explain the two size modes; it is its own look-and-feel.
class WindowSizeTooltips : public juce::TooltipWindow,
                           public juce::LookAndFeel_V4
{
public:
    explicit WindowSizeTooltips (juce::Component* parent);
    ~WindowSizeTooltips() override;

    juce::String getTipFor (juce::Component&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    static constexpr const char* dynamicTip = "Opens at last set size. Adjustable, and remembers for next use.";
    static constexpr const char* fixedTip = "Opens at fixed size. Adjustable, but reverts on reopen.";
};

// Laid over the percentage box in "Dynamic" mode: darkens the box's frame and takes the clicks
// meant for it.
class ComboBoxDisabledOverlay : public juce::Component
{
public:
    explicit ComboBoxDisabledOverlay (juce::Path frameOutline);

    void paint (juce::Graphics&) override;

    juce::Path outline;
};

} // namespace ZibAudio
