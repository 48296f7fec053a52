// The plug-in's editor created by a host (through the plug-in's view) and closed twenty times
// while the host runs audio, leaving no thread behind. Embedding the plug-in's native window in
// a host window is left to the in-process editor test, which shows the editor on the desktop.
#include "HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/ThreadCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (HostedEditor, OpensAndClosesTwentyTimesWhileAudioRuns)
{
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());
    instance->prepareToPlay (44100.0, 512);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            for (int i = 0; i < 512; ++i)
                buffer.setSample (0, i, 0.2f), buffer.setSample (1, i, 0.2f);
            instance->processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    TestSupport::runMessageLoopFor (100);
    const int threadsBefore = TestSupport::threadCount();

    for (int round = 0; round < 20; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "round " << round;
        TestSupport::runMessageLoopFor (80);
        EXPECT_GT (editor->getWidth(), 0);
        editor.reset();
        TestSupport::runMessageLoopFor (20);
    }

    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return TestSupport::threadCount() <= threadsBefore; }, 60000))
        << TestSupport::threadCount() << " threads, " << threadsBefore << " before";

    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 20);
    instance->releaseResources();
}
