#include "product_ui/TapeSpeedLightWay.h"

namespace DrellowUI
{

namespace
{
    constexpr float disabledOpacity = 0.5f;
}

const std::array<const char*, TapeSpeedLightWay::numStripArts>& TapeSpeedLightWay::artNames() noexcept
{
    static const std::array<const char*, numStripArts> names {
        "Dot_Lines_Off_svg", "Dot_Lines_Slow_svg", "Dot_Lines_Normal_svg", "Dot_Lines_Fast_svg"
    };
    return names;
}

TapeSpeedLightWay::TapeSpeedLightWay (juce::ComboBox& list, juce::Button& button, const ArtSource& art)
    : speedList (list), reverseButton (button)
{
    setInterceptsMouseClicks (false, false);
    speedList.addListener (this);
    reverseButton.addListener (this);

    for (size_t i = 0; i < stripArt.size(); ++i)
        stripArt[i] = art.drawable (artNames()[i]);
}

TapeSpeedLightWay::~TapeSpeedLightWay()
{
    speedList.removeListener (this);
    reverseButton.removeListener (this);

    for (auto i = stripArt.size(); i-- > 0;)
        stripArt[i].reset();
}

int TapeSpeedLightWay::stripIndex() const
{
    const auto index = reverseButton.getToggleState() ? speedList.getSelectedId() : 0;
    return juce::isPositiveAndBelow (index, numStripArts) ? index : -1;
}

void TapeSpeedLightWay::paint (juce::Graphics& g)
{
    const auto index = stripIndex();

    // An id without art (never made by the speed lists) shows nothing rather than reading
    // past the table.
    if (index < 0)
        return;

    if (auto* art = stripArt[(size_t) index].get())
        art->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred,
                         isEnabled() ? 1.0f : disabledOpacity);
}

void TapeSpeedLightWay::enablementChanged()
{
    // Also called when a parent is switched on or off; a kept drawing would keep the old opacity.
    repaint();
}

void TapeSpeedLightWay::comboBoxChanged (juce::ComboBox*) { repaint(); }

void TapeSpeedLightWay::buttonClicked (juce::Button*) { repaint(); }

} // namespace DrellowUI
