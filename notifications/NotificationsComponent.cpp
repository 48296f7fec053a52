/*
 * Lays out and paints the notification panel: caps and a fill form the background, two dividers
 * bracket the scrolling card list, the buttons sit in the strip below the lower divider, and the
 * title and counter sit at the top. The constructor puts the holder in the viewport and starts the
 * panel transparent and deaf to clicks, which the client changes as it opens the panel. resized
 * derives every position from the panel's width and height, and the holder calls it again whenever
 * its cards change, since the list's height decides the holder's width.
 */
#include "notifications/NotificationsComponent.h"

#include "notifications/NotificationFonts.h"

namespace ZibAudio::PluginNotifications
{

namespace
{
    constexpr juce::uint32 panelColour = 0xff161617;
    constexpr juce::uint32 panelTitleColour = 0xfffefefe;

    bool panelHasArea (juce::Rectangle<float> r) { return r.getWidth() > 0.0f && r.getHeight() > 0.0f; }
}

NotificationsComponent::NotificationsComponent (NotificationManager& manager,
                                                const juce::WeakReference<PluginLogo>& pluginLogo)
    : holder (manager),
      manualButton (pluginLogo),
      clearAllButton (manager),
      upToDateView (manager),
      counter (manager)
{
    leftCap = artLibrary->create (NotificationArt::leftCap);
    rightCap = artLibrary->create (NotificationArt::rightCap);
    divider = artLibrary->create (NotificationArt::divider);

    addAndMakeVisible (viewport);
    holder.setVisible (true);
    // false: the holder is a member of this panel, so the viewport must not delete it.
    viewport.setViewedComponent (&holder, false);
    viewport.setLookAndFeel (&scrollbarLook);
    // Vertical scrollbar only; the horizontal one is never shown.
    viewport.setScrollBarsShown (true, false, false, false);

    addAndMakeVisible (manualButton);
    addAndMakeVisible (closeButton);
    addAndMakeVisible (clearAllButton);
    addAndMakeVisible (counter);
    addChildComponent (upToDateView);

    setAlpha (0.0f);
    setInterceptsMouseClicks (false, false);
}

NotificationsComponent::~NotificationsComponent()
{
    // The look-and-feel is a member destroyed with the panel, so it is detached from the viewport
    // first.
    viewport.setLookAndFeel (nullptr);
}

void NotificationsComponent::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    panelArea = { 0.0f, 0.0f, W, H };

    if (leftCap != nullptr)
    {
        // The caps keep their art's aspect at full height, and the fill runs 2 px under each cap.
        // Example: aspect 0.1 and H 400 give caps 40 wide and a fill from x 38 spanning W − 76.
        const auto c = aspectOf (leftCap.get(), 0.0f) * H;
        leftCapArea = { 0.0f, 0.0f, c, H };
        rightCapArea = { W - c, 0.0f, c, H };
        fillArea = { c - 2.0f, 0.0f, W - 2.0f * c + 4.0f, H };
    }

    if (divider != nullptr)
    {
        const auto aspect = aspectOf (divider.get(), 0.0f);
        // The divider spans the full width at its art's aspect (zero height without one), centred
        // at 85.5% of the height.
        const auto d = aspect > 0.0f ? W / aspect : 0.0f;
        lowerDividerArea = { 0.0f, 0.855f * H - d / 2.0f, W, d };
    }

    const auto vw = (int) (0.96f * W);
    const auto vh = (int) (0.73f * H);
    // The narrow width is used when the cards overflow the viewport: 7% of the viewport's height
    // comes off the width. Example: W 500, H 400 give a 480×292 viewport and a narrow width of
    // 459.
    const auto narrow = 0.96f * W - 0.07f * (0.73f * H);

    const auto cards = holder.getNumCards();
    const auto ratio = holder.getCardRatio();
    const auto total1 = NotificationsHolder::totalHeight (cards, ratio, (float) vw);
    const auto total2 = NotificationsHolder::totalHeight (cards, ratio, (float) (int) narrow);

    // The height at full width decides; when narrowed, the holder's height is recomputed for the
    // narrow width.
    if ((float) total1 > 0.73f * H)
        holder.setSize ((int) narrow, total2);
    else
        holder.setSize (vw, total1);

    // Centred horizontally, raised by 1% of H; the up-to-date view takes the same bounds, so it
    // covers exactly the list.
    viewport.setBounds ((int) (0.5f * W) - vw / 2, (int) (0.5f * H - 0.01f * H) - vh / 2, vw, vh);
    upToDateView.setBounds (viewport.getBounds());

    const auto d = lowerDividerArea.getHeight();
    // The upper divider ends half its own height above the viewport's top.
    upperDividerArea = { 0.0f, (float) viewport.getY() - d - d / 2.0f, lowerDividerArea.getWidth(), d };

    const auto below = H - (lowerDividerArea.getY() + lowerDividerArea.getHeight());
    // below is the space under the lower divider, capped at H for the strip; the bottom buttons
    // are half as tall as that space and centred in the strip.
    const auto strip = juce::jmin (H, below);
    const auto top = H - strip;
    const auto bh = 0.5f * below;

    {
        // 1.65 is the aspect used when the button has no art.
        const auto m = manualButton.getArtAspect (1.65f);
        const auto w = (int) (m * bh);
        const auto h = (int) bh;
        manualButton.setBounds ((int) (W - 0.168f * H) - w / 2, (int) (top + strip * 0.5f) - h / 2, w, h);
    }

    {
        const auto s = (int) (0.83f * bh);
        // A square close button centred near the top-right corner.
        closeButton.setBounds ((int) (W - 0.05f * H) - s / 2, (int) (0.056f * H) - s / 2, s, s);
    }

    {
        const auto hb = 1.03f * bh;
        const auto a = clearAllButton.getArtAspect (1.65f);
        const auto w = (int) (a * hb);
        const auto h = (int) hb;
        const auto x = (int) (0.14f * H) - w / 2;
        // Centred vertically on the manual button, so the manual button must be placed first.
        const auto y = (manualButton.getY() + manualButton.getHeight() / 2) - h / 2;
        clearAllButton.setBounds (x, y, w, h);
    }

    // Sized and placed only in fractions of H, so the title scales with the panel's height.
    titleArea = { 0.165f * H - 0.13f * H, 0.06f * H - 0.023f * H, 0.26f * H, 0.046f * H };

    {
        const auto kh = 1.5f * titleArea.getHeight();
        const auto k = counter.getFrameAspect();
        const auto w = (int) (k * kh);
        const auto h = (int) kh;
        // x works out to the title's right edge: the centre minus half the width.
        const auto x = (int) (titleArea.getRight() + k * kh * 0.5f) - w / 2;
        const auto y = (int) (titleArea.getCentreY() + 0.07f * titleArea.getHeight()) - h / 2;
        counter.setBounds (x, y, w, h);
    }
}

void NotificationsComponent::paint (juce::Graphics& g)
{
    // The background is drawn only when both caps have art and a width from resized; the fill
    // comes first so the caps cover its ends.
    if (leftCap != nullptr && rightCap != nullptr && leftCapArea.getWidth() > 0.0f && rightCapArea.getWidth() > 0.0f)
    {
        g.setColour (juce::Colour (panelColour));
        g.fillRect (fillArea);
        leftCap->drawWithin (g, leftCapArea, juce::RectanglePlacement::stretchToFit, 1.0f);
        rightCap->drawWithin (g, rightCapArea, juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    if (divider != nullptr)
    {
        // Dividers with no size (before resized, or with no aspect) are skipped.
        if (panelHasArea (lowerDividerArea))
            divider->drawWithin (g, lowerDividerArea, juce::RectanglePlacement::stretchToFit, 1.0f);

        if (panelHasArea (upperDividerArea))
            divider->drawWithin (g, upperDividerArea, juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    if (titleArea.getHeight() > 0.0f)
    {
        g.setColour (juce::Colour (panelTitleColour));
        g.setFont (getNotificationFont().withHeight (titleArea.getHeight()));
        // The title's font height is the title area's height; before resized the area is empty and
        // no title is drawn.
        g.drawText ("Notifications", titleArea, juce::Justification::centredLeft, true);
    }
}

} // namespace ZibAudio::PluginNotifications
