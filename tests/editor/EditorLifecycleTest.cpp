#include "engine/DrellowAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/ThreadCount.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The editor opened on the desktop, shown and closed again and again while audio runs; under
// AddressSanitizer this also proves that nothing leaks or is used after it is gone.
TEST (EditorLifecycle, OpenAndCloseTwentyTimesWhileAudioRuns)
{
    DrellowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            for (int i = 0; i < 256; ++i)
                buffer.setSample (0, i, 0.1f), buffer.setSample (1, i, -0.1f);
            processor.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    TestSupport::runMessageLoopFor (50);
    const int threadsBefore = TestSupport::threadCount();

    for (int round = 0; round < 20; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        TestSupport::runMessageLoopFor (60);
        EXPECT_GT (editor->getWidth(), 0);
        processor.editorBeingDeleted (editor.get()); // as the plug-in wrapper does before it deletes the editor
        editor.reset();
        TestSupport::runMessageLoopFor (10);
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }

    // Worker threads started by an editor stop with it.
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return TestSupport::threadCount() <= threadsBefore; }, 60000))
        << TestSupport::threadCount() << " threads, " << threadsBefore << " before";

    stop = true;
    audio.join();
}
