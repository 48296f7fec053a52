// The notification views as pictures: the bubble with its count, cards unread and read, with
// their picture and with the default one, a card under the mouse, the panel with cards and the
// empty panel, and every state of the panel's and the cards' buttons. Rendered on small sheets at
// 1x and 2x with fixed input (embedded fonts, the bubble's own clock, dates in UTC) and compared
// pixel by pixel with the reference pictures in tests/notifications/references: a wrong colour,
// art, text or layout changes far more pixels than the tolerance lets through.
//
// A failing comparison writes the rendered picture and a difference picture to
// <build>/tests/notification-pictures. After an intended change of the views,
// tools/screenshot/update-notification-references.sh renders the references again; look at every
// changed picture before committing it.
#include "notifications/NotificationBubble.h"
#include "notifications/NotificationsComponent.h"
#include "widgets/PluginLogo.h"

#include "NotificationViewsTestSupport.h"
#include "support/ReferencePictures.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

using namespace ViewsTest;
namespace References = TestSupport::ReferencePictures;

namespace
{
    const juce::File referenceFolder { DRELLOW_SOURCE_DIR "/tests/notifications/references" };
    const juce::File outputFolder { DRELLOW_BINARY_DIR "/tests/notification-pictures" };

    // Views on the editor's dark background at fixed places.
    struct Sheet : juce::Component
    {
        Sheet (int w, int h) { setSize (w, h); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1a1a1a)); }

        void place (juce::Component& view, juce::Rectangle<int> bounds)
        {
            addAndMakeVisible (view);
            view.setBounds (bounds);
        }
    };

    // The cards write their dates in the local time zone: UTC while the pictures are made.
    struct UtcDates
    {
        UtcDates()  { ::setenv ("TZ", "UTC", 1); ::tzset(); }
        ~UtcDates()
        {
            if (previous.isNotEmpty())
                ::setenv ("TZ", previous.toRawUTF8(), 1);
            else
                ::unsetenv ("TZ");
            ::tzset();
        }

        const juce::String previous = juce::SystemStats::getEnvironmentVariable ("TZ", {});
    };

    void addBothScales (std::vector<References::Picture>& pictures, const juce::String& name, juce::Component& sheet)
    {
        pictures.push_back ({ name, render (sheet, 1.0f) });
        pictures.push_back ({ name + "@2x", render (sheet, 2.0f) });
    }

    // Three notifications (n1 and n3 unread with their pictures, n2 read without a picture), or none.
    struct Notifications
    {
        explicit Notifications (bool any = true)
        {
            if (any)
            {
                folder.cache ({ makeNotification (sampleSpec (1)), makeNotification (sampleSpec (2, false)),
                                makeNotification (sampleSpec (3)) });
                folder.flags ({ filterEntry ("n2", true, true, false) });
            }

            manager = std::make_unique<NotificationManager> (folder.config);
        }

        NotificationFolder folder;
        std::unique_ptr<NotificationManager> manager;
    };

    // The bubble at the end of its fade-in, counting the two unread notifications.
    void renderBubble (std::vector<References::Picture>& pictures)
    {
        Notifications n;
        double nowMs = 1000.0;
        NotificationBubble bubble (*n.manager, ViewClock { [&] { return nowMs; } });
        nowMs += NotificationBubble::fadeInMs;
        bubble.getFader().update();
        ASSERT_EQ (bubble.getAlpha(), 1.0f);
        ASSERT_EQ (bubble.getUnreadCount(), 2);

        Sheet sheet (64, 56);
        sheet.place (bubble, { 8, 8, 48, 40 });
        addBothScales (pictures, "bubble", sheet);
    }

    // Unread with its picture, read with the default picture, and unread under the mouse.
    void renderCards (std::vector<References::Picture>& pictures)
    {
        Notifications n;
        const auto& list = n.manager->visibleNotifications;
        ASSERT_EQ (list.size(), 3);
        NotificationElement unread (list[0], n.manager.get()), read (list[1], n.manager.get()),
                            hovered (list[2], n.manager.get());

        Sheet sheet (420, 322);
        sheet.place (unread, { 10, 10, 400, 94 });
        sheet.place (read, { 10, 114, 400, 94 });
        sheet.place (hovered, { 10, 218, 400, 94 });
        ASSERT_TRUE (unread.hasPicture() && ! read.hasPicture() && unread.showsUnreadDot() && ! read.showsUnreadDot());

        // The mouse comes to rest on the third card: the pointer is moved there, and the window
        // system's report of it is delivered as the framework receives it.
        sheet.setVisible (true);
        sheet.addToDesktop (0);
        auto* peer = sheet.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto pointerWas = juce::Desktop::getMousePosition();
        const auto where = hovered.getBounds().getCentre();
        juce::Desktop::setMousePosition (sheet.localPointToGlobal (where));
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where.toFloat(), juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        EXPECT_TRUE (hovered.isMouseOver (false));
        EXPECT_FALSE (unread.isMouseOver (false));

        addBothScales (pictures, "cards", sheet);
        sheet.removeFromDesktop();
        juce::Desktop::setMousePosition (pointerWas);
    }

    // The open panel (in the product's aspect of 1.7), with its cards and with none.
    void renderPanels (std::vector<References::Picture>& pictures)
    {
        for (const bool withCards : { true, false })
        {
            Notifications n (withCards);
            juce::WeakReference<PluginLogo> logo;
            NotificationsComponent panel (*n.manager, logo);
            panel.setAlpha (1.0f); // as the client fades it in
            ASSERT_EQ (panel.getHolder().getNumCards(), withCards ? 3 : 0);

            Sheet sheet (598, 360);
            sheet.place (panel, { 10, 10, 578, 340 });
            addBothScales (pictures, withCards ? "panel" : "panel-empty", sheet);
        }
    }

    // Clear All, Open Manual and close at the panel's sizes, Dismiss at a card's: normal, under
    // the mouse and pressed, left to right.
    void renderButtons (std::vector<References::Picture>& pictures)
    {
        Notifications n;
        juce::WeakReference<PluginLogo> logo;
        NotificationsComponent panel (*n.manager, logo);
        panel.setSize (578, 340);
        NotificationElement card (n.manager->visibleNotifications[0], n.manager.get());
        card.setSize (400, 94);

        struct Row
        {
            std::function<std::unique_ptr<juce::Button>()> make;
            juce::Rectangle<int> size;
        };
        const Row rows[] = {
            { [&] { return std::make_unique<ClearAllButton> (*n.manager); }, panel.getClearAllButton().getLocalBounds() },
            { [&] { return std::make_unique<ManualButton> (logo); }, panel.getManualButton().getLocalBounds() },
            { [&] { return std::make_unique<CloseButton>(); }, panel.getCloseButton().getLocalBounds() },
            { [&] { return std::make_unique<DismissButton> (n.manager->visibleNotifications[0], n.manager.get()); },
              card.getDismissButton().getLocalBounds() },
        };
        const juce::Button::ButtonState states[] = { juce::Button::buttonNormal, juce::Button::buttonOver,
                                                     juce::Button::buttonDown };
        constexpr int cellWidth = 140, rowHeight = 44;

        Sheet sheet (3 * cellWidth, 4 * rowHeight);
        std::vector<std::unique_ptr<juce::Button>> buttons;

        for (int r = 0; r < 4; ++r)
        {
            for (int c = 0; c < 3; ++c)
            {
                auto button = rows[r].make();
                ASSERT_FALSE (rows[r].size.isEmpty());
                sheet.place (*button, rows[r].size.withCentre ({ c * cellWidth + cellWidth / 2, r * rowHeight + rowHeight / 2 }));
                button->setState (states[c]);
                buttons.push_back (std::move (button));
            }
        }

        addBothScales (pictures, "buttons", sheet);
    }
}

TEST (NotificationLooks, TheViewsLookAsTheirReferencePictures)
{
    // A screen of its own, where no other test's window or pointer meets the card under the mouse
    // (when nothing in this process has connected to the shared one yet).
    TestSupport::usePrivateVirtualScreen();
    const UtcDates utc;
    std::vector<References::Picture> pictures;
    renderBubble (pictures);
    renderCards (pictures);
    renderPanels (pictures);
    renderButtons (pictures);
    ASSERT_EQ (pictures.size(), 10u);

    // tools/screenshot/update-notification-references.sh sets this to write the references instead.
    if (References::writingReferences ("DRELLOW_WRITE_NOTIFICATION_REFERENCES"))
    {
        References::writeReferences (pictures, referenceFolder);
        GTEST_SKIP() << "references written to " << referenceFolder.getFullPathName();
    }

    References::expectLikeReferences (pictures, referenceFolder, outputFolder);
}
