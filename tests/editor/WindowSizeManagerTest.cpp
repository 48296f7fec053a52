/*
 * Tests the window-size selector panel against a real window handler working on a settings file in
 * a temporary folder. Each fixture writes the position file and the optional fixed-size file,
 * locks the position file if asked, builds the handler and then the panel, and waits until the
 * panel has initialised. The tests then drive the panel's buttons and size box and check the
 * toggle states, the box text, the editor's size, the write bits of the position file and the
 * fixed-size file. The panel holds a reference to the handler, so the fixture destroys the panel
 * first.
 */
#include "editor/PluginWindowHandler.h"
#include "editor/WindowSizeManager.h"

#include "WindowSizeTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using ZibAudio::PluginWindowHandler;
using ZibAudio::WindowSizeManager;

namespace
{
    // A file that cannot be stat'ed, such as a missing one, counts as unlocked; otherwise it is
    // locked only when no write bit at all is set.
    bool isLocked (const juce::File& file)
    {
        struct stat info {};
        return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & 0222) == 0;
    }

    // These set whole modes, not single bits: lock clears every write bit and unlock gives only
    // the owner write access back.
    void lock (const juce::File& file)   { chmod (file.getFullPathName().toRawUTF8(), 0444); }
    void unlock (const juce::File& file) { chmod (file.getFullPathName().toRawUTF8(), 0644); }

    // Fifty milliseconds of message loop lets the steps that clicks and text changes post run
    // before a test checks their effects.
    void settle() { TestSupport::runMessageLoopFor (50); }

    // An editor with a default size of 1000 x 400 (limits 400 x 160 to 4000 x 1600), its window
    // handler on a settings file in a temporary folder, and the selector panel inside the editor.
    struct SelectorFixture
    {
        // An empty position text writes no file, so the handler starts from its defaults. The lock
        // comes after both writes because writing needs the write bit.
        explicit SelectorFixture (const juce::String& positionText, bool locked = false, const juce::String& fixedText = {})
        {
            folder.createDirectory();

            if (positionText.isNotEmpty())
                positionFile.replaceWithText (positionText, false, false, "\n");
            if (fixedText.isNotEmpty())
                fixedFile().replaceWithText (fixedText, false, false, "\n");
            if (locked)
                lock (positionFile);

            // The arguments match the handler tests: a default of 1000 x 400, limits from 0.4 to
            // 4.0 times that, and no callback after the restore.
            handler = std::make_unique<PluginWindowHandler> (editor, positionFile, 1000, 400, true, true, 0.4, 4.0, nullptr);
            panel = std::make_unique<WindowSizeManager> (*handler);
            editor.addAndMakeVisible (*panel);
            panel->setBounds (0, 0, 400, 40);
            // The panel initialises only once it sits inside an editor, possibly after posted
            // retries, so the fixture waits for that before any test looks at it.
            EXPECT_TRUE (TestSupport::runMessageLoopUntil ([this] { return panel->isInitialised(); }, 60000));
            settle();
        }

        ~SelectorFixture()
        {
            panel.reset();
            handler.reset();
            // The handler is gone before the write bit comes back, so nothing it does while
            // closing meets an unlocked file.
            unlock (positionFile);
            folder.deleteRecursively();
        }

        juce::File fixedFile() const { return positionFile.getSiblingFile ("WindowSettings_Fixed"); }

        void type (const juce::String& text)
        {
            // The notification makes the panel react as it would to the user typing.
            panel->sizeBox.setText (text, juce::sendNotification);
            settle();
        }

        WindowSizeTest::SilentProcessor processor;
        WindowSizeTest::PlainEditor editor { processor };
        juce::File folder = juce::File::createTempFile ("windowsize");
        juce::File positionFile = folder.getChildFile ("WindowSettings");
        std::unique_ptr<PluginWindowHandler> handler;
        std::unique_ptr<WindowSizeManager> panel;
    };
}

TEST (WindowSizeManager, OpensDynamicWithAWritableSettingsFile)
{
    // A writable file with no fixed-size file opens Dynamic; the stored width of 1250 against the
    // default 1000 shows as 125%, and the overlay covers the hidden box exactly.
    SelectorFixture f ("120 80 1250 500");
    EXPECT_TRUE (f.panel->dynamicButton.getToggleState());
    EXPECT_FALSE (f.panel->fixedButton.getToggleState());
    EXPECT_FALSE (f.panel->sizeBox.isVisible());
    EXPECT_EQ (f.panel->sizeBox.getText(), "125%");
    ASSERT_NE (f.panel->disabledOverlay, nullptr);
    EXPECT_TRUE (f.panel->disabledOverlay->isVisible());
    EXPECT_EQ (f.panel->disabledOverlay->getBounds(), f.panel->sizeBox.getBounds());
    EXPECT_NE (f.panel->tooltips, nullptr);
    EXPECT_FALSE (isLocked (f.positionFile));
    EXPECT_FALSE (f.fixedFile().exists());
}

// In Dynamic mode the box shows the stored width as a percentage of the default, limited to the
// sizes the handler restores (40 % to 400 %), whatever number the file holds.
TEST (WindowSizeManager, OpensDynamicShowingTheStoredWidthWithinTheLimits)
{
    struct Row { const char* position; const char* text; };
    // Worked figures: 1996 / 1000 is 199.6, shown as 200%; widths beyond any int or above 4000
    // become 400%, and negative or tiny widths become 400 pixels, that is 40%.
    const Row rows[] = {
        { "0 0 1996 1", "200%" },
        { "0 0 99999999999 1", "400%" },
        { "0 0 99999999999999999999999 1", "400%" },
        { "0 0 -99999999999 1", "40%" },
        { "0 0 1 1", "40%" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.position);
        SelectorFixture f (row.position);
        EXPECT_TRUE (f.panel->dynamicButton.getToggleState());
        EXPECT_EQ (f.panel->sizeBox.getText(), juce::String (row.text));
    }
}

TEST (WindowSizeManager, OpensFixedWithALockedFileAndAStoredPercentage)
{
    // The stored percentage beats the stored width: the editor opens 150% of 1000 wide, not 1250,
    // and Fixed mode has no overlay.
    SelectorFixture f ("120 80 1250 500", true, "150");
    EXPECT_TRUE (f.panel->fixedButton.getToggleState());
    EXPECT_FALSE (f.panel->dynamicButton.getToggleState());
    EXPECT_TRUE (f.panel->sizeBox.isVisible());
    EXPECT_EQ (f.panel->sizeBox.getText(), "150%");
    EXPECT_EQ (f.editor.getWidth(), 1500);
    EXPECT_EQ (f.panel->disabledOverlay, nullptr);
    EXPECT_TRUE (isLocked (f.positionFile));
    EXPECT_EQ (f.fixedFile().loadFileAsString(), "150");
}

TEST (WindowSizeManager, OpeningFixedWithoutPercentageStoresTheCurrentOne)
{
    // With no fixed-size file, the percentage comes from the stored width, 1100 / 1000 = 110, and
    // is written out as the fixed one.
    SelectorFixture f ("0 0 1100 440", true);
    EXPECT_TRUE (f.panel->fixedButton.getToggleState());
    EXPECT_EQ (f.fixedFile().loadFileAsString(), "110");
    EXPECT_EQ (f.panel->sizeBox.getText(), "110%");
}

// What typing or choosing in Fixed mode does to the text, the editor and the files.
TEST (WindowSizeManager, FixedSizeTable)
{
    struct Row { const char* what; std::function<void (SelectorFixture&)> input; juce::String text; int width, height; };
    const Row rows[] = {
        { "typing 150", [] (SelectorFixture& f) { f.type ("150"); }, "150%", 1500, 600 },
        { "typing 1%5: the sign moves to the end and 15 is raised to 50",
          [] (SelectorFixture& f) { f.type ("1%5"); }, "50%", 500, 200 },
        { "typing 9999 is lowered to 400", [] (SelectorFixture& f) { f.type ("9999"); }, "400%", 4000, 1600 },
        { "typing a word gives 50", [] (SelectorFixture& f) { f.type ("big"); }, "50%", 500, 200 },
        { "an empty text gives 50", [] (SelectorFixture& f) { f.type (""); }, "50%", 500, 200 },
        { "choosing 200% from the list",
          [] (SelectorFixture& f) { f.panel->sizeBox.setSelectedId (6, juce::sendNotification); settle(); }, "200%", 2000, 800 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Every row starts fresh, locked at 100%; the fixed-size file must hold the box's number
        // without its percent sign.
        SelectorFixture f ("0 0 1000 400", true, "100");
        row.input (f);

        EXPECT_EQ (f.panel->sizeBox.getText(), juce::String (row.text));
        EXPECT_EQ (f.editor.getWidth(), row.width);
        EXPECT_EQ (f.editor.getHeight(), row.height);
        EXPECT_EQ (f.fixedFile().loadFileAsString(), row.text.upToFirstOccurrenceOf ("%", false, false));
        // The settings file is rewritten with the new size and stays locked.
        EXPECT_TRUE (f.positionFile.loadFileAsString().endsWith (juce::String (row.width) + " " + juce::String (row.height)));
        EXPECT_TRUE (isLocked (f.positionFile));
        EXPECT_TRUE (f.panel->fixedButton.getToggleState());
    }
}

TEST (WindowSizeManager, SwitchingToDynamicUnlocksAndFollowsTheWindow)
{
    SelectorFixture f ("0 0 1000 400", true, "150");
    // Dynamic removes the fixed-size file and gives the write bit back.
    f.panel->dynamicButton.triggerClick();
    settle();

    EXPECT_TRUE (f.panel->dynamicButton.getToggleState());
    EXPECT_FALSE (f.panel->fixedButton.getToggleState());
    EXPECT_FALSE (f.fixedFile().exists());
    EXPECT_FALSE (isLocked (f.positionFile));
    EXPECT_FALSE (f.panel->sizeBox.isVisible());
    ASSERT_NE (f.panel->disabledOverlay, nullptr);

    // While the user resizes the window the box follows it.
    f.editor.setSize (1100, 440);
    // The box is updated when the panel is laid out again, so the new width reads as 1100 / 1000 =
    // 110%.
    f.panel->setBounds (0, 0, 410, 40);
    EXPECT_EQ (f.panel->sizeBox.getText(), "110%");

    // And back to Fixed: locked again, the current size becomes the fixed one.
    f.panel->fixedButton.triggerClick();
    settle();
    EXPECT_TRUE (f.panel->fixedButton.getToggleState());
    EXPECT_TRUE (isLocked (f.positionFile));
    EXPECT_EQ (f.fixedFile().loadFileAsString(), "110");
    EXPECT_EQ (f.editor.getWidth(), 1100);
}

TEST (WindowSizeManager, ClickingTheButtonThatIsOnKeepsIt)
{
    SelectorFixture f ("0 0 1000 400");
    ASSERT_TRUE (f.panel->dynamicButton.getToggleState());
    f.panel->dynamicButton.triggerClick();
    settle();
    EXPECT_TRUE (f.panel->dynamicButton.getToggleState());
    EXPECT_FALSE (f.panel->fixedButton.getToggleState());
    EXPECT_NE (f.panel->disabledOverlay, nullptr);
    EXPECT_FALSE (isLocked (f.positionFile));
}

TEST (WindowSizeManager, WithoutHandlerOnlyTheDisplayChanges)
{
    SelectorFixture f ("0 0 1000 400");
    // With its handler destroyed, a click changes only the panel: the file stays unlocked and no
    // fixed-size file appears.
    f.handler.reset();
    f.panel->fixedButton.triggerClick();
    settle();

    EXPECT_TRUE (f.panel->fixedButton.getToggleState());
    EXPECT_TRUE (f.panel->sizeBox.isVisible());
    EXPECT_EQ (f.panel->sizeBox.getText(), "100%");
    EXPECT_FALSE (isLocked (f.positionFile));
    EXPECT_FALSE (f.fixedFile().exists());
}

// Outside an editor the panel retries five times at once, then every 2000 ms, touching no file.
TEST (WindowSizeManager, RetriesUntilPlacedInAnEditor)
{
    SelectorFixture f ("0 0 1000 400");
    const auto before = f.positionFile.loadFileAsString();

    // This panel is never placed in an editor, so its retries run out at once and it falls back to
    // a timer; calling the callback directly after adding it runs one retry without waiting two
    // seconds.
    WindowSizeManager loose (*f.handler);
    settle();
    EXPECT_FALSE (loose.isInitialised());
    EXPECT_EQ (loose.getInitRetries(), 5);
    EXPECT_TRUE (loose.isTimerRunning());
    EXPECT_EQ (loose.getTimerInterval(), 2000);
    EXPECT_EQ (f.positionFile.loadFileAsString(), before);
    EXPECT_FALSE (f.fixedFile().exists());

    f.editor.addAndMakeVisible (loose);
    loose.timerCallback();
    EXPECT_TRUE (loose.isInitialised());
    EXPECT_FALSE (loose.isTimerRunning());
}

TEST (WindowSizeManager, PostedRetryForAGonePanelDoesNothing)
{
    SelectorFixture f ("0 0 1000 400");
    {
        // The panel is destroyed before its posted retries run; the test passes as long as running
        // them afterwards does not crash.
        WindowSizeManager loose (*f.handler);
    }
    settle();
    SUCCEED();
}

TEST (WindowSizeManager, LayoutIsProportional)
{
    SelectorFixture f ("0 0 1000 400");
    f.panel->setBounds (0, 0, 400, 40);

    // At 400 x 40 the buttons are 100 wide at y 14, the box ends at x 399, and the separator runs
    // along the top edge.
    EXPECT_EQ (f.panel->dynamicButton.getBounds(), juce::Rectangle<int> (132, 14, 100, 18));
    EXPECT_EQ (f.panel->fixedButton.getBounds(), juce::Rectangle<int> (248, 14, 100, 18));
    EXPECT_EQ (f.panel->sizeBox.getBounds(), juce::Rectangle<int> (326, 10, 73, 28));
    EXPECT_EQ (f.panel->separatorLine, juce::Line<float> (0.0f, 0.0f, 400.0f, 0.0f));
}
