/*
 * Paints toggle buttons from a two-by-four table of drawables, one row per toggle state and one
 * column per visual state. drawToggleButton turns the enabled, over and down flags into a column
 * with visualStateFor, draws that entry scaled into the bounds, and then calls the
 * drawButtonContent hook. When the entry is empty, an enabled button gets a labelled outline and a
 * disabled one gets its normal art faded.
 */
#include "widgets/DrawableButtonLAF.h"

DrawableButtonLAF::DrawableButtonLAF (std::unique_ptr<juce::Drawable> offDisabled,
                                      std::unique_ptr<juce::Drawable> offNormal,
                                      std::unique_ptr<juce::Drawable> offOver,
                                      std::unique_ptr<juce::Drawable> offDown,
                                      std::unique_ptr<juce::Drawable> onDisabled,
                                      std::unique_ptr<juce::Drawable> onNormal,
                                      std::unique_ptr<juce::Drawable> onOver,
                                      std::unique_ptr<juce::Drawable> onDown)
{
    // Row 0 holds the off art and row 1 the on art; the enum values 0 to 3 serve directly as
    // column indices.
    stateDrawables[0][disabledState] = std::move (offDisabled);
    stateDrawables[0][normalState]   = std::move (offNormal);
    stateDrawables[0][overState]     = std::move (offOver);
    stateDrawables[0][downState]     = std::move (offDown);
    stateDrawables[1][disabledState] = std::move (onDisabled);
    stateDrawables[1][normalState]   = std::move (onNormal);
    stateDrawables[1][overState]     = std::move (onOver);
    stateDrawables[1][downState]     = std::move (onDown);
}

DrawableButtonLAF::~DrawableButtonLAF() = default;

int DrawableButtonLAF::visualStateFor (bool enabled, bool over, bool down) noexcept
{
    // Disabled outranks every other flag, and down outranks over: (false, true, true) gives 0,
    // (true, true, true) gives 3, (true, true, false) gives 2.
    if (! enabled)
        return disabledState;

    if (down)
        return downState;

    return over ? overState : normalState;
}

void DrawableButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto enabled = button.isEnabled();
    // The toggle state becomes 0 or 1 so that it can index the row.
    const auto toggle = button.getToggleState() ? 1 : 0;
    const auto bounds = button.getLocalBounds().toFloat();
    const auto state = visualStateFor (enabled, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    if (auto* drawable = stateDrawables[(size_t) toggle][(size_t) state].get())
    {
        drawable->drawWithin (g, bounds, placement, 1.0f);
        drawButtonContent (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, bounds);
        return;
    }

    // The outline is opaque for on and half-transparent for off, so the toggle state stays visible
    // without art. The content hook is not called here.
    if (enabled)
    {
        // No art for this state: an outline with the button's name shows what is missing.
        g.setColour (juce::Colours::white.withAlpha (toggle == 1 ? 1.0f : 0.5f));
        g.drawRect (bounds, 1.0f);
        g.setFont ((float) button.getHeight() * 0.13f);
        g.drawText (button.getName(), bounds, juce::Justification::centred, true);
        return;
    }

    // Disabled without disabled art: the normal art of the same toggle state, faded.
    if (auto* normal = stateDrawables[(size_t) toggle][normalState].get())
        normal->drawWithin (g, bounds, placement, disabledOpacity);

    // Reached even when the normal art is empty too, so subclass content still appears on a
    // disabled button.
    drawButtonContent (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, bounds);
}

// Does nothing by default; subclasses override it to draw over the art.
void DrawableButtonLAF::drawButtonContent (juce::Graphics&, juce::Button&, bool, bool, juce::Rectangle<float>) {}
