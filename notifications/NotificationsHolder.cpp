/*
 * Keeps one card per visible notification, rebuilt from scratch each time the manager reports a
 * new visible list, and stacks the cards top to bottom with gaps. Card height and gap are
 * fractions of the holder's width taken from the first card's art ratio. totalHeight adds up the
 * same sizes, so the panel can size the holder before the cards are laid out. The scrollbar look
 * here draws a rounded track and thumb inset from the bar's bounds.
 */
#include "notifications/NotificationsHolder.h"

#include "notifications/NotificationsComponent.h"

namespace ZibAudio::PluginNotifications
{

NotificationsHolder::NotificationsHolder (NotificationManager& m)
    : manager (m)
{
    // Registered for the holder's whole life; the destructor unregisters before deleting the
    // cards.
    manager.addListener (this);
}

NotificationsHolder::~NotificationsHolder()
{
    manager.removeListener (this);
    cards.clear (true);
}

void NotificationsHolder::visibleNotificationsChanged (juce::Array<Notification> visible)
{
    // Last first, as the cards unregister from the manager in their destructors.
    while (! cards.isEmpty())
        cards.removeLast();

    cards.clear (true);

    for (auto& notification : visible)
        addAndMakeVisible (cards.add (new NotificationElement (notification, &manager, &pictures)));

    // Only after every new card is built are the entries no card asked for dropped, and the budget
    // restarted.
    pictures.dropUnused();
    resized();

    // The panel recomputes the holder's size, which depends on the card count; this step is
    // skipped outside a panel.
    if (auto* panel = findParentComponentOfClass<NotificationsComponent>())
        panel->resized();
}

float NotificationsHolder::getCardRatio() const
{
    // 0 with no cards; the first card's ratio stands for every card.
    if (cards.isEmpty() || cards.getFirst() == nullptr)
        return 0.0f;

    return cards.getFirst()->getArtHeightRatio();
}

int NotificationsHolder::totalHeight (int cardCount, float ratio, float width)
{
    if (cardCount <= 0)
        return 0;

    // Example: ratio 0.25 and width 400 give cards 100 tall with gaps of 10; 3 cards give 10 + 3 ×
    // 110 = 340.
    const auto ch = ratio * width;
    const auto cg = 0.1f * ch;
    auto t = (int) cg;

    for (int i = 0; i < cardCount; ++i)
        t = (int) ((float) t + (ch + cg));

    return t;
}

void NotificationsHolder::resized()
{
    if (cards.isEmpty() || cards.getFirst() == nullptr)
        return;

    const auto W = getWidth();
    const auto r = getCardRatio();
    const auto ch = (int) (r * (float) W);
    const auto gap = (int) (r * (float) W * 0.1f);

    auto free = getLocalBounds();
    // Each removal is capped at the space left, so when the holder is too short, later cards get
    // zero height rather than a negative one.
    free.removeFromTop (juce::jmin (gap, free.getHeight()));

    for (auto* card : cards)
    {
        card->setBounds (free.removeFromTop (juce::jmin (ch, free.getHeight())).withX (0).withWidth (W));
        free.removeFromTop (juce::jmin (gap, free.getHeight()));
    }
}

ScrollbarLAF::Geometry ScrollbarLAF::geometry (int x, int y, int width, int height, bool vertical,
                                               int thumbStartPosition, int thumbSize)
{
    const auto thickness = vertical ? width : height;
    const auto length = vertical ? height : width;
    // Insets: 5% of the length at each end and 12.5% of the thickness at each side, with the whole
    // shape shifted by 20% of the thickness. Example: a vertical bar 16×200 gives a track at x +
    // 5, 12 wide and 180 tall, with 5.92 corners.
    const auto along = (int) (0.05f * (float) length);
    const auto across = (int) (0.125f * (float) thickness);
    const auto shift = (int) (0.2f * (float) thickness);

    Geometry g;
    g.corner = 0.37f * (float) thickness;

    if (vertical)
    {
        g.track = { x + across + shift, y + along, juce::jmax (0, width - 2 * across), juce::jmax (0, height - 2 * along) };
        // The thumb lines up with the track across the bar and is shortened at each end; jmax
        // keeps sizes non-negative for tiny bars.
        g.thumb = { x + across + shift, thumbStartPosition + along, juce::jmax (0, width - 2 * across),
                    juce::jmax (0, thumbSize - 2 * along) };
    }
    else
    {
        g.track = { x + along, y + across + shift, juce::jmax (0, width - 2 * along), juce::jmax (0, height - 2 * across) };
        g.thumb = { thumbStartPosition + along, y + across + shift, juce::jmax (0, thumbSize - 2 * along),
                    juce::jmax (0, height - 2 * across) };
    }

    return g;
}

void ScrollbarLAF::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                  bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                  bool isMouseOver, bool)
{
    const auto shape = geometry (x, y, width, height, isScrollbarVertical, thumbStartPosition, thumbSize);

    g.setColour (juce::Colour (0xff393939));
    g.fillRoundedRectangle (shape.track.toFloat(), shape.corner);

    // The thumb is painted over the track, lighter while the mouse is over the bar.
    g.setColour (juce::Colour (isMouseOver ? 0xff757575 : 0xff535353));
    g.fillRoundedRectangle (shape.thumb.toFloat(), shape.corner);
}

} // namespace ZibAudio::PluginNotifications
