#include "editor/PluginWindowHandler.h"

#include "editor/TemporaryHome.h"
#include "editor/ZibAudioProcessorEditor.h"

#include "engine/DrellowAudioProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using ZibAudio::PluginWindowHandler;

namespace
{
    // An editor that restarts the handler's save timer on every resize, as the editor base does.
    struct TestEditor : juce::AudioProcessorEditor
    {
        explicit TestEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setBounds (30, 40, 800, 500); }

        void resized() override
        {
            if (handler != nullptr)
                handler->editorResized();
        }

        PluginWindowHandler* handler = nullptr;
    };

    // Counts the completed writes of one file in a folder (each write moves a new file in).
    class WriteCounter
    {
    public:
        WriteCounter (const juce::File& file) : name (file.getFileName())
        {
            fd = inotify_init1 (IN_NONBLOCK);
            inotify_add_watch (fd, file.getParentDirectory().getFullPathName().toRawUTF8(), IN_MOVED_TO | IN_CLOSE_WRITE);
        }
        ~WriteCounter() { close (fd); }

        int count()
        {
            alignas (inotify_event) char buffer[4096];
            for (;;)
            {
                const auto n = read (fd, buffer, sizeof (buffer));
                if (n <= 0)
                    break;
                for (char* p = buffer; p < buffer + n;)
                {
                    auto* e = reinterpret_cast<inotify_event*> (p);
                    if (e->len > 0 && name == e->name && (e->mask & IN_MOVED_TO) != 0)
                        ++writes;
                    p += sizeof (inotify_event) + e->len;
                }
            }
            return writes;
        }

    private:
        juce::String name;
        int fd = -1;
        int writes = 0;
    };

    mode_t modeOf (const juce::File& f)
    {
        struct stat info {};
        stat (f.getFullPathName().toRawUTF8(), &info);
        return info.st_mode & 07777;
    }

    struct Fixture : ::testing::Test
    {
        Fixture()
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("drellow-window-test-" + juce::Uuid().toString());
            positionFile = folder.getChildFile ("Zib Audio/Drellow/WindowSettings");
            fixedFile = positionFile.getSiblingFile ("WindowSettings_Fixed");
        }

        ~Fixture() override
        {
            handler.reset();
            editor.reset();
            TestSupport::runMessageLoopFor (20);
            (void) folder.deleteRecursively();
        }

        void write (const juce::File& f, const juce::String& text)
        {
            (void) f.getParentDirectory().createDirectory();
            (void) f.replaceWithText (text, false, false, "\r\n");
        }

        // Creates the handler for a default size of 1000 x 400 and runs the deferred step.
        void open()
        {
            editor = std::make_unique<TestEditor> (processor);
            handler = std::make_unique<PluginWindowHandler> (*editor, positionFile, 1000, 400, true, true, 0.4, 4.0,
                                                             [this] { ++restoredCalls; });
            editor->handler = handler.get();
            TestSupport::runMessageLoopFor (30);
        }

        juce::Point<int> editorSize() const { return { editor->getWidth(), editor->getHeight() }; }

        DrellowAudioProcessor processor;
        juce::File folder, positionFile, fixedFile;
        std::unique_ptr<TestEditor> editor;
        std::unique_ptr<PluginWindowHandler> handler;
        int restoredCalls = 0;
    };

    // The handler's clock, turned by hand: the save delay passes only when the test says so,
    // however long the machine takes for a resize. It starts at the handler's own time, so a
    // save that was already waiting keeps waiting.
    struct HandClock
    {
        void drive (PluginWindowHandler& handler)
        {
            now = handler.clock();
            handler.clock = [this] { return now; };
        }

        double now = 0.0;
    };

    // Resizes the editor ten times, 100 ms apart on the hand clock, and then lets more than the
    // save delay pass in real time (the clock stands still meanwhile).
    void resizeTenTimes (juce::Component& editor, HandClock& clock, std::function<juce::Point<int> (int)> sizeOfStep)
    {
        for (int i = 0; i < 10; ++i)
        {
            const auto size = sizeOfStep (i);
            editor.setSize (size.x, size.y);
            clock.now += 100.0;
            TestSupport::runMessageLoopFor (20);
        }

        TestSupport::runMessageLoopFor ((int) PluginWindowHandler::saveDelayMs + 200);
    }

using WindowHandler = Fixture;

TEST_F (WindowHandler, RestoreTable)
{
    struct Row
    {
        const char* what;
        const char* position;  // nullptr: no position file
        const char* fixed;     // nullptr: no fixed-size file; "<dir>": a folder of that name
        int width, height;
    };
    const Row rows[] = {
        { "stored rectangle", "120 80 1500 600", nullptr, 1500, 600 },
        { "commas", "120,80,1500,600", nullptr, 1000, 400 },
        { "short list", "10 20 300", nullptr, 400, 160 },
        { "no numbers", "abc", nullptr, 400, 160 },
        { "too large", "0 0 9000 9000", nullptr, 4000, 1600 },
        { "beyond every int", "0 0 99999999999 1", nullptr, 4000, 160 },
        { "semicolons and tabs", "1;2\t1200 500", nullptr, 1200, 500 },
        { "fixed 150", "120 80 1200 500", "150", 1500, 600 },
        { "fixed 30", "120 80 1200 500", "30", 400, 160 },
        { "fixed 1000", "120 80 1200 500", "1000", 4000, 1600 },
        { "fixed huge", "120 80 1200 500", "99999999999999999999", 4000, 1600 },
        { "fixed negative", "120 80 1200 500", "-50", 400, 160 },
        { "fixed with spaces", "120 80 1200 500", "  200xyz", 2000, 800 },
        { "fixed folder", "120 80 1200 500", "<dir>", 1200, 500 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        (void) folder.deleteRecursively();
        if (row.position != nullptr)
            write (positionFile, row.position);
        if (row.fixed != nullptr)
        {
            if (juce::String (row.fixed) == "<dir>")
                (void) fixedFile.createDirectory();
            else
                write (fixedFile, row.fixed);
        }

        open();
        EXPECT_EQ (editorSize(), juce::Point<int> (row.width, row.height));
        EXPECT_EQ (editor->getX(), 30);
        EXPECT_EQ (restoredCalls, 1);
        restoredCalls = 0;

        if (juce::String (row.position).containsChar (','))
        {
            EXPECT_TRUE (positionFile.loadFileAsString().endsWith (" 1000 400"));
        }

        handler.reset();
        editor.reset();
    }
}

TEST_F (WindowHandler, FirstRunCreatesTheFileWithTheDefaultSize)
{
    open();
    EXPECT_EQ (editorSize(), juce::Point<int> (1000, 400));
    ASSERT_TRUE (positionFile.existsAsFile());
    EXPECT_EQ (positionFile.loadFileAsString(), "30 40 1000 400");

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 400);
    EXPECT_EQ (constrainer->getMinimumHeight(), 160);
    EXPECT_EQ (constrainer->getMaximumWidth(), 4000);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1600);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 2.5);
    EXPECT_TRUE (handler->isThreadRunning());
}

TEST_F (WindowHandler, FolderInPlaceOfTheSettingsFileKeepsTheDefaultSize)
{
    (void) positionFile.createDirectory();
    open();
    EXPECT_EQ (editorSize(), juce::Point<int> (1000, 400));
    EXPECT_TRUE (positionFile.isDirectory());
    EXPECT_FALSE (handler->isThreadRunning());

    handler->savePosition();
    EXPECT_TRUE (positionFile.isDirectory());
    EXPECT_NE (modeOf (positionFile) & 0200, 0u);
}

TEST_F (WindowHandler, ManyResizesGiveOneWrite)
{
    open();
    HandClock clock;
    clock.drive (*handler);
    WriteCounter writes (positionFile);
    ASSERT_TRUE (handler->isThreadRunning());

    resizeTenTimes (*editor, clock, [] (int i) { return juce::Point<int> (1000 + 10 * i, 400 + 4 * i); });
    EXPECT_EQ (writes.count(), 0) << "a write before the save delay passed on the handler's clock";

    // The write comes from the handler's worker: on a loaded machine it can take a while.
    clock.now += PluginWindowHandler::saveDelayMs;
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return writes.count() > 0; }, 60000));
    TestSupport::runMessageLoopFor (200);
    EXPECT_EQ (writes.count(), 1);
    EXPECT_EQ (positionFile.loadFileAsString(), "30 40 1090 436");
}

// The same burst through the editor that the processor makes, whose own resize code drives the
// handler. The sizes are squares, of other proportions than the panel's: the panel's own area
// within the last one is saved.
TEST (WindowHandlerInTheEditor, TenResizesOfTheRealEditorGiveOneWriteOfTheLastSize)
{
    TemporaryHome home;
    HandClock clock;
    DrellowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto* editor = dynamic_cast<ZibAudioProcessorEditor*> (created.get());
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->windowHandler, nullptr);
    clock.drive (*editor->windowHandler);
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return editor->windowHandler->isThreadRunning(); }, 60000));
    const auto file = editor->windowHandler->positionFile;
    WriteCounter writes (file);

    resizeTenTimes (*editor, clock, [] (int i) { return juce::Point<int> (600 + 10 * i, 600 + 10 * i); });
    EXPECT_EQ (writes.count(), 0) << "a write before the save delay passed on the handler's clock";

    // The write comes from the handler's worker: on a loaded machine it can take a while.
    clock.now += PluginWindowHandler::saveDelayMs;
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return writes.count() > 0; }, 60000));
    TestSupport::runMessageLoopFor (200);
    EXPECT_EQ (writes.count(), 1);
    // 690 / (983 / 400) = 280.8: a band of 204 pixels above and below the panel.
    EXPECT_EQ (file.loadFileAsString(), "0 204 690 281");
    created.reset();
}

TEST_F (WindowHandler, ClosingSoonAfterAResizeStillSaves)
{
    open();
    editor->setSize (1234, 494);
    TestSupport::runMessageLoopFor (200);
    handler.reset();
    EXPECT_EQ (positionFile.loadFileAsString(), "30 40 1234 494");
}

// A host's content scale draws the editor larger on the screen; the size saved is the editor's
// own, the one the next restore sets, or every opening would be larger than the last.
TEST_F (WindowHandler, UnderAHostsContentScaleTheEditorsOwnSizeIsSaved)
{
    for (const float scale : { 1.25f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        (void) folder.deleteRecursively();
        open();
        editor->setScaleFactor (scale);
        editor->setSize (1100, 440);
        handler->savePosition();
        EXPECT_TRUE (positionFile.loadFileAsString().endsWith (" 1100 440")) << positionFile.loadFileAsString();

        editor->setSize (1200, 480);
        handler.reset(); // closing writes the last size
        EXPECT_TRUE (positionFile.loadFileAsString().endsWith (" 1200 480")) << positionFile.loadFileAsString();
        editor.reset();
    }
}

// The framework's wrapper asks the host for the editor's size times the content scale rounded up
// to whole pixels, and then gives the editor the smallest own size that covers the window the host
// made: one pixel more at a fractional scale. The size that the window shows is saved.
TEST_F (WindowHandler, UnderAFractionalScaleTheSizeTheHostsWindowShowsIsSaved)
{
    struct ScaledSize { float scale; juce::Point<int> own; };
    for (const auto c : { ScaledSize { 1.5f, { 1005, 402 } }, ScaledSize { 1.25f, { 1005, 402 } }, ScaledSize { 1.25f, { 1180, 472 } },
                          ScaledSize { 2.0f, { 1005, 402 } } })
    {
        SCOPED_TRACE (juce::String (c.scale) + ", " + c.own.toString());
        (void) folder.deleteRecursively();
        open();
        juce::Component window;
        window.addAndMakeVisible (*editor);
        editor->setScaleFactor (c.scale);
        window.setSize ((int) std::ceil ((float) c.own.x * c.scale), (int) std::ceil ((float) c.own.y * c.scale));
        editor->setBounds (editor->getLocalArea (&window, window.getLocalBounds()));

        const auto size = " " + juce::String (c.own.x) + " " + juce::String (c.own.y);
        handler->savePosition();
        EXPECT_TRUE (positionFile.loadFileAsString().endsWith (size)) << positionFile.loadFileAsString();
        handler.reset(); // closing
        EXPECT_TRUE (positionFile.loadFileAsString().endsWith (size)) << positionFile.loadFileAsString();
        window.removeChildComponent (editor.get());
        editor.reset();
    }
}

// A host shrinks its window to a pixel for a moment while it embeds the editor: no size below the
// smallest is saved, by a save or by closing; the smallest itself is.
TEST_F (WindowHandler, ASizeBelowTheSmallestIsNeverSaved)
{
    open();
    editor->setSize (1100, 440);
    handler->savePosition();
    ASSERT_EQ (positionFile.loadFileAsString(), "30 40 1100 440");

    for (const auto size : { juce::Point<int> (1, 1), { 0, 0 }, { 1, 400 }, { 1000, 1 }, { 399, 160 } })
    {
        editor->setSize (size.x, size.y);
        handler->savePosition();
        EXPECT_EQ (positionFile.loadFileAsString(), "30 40 1100 440") << size.toString();
    }

    editor->setSize (400, 160);
    handler->savePosition();
    EXPECT_EQ (positionFile.loadFileAsString(), "30 40 400 160") << "the smallest size";

    editor->setSize (1, 1);
    handler.reset(); // closing at a pixel
    EXPECT_EQ (positionFile.loadFileAsString(), "30 40 400 160");
}

TEST_F (WindowHandler, LockAndUnlock)
{
    open();
    ASSERT_NE (modeOf (positionFile) & 0200, 0u);

    handler->writeFixedSizeFile (150);
    EXPECT_EQ (fixedFile.loadFileAsString(), "150");
    handler->setPositionFileLocked (true);
    EXPECT_EQ (modeOf (positionFile) & 0222, 0u);
    EXPECT_FALSE (handler->isPositionFileWritable());
    // The worker stops after the lock; on a loaded machine that can take a while.
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return ! handler->isThreadRunning(); }, 60000));

    // Locked: resizes are not saved ...
    WriteCounter writes (positionFile);
    editor->setSize (1100, 440);
    TestSupport::runMessageLoopFor (800);
    EXPECT_EQ (writes.count(), 0);

    // ... but savePosition writes and leaves the file locked (the fixed-size file is gone:
    // a caller in fixed mode writes it again).
    handler->savePosition();
    EXPECT_EQ (positionFile.loadFileAsString(), "30 40 1100 440");
    EXPECT_EQ (modeOf (positionFile) & 0222, 0u);
    EXPECT_FALSE (fixedFile.exists());
    ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return ! handler->isThreadRunning(); }, 60000));

    // Unlocked: owner write bit back, worker running, the next resize saved.
    handler->writeFixedSizeFile (200);
    handler->setPositionFileLocked (false);
    EXPECT_EQ (modeOf (positionFile) & 0222, 0200u);
    EXPECT_FALSE (fixedFile.exists());
    EXPECT_TRUE (handler->isThreadRunning());
    editor->setSize (1200, 480);
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return positionFile.loadFileAsString() == "30 40 1200 480"; }, 60000));
}

TEST_F (WindowHandler, SavingALockedFileLeavesItLockedWhateverTheWokenWorkerDoes)
{
    // A resize while locked wakes no running worker; the unlock inside savePosition starts one
    // that finds that wake-up at once. Its write must not land between the unlock and the lock.
    open();
    for (int round = 0; round < 4; ++round)
    {
        handler->setPositionFileLocked (true);
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return ! handler->isThreadRunning(); }, 60000));
        editor->setSize (1000 + 20 * round, 400 + 8 * round);
        // Once the save delay has passed the timer stops, its wake-up left for a worker.
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return ! handler->isTimerRunning(); }, 60000));

        handler->savePosition();
        ASSERT_TRUE (TestSupport::runMessageLoopUntil ([&] { return ! handler->isThreadRunning(); }, 60000));
        EXPECT_EQ (modeOf (positionFile) & 0222, 0u) << "round " << round;
        EXPECT_EQ (positionFile.loadFileAsString(), "30 40 " + juce::String (1000 + 20 * round) + " " + juce::String (400 + 8 * round));
    }
}

TEST_F (WindowHandler, UnlockBeforeThePostedStopKeepsTheWorker)
{
    open();
    handler->setPositionFileLocked (true);
    handler->setPositionFileLocked (false);
    TestSupport::runMessageLoopFor (50);
    EXPECT_TRUE (handler->isThreadRunning());
    editor->setSize (1300, 520);
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return positionFile.loadFileAsString() == "30 40 1300 520"; }, 60000));
}

TEST_F (WindowHandler, LockedAtOpeningLeavesTheWorkerStopped)
{
    write (positionFile, "0 0 1000 400");
    write (fixedFile, "200");
    chmod (positionFile.getFullPathName().toRawUTF8(), 0444);
    open();
    EXPECT_EQ (editorSize(), juce::Point<int> (2000, 800));
    EXPECT_FALSE (handler->isThreadRunning());
}

TEST_F (WindowHandler, PostedStepsAfterTheHandlerIsGoneDoNothing)
{
    editor = std::make_unique<TestEditor> (processor);
    handler = std::make_unique<PluginWindowHandler> (*editor, positionFile, 1000, 400, true, true, 0.4, 4.0, [this] { ++restoredCalls; });
    handler->setPositionFileLocked (true);
    handler.reset();
    TestSupport::runMessageLoopFor (30);
    EXPECT_EQ (restoredCalls, 0);
}

} // namespace
