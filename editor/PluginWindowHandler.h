#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace ZibAudio
{

// Remembers the editor window's size from one opening to the next.
//
// The position file ("WindowSettings") holds the editor's last place on the screen and its size
// in its own units as "x y w h"; the fixed-size file beside it (the same path + "_Fixed") holds a
// size in percent of the default size and, while it exists, wins over the position file. On construction the handler
// sets the editor's resize limits and aspect ratio and applies the stored size; one turn of the
// message loop later it applies that size once more (it wins over a size a host applied while
// attaching the editor) and starts the worker. Every resize (editorResized) puts the save off
// until 500 ms have passed without one; then the editor's bounds are taken on the message thread
// (its position on the screen, its size in its own units whatever the host's content scale) and a
// low-priority worker writes them. A stored size that the editor's screen cannot show (at the
// host's content scale) is made to fit that screen as the editor gets its window, and again by the
// later step. Clearing the position file's write bits (setPositionFileLocked) switches saving
// off: fixed size.
//
// A plug-in wrapper holds the editor in a window component of its own before the host shows it,
// and passes every size change of the editor on to the host's window. Until the host has attached
// the view, the VST3 wrapper on Linux runs the plug-in's messages on a thread of its own, beside
// the host's user-interface thread; a resize from there would reach the host's window from the
// wrong thread. So the later step waits while the editor sits in a window that has not been on
// the screen yet, and runs one turn after the window gets there, on the loop that then runs the
// plug-in's messages (the host's own).
class PluginWindowHandler : public juce::Thread,
                            public juce::WaitableEvent,
                            public juce::Timer,
                            private juce::ComponentListener
{
public:
    PluginWindowHandler (juce::AudioProcessorEditor& editor, juce::File positionFile,
                         int defaultWidth, int defaultHeight, bool resizable, bool keepAspectRatio,
                         double minScale, double maxScale, std::function<void()> onRestored);
    ~PluginWindowHandler() override;

    // The worker: writes the bounds handed over by timerCallback, once per wake-up.
    void run() override;
    // Every resize of the editor calls this (the editor base does): the bounds are saved once
    // saveDelayMs have passed on `clock` without a further resize.
    void editorResized();
    // Once the last resize is saveDelayMs old: takes the editor's bounds and wakes the worker.
    void timerCallback() override;

    static constexpr double saveDelayMs = 500.0;
    // The time in milliseconds that the save delay is measured in. Message thread only; a test
    // may replace it by a clock of its own, to be independent of the machine's speed.
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    // Writes the editor's current bounds now, also when the file is locked.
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
    void postDeferredRestore();
    void deferredRestore();
    void componentParentHierarchyChanged (juce::Component&) override;
    void writePositionFile (juce::Rectangle<int> bounds);
    // The bounds to save; empty for a size below the smallest (nothing is written then).
    juce::Rectangle<int> takeBoundsToSave();
    // The editor's bounds in its own units, as the host's window shows them.
    juce::Rectangle<int> ownBounds() const;
    juce::Point<int> clampToLimits (double width, double height) const;
    // The size made to fit the usable area of the display that the editor is on, at the host's
    // content scale (unchanged when it fits); message thread.
    juce::Point<int> fitToItsScreen (juce::Point<int> size) const;
    void stopWorker();

    // Taken on the message thread, written by the worker.
    juce::Rectangle<int> boundsToWrite;
    // On `clock`: the last resize, while a save waits for the delay to pass.
    double lastResizeMs = 0.0;

    // The size that the construction applied, applied again by the later step.
    juce::Point<int> restoredSize;
    // Whether the editor's window has been on the screen, and whether the later step waits for
    // it. Set from the host's thread and from the wrapper's own one.
    enum ScreenState { notShownYet, waitingForScreen, shown };
    std::atomic<ScreenState> screenState { notShownYet };

    // Makes the worker's "is the file writable? then write it" one step against the message
    // thread's locking and unlocking of the file, so that a write never lands between an unlock
    // and the lock that follows it (a replaced file would come back writable). Never held while
    // waiting for `lock`.
    juce::CriticalSection fileLock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginWindowHandler)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginWindowHandler)
};

} // namespace ZibAudio
