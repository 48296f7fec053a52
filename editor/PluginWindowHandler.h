#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace ZibAudio
{

// Remembers the editor window's size from one opening to the next.
//
// The position file ("WindowSettings") holds the editor's last screen rectangle as "x y w h";
// the fixed-size file beside it (the same path + "_Fixed") holds a size in percent of the
// default size and, while it exists, wins over the position file. On construction the handler
// sets the editor's resize limits and aspect ratio and applies the stored size. Every resize
// restarts a 500 ms timer (the editor starts it under `lock`); when it fires, the editor's screen
// bounds are taken on the message thread and a low-priority worker writes them. Clearing the
// position file's write bits (setPositionFileLocked) switches saving off: fixed size.
class PluginWindowHandler : public juce::Thread,
                            public juce::WaitableEvent,
                            public juce::Timer
{
public:
    PluginWindowHandler (juce::AudioProcessorEditor& editor, juce::File positionFile,
                         int defaultWidth, int defaultHeight, bool resizable, bool keepAspectRatio,
                         double minScale, double maxScale, std::function<void()> onRestored);
    ~PluginWindowHandler() override;

    // The worker: writes the bounds handed over by timerCallback, once per wake-up.
    void run() override;
    // 500 ms after the last resize: takes the editor's bounds and wakes the worker.
    void timerCallback() override;

    // Writes the editor's current screen bounds now, also when the file is locked.
    void savePosition();
    // Replaces the fixed-size file's content by the percentage, creating the file when needed.
    void writeFixedSizeFile (int percent);
    juce::File getFixedSizeFile() const;
    // Locks (clears the write bits of) or unlocks the position file and stops or starts the worker.
    void setPositionFileLocked (bool locked);

    // The position file exists, is writable for its owner and opens for writing.
    bool isPositionFileWritable() const;
    static bool isWritable (const juce::File& file);

    // The size for the stored settings: the fixed-size file's percentage when that file exists,
    // else the position file's width and height; clamped to the resize limits.
    juce::Point<int> getStoredSize() const;
    // The size for a percentage of the default size, clamped to the resize limits.
    juce::Point<int> getSizeForPercent (juce::int64 percent) const;

    double getMinimumWidth() const noexcept  { return minScale * defaultWidth; }
    double getMinimumHeight() const noexcept { return minScale * defaultHeight; }
    double getMaximumWidth() const noexcept  { return maxScale * defaultWidth; }
    double getMaximumHeight() const noexcept { return maxScale * defaultHeight; }

    juce::AudioProcessorEditor* editor;
    juce::File positionFile;
    int defaultWidth, defaultHeight;
    bool resizable, keepAspectRatio;
    double minScale, maxScale;
    std::function<void()> onRestored;
    // Guards `editor`, the timer and the bounds handed to the worker.
    juce::CriticalSection lock;

private:
    void restore();
    void deferredRestore (juce::Point<int> size);
    void writePositionFile (juce::Rectangle<int> bounds);
    juce::Rectangle<int> takeEditorScreenBounds();
    juce::Point<int> clampToLimits (double width, double height) const;
    void stopWorker();

    // Taken on the message thread, written by the worker.
    juce::Rectangle<int> boundsToWrite;

    // Makes the worker's "is the file writable? then write it" one step against the message
    // thread's locking and unlocking of the file, so that a write never lands between an unlock
    // and the lock that follows it (a replaced file would come back writable). Never held while
    // waiting for `lock`.
    juce::CriticalSection fileLock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginWindowHandler)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindowHandler)
};

} // namespace ZibAudio
