/*
 * Builds and draws one notification card. The constructor takes the picture from the list's cache
 * or decodes it, creates the card art and registers with the manager, whose immediate callback
 * sets the unread dot. resized derives every area from the card's width and height, and paint
 * draws each part only where its area is non-empty. A left press opens the link and then marks the
 * notification read from copies, since the card may be deleted during that call.
 */
#include "notifications/NotificationElement.h"

#include "notifications/NotificationFonts.h"

namespace ZibAudio::PluginNotifications
{

namespace
{
    constexpr juce::uint32 titleColour = 0xfffefefe;
    constexpr juce::uint32 bodyColour = 0xffa5a5a5;
    constexpr juce::uint32 bodyHoverColour = 0xffd9d9d9;
    constexpr juce::uint32 dateColour = 0xff9e9999;

    // Areas are empty until the first resized, so paint skips them then.
    bool hasArea (juce::Rectangle<float> r) { return r.getWidth() > 0.0f && r.getHeight() > 0.0f; }

    // Reads leading blanks, a sign and the digits that follow; anything else ends the number.
    juce::int64 parseMilliseconds (const juce::String& text)
    {
        // Example: "  -12a3" gives -12; the digit loop stops at the first non-digit.
        auto p = text.getCharPointer();

        while (p.isWhitespace())
            ++p;

        bool negative = false;

        if (*p == '-' || *p == '+')
        {
            negative = *p == '-';
            ++p;
        }

        juce::int64 value = 0;

        for (; p.isDigit(); ++p)
        {
            const auto digit = (juce::int64) (*p - '0');

            // Tests value * 10 + digit <= max without computing it, so the multiplication cannot
            // overflow.
            if (value > (std::numeric_limits<juce::int64>::max() - digit) / 10)
                break; // a number this long is no date; keep what was read

            value = value * 10 + digit;
        }

        // value never exceeds the int64 maximum, so negating it cannot overflow.
        return negative ? -value : value;
    }
}

NotificationElement::NotificationElement (const Notification& n, NotificationManager* m,
                                          NotificationPictureCache* pictures)
    : notification (n),
      manager (m),
      dismissButton (n, m)
{
    const auto base64 = notification.properties["imageBase64"];

    // Without an imageBase64 property the image stays invalid and paint falls back to
    // defaultImage.
    if (base64.isNotEmpty())
        image = pictures != nullptr ? pictures->get (base64) : NotificationPicture::decode (base64);

    defaultImage = getDefaultNotificationPicture();
    cardArt = artLibrary->create (NotificationArt::card);
    cardArtHover = artLibrary->create (NotificationArt::cardHover);

    addAndMakeVisible (dismissButton);

    // addListener calls visibleNotificationsChanged at once, which sets the dot; with a null
    // manager that never happens and no dot shows.
    if (manager != nullptr)
        manager->addListener (this);
}

NotificationElement::~NotificationElement()
{
    // Unregisters so the manager never calls back into a deleted card.
    if (manager != nullptr)
        manager->removeListener (this);
}

float NotificationElement::getArtHeightRatio() const
{
    const auto aspect = aspectOf (cardArt.get(), 0.0f);
    // Example: card art 400 wide and 100 tall gives aspect 4.0 and a ratio of 0.25.
    return aspect > 0.0f ? 1.0f / aspect : 0.23f;
}

juce::String NotificationElement::formatDate (const juce::String& publicationTime)
{
    // The true and false arguments ask for the date without the time of day.
    return juce::Time (parseMilliseconds (publicationTime)).toString (true, false);
}

juce::String NotificationElement::textToFit (const juce::String& text)
{
    // A 1500-character body keeps its first 1000 characters; shorter text is returned unchanged.
    return text.length() > maxFittedCharacters ? text.substring (0, maxFittedCharacters) : text;
}

void NotificationElement::visibleNotificationsChanged (juce::Array<Notification>)
{
    const auto entry = manager->filter.find (notification);

    // The dot shows unless an entry with an id is found and marked read.
    if (entry.id.isNotEmpty() && entry.read)
        unreadDot.reset();
    else
        unreadDot = artLibrary->create (NotificationArt::unreadDot);

    resized();
    repaint();
}

void NotificationElement::resized()
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    cardArea = { 0.0f, 0.0f, W, H };

    // Worked for W = 400, H = 100: s = 31, image 31×31 at (20.5, 13.5), title at x 69.5 and 248
    // wide, body from y 49.15 and 46.2 high.
    const auto s = 0.31f * H;
    imageArea = { 0.09f * W - s / 2.0f, 0.29f * H - s / 2.0f, s, s };
    titleArea = { imageArea.getX() + s + 0.045f * W, imageArea.getY(), 0.62f * W, s };
    bodyArea = { titleArea.getX(), titleArea.getY() + s + 0.15f * s,
                 0.62f * W, H - 2.0f * (0.15f * s) - (titleArea.getY() + s) };

    const auto r = dismissButton.getArtAspect();
    // The button is 27% of the card's height, its width follows the art's aspect, and it is
    // centred at (0.9 W, 0.8 H). With H = 100 and aspect 1.65: 44×27 at (338, 67).
    const auto bh = (int) (0.27f * H);
    const auto bw = (int) (r * (0.27f * H));
    dismissButton.setBounds ((int) (0.9f * W) - bw / 2, (int) (0.8f * H) - bh / 2, bw, bh);

    // Spans the card with 2.5% side margins, from 8.5% to 35.5% of the height; topRight
    // justification puts the date in the top right corner.
    dateArea = { cardArea.getX() + 0.5f * W - 0.475f * W, 0.22f * H - 0.135f * H, 0.95f * W, 0.27f * H };

    const auto dot = 0.075f * H;
    // The dot is a square 7.5% of the card's height, centred near the top-left corner.
    dotArea = { 0.025f * W - dot / 2.0f, 0.1f * H - dot / 2.0f, dot, dot };
}

void NotificationElement::paint (juce::Graphics& g)
{
    const auto over = isMouseOver (false);

    // Both card drawables are needed; if either is missing, no background is drawn in either
    // state.
    if (cardArt != nullptr && cardArtHover != nullptr && hasArea (cardArea))
        (over ? cardArtHover : cardArt)->drawWithin (g, cardArea, juce::RectanglePlacement::stretchToFit, 1.0f);

    if (hasArea (imageArea))
    {
        const auto& picture = image.isValid() ? image : defaultImage;

        // drawImage is skipped when nothing of the card is inside the clip.
        if (picture.isValid() && ! g.getClipBounds().isEmpty())
            g.drawImage (picture, imageArea, juce::RectanglePlacement::stretchToFit);
    }

    if (hasArea (titleArea))
    {
        g.setColour (juce::Colour (titleColour));
        // Body text is also sized from the title's height; at s = 31 the title is 14.88 high and
        // the body 12.4.
        g.setFont (getNotificationFont().withHeight (0.48f * titleArea.getHeight()));
        // At most two title lines; a minimum horizontal scale of 1.0 keeps the glyphs from being
        // squeezed to fit.
        g.drawFittedText (textToFit (notification.properties["title"]), titleArea.toNearestInt(),
                          juce::Justification::topLeft, 2, 1.0f);
    }

    if (hasArea (bodyArea))
    {
        g.setColour (juce::Colour (over ? bodyHoverColour : bodyColour));
        g.setFont (getNotificationBodyFont().withHeight (0.4f * titleArea.getHeight()));
        g.drawFittedText (textToFit (notification.properties["body"]), bodyArea.toNearestInt(),
                          juce::Justification::topLeft, 3, 1.0f);
    }

    if (hasArea (dateArea))
    {
        g.setColour (juce::Colour (dateColour));
        g.setFont (getNotificationBodyFont().withHeight (0.4f * dateArea.getHeight()));
        g.drawFittedText (formatDate (notification.properties["publicationTime"]), dateArea.toNearestInt(),
                          juce::Justification::topRight, 1, 1.0f);
    }

    if (unreadDot != nullptr && hasArea (dotArea))
        unreadDot->drawWithin (g, dotArea, juce::RectanglePlacement::centred, 1.0f);
}

void NotificationElement::mouseEnter (const juce::MouseEvent&)
{
    // Hovering swaps the card art and the body colour, so the whole card is repainted.
    repaint();
}

void NotificationElement::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void NotificationElement::mouseDown (const juce::MouseEvent& e)
{
    // Right and middle presses do nothing.
    if (! e.mods.isLeftButtonDown())
        return;

    // Everything needed is copied first: marking the notification read rebuilds the list,
    // which deletes this card before the call returns.
    const auto link = notification.properties["url"].trim();
    auto* const target = manager;
    const auto record = notification;

    // The link is opened first, while the card still exists; if it is not safe or no opener is
    // set, the press only marks the notification read.
    if (LinkOpener::isSafeLink (link))
        if (auto& open = LinkOpener::current())
            open (link);

    // From here on only the copies are used: `this` may already be deleted once this call returns.
    markNotificationRead (target, record);
}

} // namespace ZibAudio::PluginNotifications
