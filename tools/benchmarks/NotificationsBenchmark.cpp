// The notification client's work on the message thread for a list of 1,000 notifications:
// parsing the service's answer and publishing the visible list, and reading and writing the
// "sync" and "filter" files with 1,000 entries each.
#include "notifications/BlockFile.h"
#include "notifications/NotificationManager.h"
#include "tests/support/MessageLoop.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

using namespace ZibAudio::PluginNotifications;

namespace
{
    constexpr int listSize = 1000;

    juce::File freshFolder()
    {
        auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("drellow-notifications-benchmark", "", false);
        folder.createDirectory();
        return folder;
    }

    ClientConfig configFor (const juce::File& folder)
    {
        ClientConfig config;
        config.productId = "drellow";
        config.companyName = "Zib Audio";
        config.panelAspectRatio = 1.7f;
        config.bubbleSizeRatio = 1.0f;
        config.folder = folder;
        config.baseUrl = juce::URL ("http://127.0.0.1:9"); // never asked: the benchmark hands answers in
        return config;
    }

    // A service answer of `count` notifications shaped like real ones (a short picture included).
    juce::String answerText (int count, const juce::String& titlePrefix)
    {
        juce::Array<juce::var> elements;
        const auto picture = juce::String::repeatedString ("iVBORw0KGgo", 40);

        for (int i = 0; i < count; ++i)
        {
            auto* object = new juce::DynamicObject();
            object->setProperty ("id", "notification-" + juce::String (i));
            object->setProperty ("publicationTime", juce::String (1700000000000 + i * 60000));
            object->setProperty ("productId", "drellow");
            object->setProperty ("title", titlePrefix + " " + juce::String (i));
            object->setProperty ("body", "Version 1.7." + juce::String (i) + " brings a smoother tape wobble and a new preset pack.");
            object->setProperty ("url", "https://zibaudio.example/news/" + juce::String (i));
            object->setProperty ("metaJson", "{\"kind\":\"news\"}");
            object->setProperty ("imageBase64", picture);
            elements.add (juce::var (object));
        }

        return juce::JSON::toString (juce::var (elements));
    }

    struct CountingListener : NotificationManager::Listener
    {
        int64_t calls = 0;
        void visibleNotificationsChanged (juce::Array<Notification>) override { ++calls; }
    };

    void drainMessages() { TestSupport::runMessageLoopFor (50); }
}

// Parsing the answer text into records (no files, no listeners).
static void BM_ParseAnswer (benchmark::State& state)
{
    const auto text = answerText (listSize, "News");

    for (auto _ : state)
        benchmark::DoNotOptimize (NotificationManager::parseAnswer (text));

    state.SetBytesProcessed (state.iterations() * (int64_t) text.getNumBytesAsUTF8());
}

// The whole message-thread pass for a fetched list that differs from the one shown: parse,
// compare, create the missing flags entries, build the visible list and tell a listener. The
// "sync" file is written by the worker thread meanwhile, outside the measured thread.
static void BM_HandleAnswerAndPublish (benchmark::State& state)
{
    const auto folder = freshFolder();
    const juce::String answers[] = { answerText (listSize, "News"), answerText (listSize, "Update") };
    NotificationManager manager (configFor (folder));
    CountingListener listener;
    manager.addListener (&listener);
    int turn = 0;

    for (auto _ : state)
    {
        manager.handleAnswer (true, answers[turn++ % 2]);

        state.PauseTiming();
        drainMessages();
        state.ResumeTiming();
    }

    manager.removeListener (&listener);
    state.counters["publications"] = (double) listener.calls;
    folder.deleteRecursively();
}

// Republishing after one flag change (what each click on a card costs).
static void BM_PublishAfterFlagChange (benchmark::State& state)
{
    const auto folder = freshFolder();
    NotificationManager manager (configFor (folder));
    manager.handleAnswer (true, answerText (listSize, "News"));
    drainMessages();
    auto entry = manager.filter.find (manager.getNotifications().getFirst());

    for (auto _ : state)
    {
        entry.read = ! entry.read;
        manager.filter.update (entry, true);
    }

    folder.deleteRecursively();
}

// Comparing two equal lists (the worker's test, and the manager's before it publishes).
static void BM_CompareLists (benchmark::State& state)
{
    const auto text = answerText (listSize, "News");
    const auto a = NotificationManager::parseAnswer (text);
    const auto b = NotificationManager::parseAnswer (text);

    for (auto _ : state)
        benchmark::DoNotOptimize (LocalSync::sameNotifications (a, b));
}

static void BM_SyncFileWrite (benchmark::State& state)
{
    const auto folder = freshFolder();
    const auto list = NotificationManager::parseAnswer (answerText (listSize, "News"));
    LocalSync sync (configFor (folder));

    for (auto _ : state)
        benchmark::DoNotOptimize (sync.writeSyncFile (list)); // includes reading it back

    state.counters["fileBytes"] = (double) sync.getSyncFile().getSize();
    folder.deleteRecursively();
}

static void BM_SyncFileRead (benchmark::State& state)
{
    const auto folder = freshFolder();
    LocalSync sync (configFor (folder));
    (void) sync.writeSyncFile (NotificationManager::parseAnswer (answerText (listSize, "News")));

    for (auto _ : state)
        benchmark::DoNotOptimize (sync.readSyncFile());

    folder.deleteRecursively();
}

static juce::Array<FilterEntry> flagEntries()
{
    juce::Array<FilterEntry> entries;

    for (int i = 0; i < listSize; ++i)
    {
        FilterEntry e;
        e.id = "notification-" + juce::String (i);
        e.shown = (i % 2) == 0;
        e.read = (i % 3) == 0;
        entries.add (e);
    }

    return entries;
}

static void BM_FilterFileWrite (benchmark::State& state)
{
    const auto folder = freshFolder();
    LocalFilter filter (configFor (folder));
    const auto entries = flagEntries();

    for (auto _ : state)
        benchmark::DoNotOptimize (filter.save (entries)); // includes reading it back

    folder.deleteRecursively();
}

static void BM_FilterFileRead (benchmark::State& state)
{
    const auto folder = freshFolder();
    LocalFilter filter (configFor (folder));
    (void) filter.save (flagEntries());

    for (auto _ : state)
        benchmark::DoNotOptimize (filter.load());

    folder.deleteRecursively();
}

BENCHMARK (BM_ParseAnswer)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_HandleAnswerAndPublish)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CompareLists)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PublishAfterFlagChange)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SyncFileWrite)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SyncFileRead)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FilterFileWrite)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_FilterFileRead)->Unit (benchmark::kMillisecond);
