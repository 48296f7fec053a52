#include "PluginWindowHandler.h"

#include "FitToProportions.h"
#include "FitToScreen.h"
#include "HostActivation.h"
#include "OwnSizeForHostSize.h"
#include "WindowSettingsText.h"

#include <pthread.h>
#include <sys/stat.h>

namespace ZibAudio
{

namespace
{
    constexpr int stopTimeoutMs = 5000;
}

PluginWindowHandler::PluginWindowHandler (juce::AudioProcessorEditor& ed, juce::File file,
                                          int width, int height, bool canResize, bool keepRatio,
                                          double minimumScale, double maximumScale, std::function<void()> restored)
    : juce::Thread ("ZibPluginWindowHandlerWorker"),
      juce::WaitableEvent (false),
      editor (&ed),
      positionFile (std::move (file)),
      defaultWidth (width),
      defaultHeight (height),
      resizable (canResize),
      keepAspectRatio (keepRatio),
      minScale (minimumScale),
      maxScale (maximumScale),
      onRestored (std::move (restored))
{
    restore();
}

PluginWindowHandler::~PluginWindowHandler()
{
    if (isThreadRunning())
    {
        stopWorker();

        // A resize made just before closing is kept: written here once the worker has stopped,
        // whether it was waiting, writing or not yet in its loop.
        juce::Rectangle<int> bounds;
        {
            const juce::ScopedLock sl (lock);
            bounds = takeBoundsToSave();
        }

        const juce::ScopedLock fl (fileLock);
        if (isPositionFileWritable())
            writePositionFile (bounds);
    }

    if (editor != nullptr)
        editor->removeComponentListener (this);

    const juce::ScopedLock sl (lock);
    stopTimer();
}

//==============================================================================
void PluginWindowHandler::restore()
{
    auto& ed = *editor;
    ed.setResizable (resizable, resizable);

    if (resizable)
        ed.setResizeLimits ((int) getMinimumWidth(), (int) getMinimumHeight(),
                            (int) getMaximumWidth(), (int) getMaximumHeight());

    if (keepAspectRatio && defaultHeight > 0)
        if (auto* constrainer = ed.getConstrainer())
            constrainer->setFixedAspectRatio ((double) defaultWidth / (double) defaultHeight);

    const bool hasPath = positionFile.getFullPathName().isNotEmpty();

    if (hasPath && positionFile.existsAsFile())
        if (positionFile.loadFileAsString().containsChar (','))
            positionFile.deleteFile();

    juce::Point<int> size;

    if (hasPath && ! positionFile.exists())
    {
        (void) positionFile.create();
        ed.setBounds (ed.getX(), ed.getY(), defaultWidth, defaultHeight);
        savePosition();
        size = { defaultWidth, defaultHeight };
    }
    else
    {
        size = getStoredSize();
    }

    ed.setBounds (ed.getX(), ed.getY(), size.x, size.y);
    restoredSize = size;

    ed.addComponentListener (this);
    postDeferredRestore();
}

void PluginWindowHandler::postDeferredRestore()
{
    juce::WeakReference<PluginWindowHandler> weakThis (this);
    juce::MessageManager::callAsync ([weakThis]
    {
        if (auto* self = weakThis.get())
            self->deferredRestore();
    });
}

void PluginWindowHandler::componentParentHierarchyChanged (juce::Component&)
{
    // Runs on the thread that changes the editor's windows, so asking for the peer is safe here.
    if (editor == nullptr || editor->getPeer() == nullptr)
        return;

    const auto previous = screenState.exchange (shown);

    // The editor has just got its window: the host is attaching the view. Some hosts take the
    // view's size right after attaching it and keep it (Ardour makes it its window's smallest
    // size), so a stored size that the screen cannot show is made to fit it here, while the
    // attachment is under way. Only on the plug-in's message thread, which the VST3 wrapper makes
    // the host's thread as it attaches the view; elsewhere the later step does it.
    if (previous != shown && juce::MessageManager::existsAndIsCurrentThread())
    {
        const auto fitted = fitToItsScreen (restoredSize);
        if (fitted != restoredSize)
        {
            restoredSize = fitted;
            editor->setBounds (editor->getX(), editor->getY(), restoredSize.x, restoredSize.y);
        }
    }

    // The rest is posted, not run here: the host may be in the middle of attaching the view.
    if (previous == waitingForScreen)
        postDeferredRestore();
}

void PluginWindowHandler::deferredRestore()
{
    if (editor == nullptr)
        return;

    // In a window: wait until that window has been on the screen. Before a VST3 host attaches
    // the view this step runs on the wrapper's own thread, which only reads the parent here
    // (set while the wrapper held the message lock), never the desktop's windows.
    if (editor->getParentComponent() != nullptr)
    {
        auto state = notShownYet;
        if (screenState.compare_exchange_strong (state, waitingForScreen) || state == waitingForScreen)
            return;
    }

    // Wins over a size that the host applied while attaching the editor. Now that the editor is
    // on the screen, its display and the host's content scale are known: a size that the screen
    // cannot show (saved on a larger one) is made to fit it, so its corner stays in reach.
    restoredSize = fitToItsScreen (restoredSize);
    editor->setBounds (editor->getX(), editor->getY(), restoredSize.x, restoredSize.y);

    bringHostApplicationToFront();

    if (isPositionFileWritable())
        startThread (juce::Thread::Priority::low);

    if (onRestored)
        onRestored();
}

juce::Point<int> PluginWindowHandler::getStoredSize() const
{
    const auto fixedFile = getFixedSizeFile();

    if (fixedFile.existsAsFile())
        return getSizeForPercent (WindowSettingsText::leadingInteger (fixedFile.loadFileAsString()));

    // A folder where the settings file belongs holds no size: the default size applies.
    if (positionFile.isDirectory())
        return clampToLimits (defaultWidth, defaultHeight);

    const auto text = positionFile.existsAsFile() ? positionFile.loadFileAsString() : juce::String();
    return clampToLimits ((double) WindowSettingsText::storedWidth (text), (double) WindowSettingsText::storedHeight (text));
}

juce::Point<int> PluginWindowHandler::fitToItsScreen (juce::Point<int> size) const
{
    // An editor in no window is on no screen.
    if (editor->getPeer() == nullptr)
        return size;

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForRect (editor->getScreenBounds());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return size;

    // The host draws the editor this many screen pixels to one of its own (its content scale).
    const auto contentScale = (double) juce::Component::getApproximateScaleFactorForComponent (editor);
    const juce::Point<int> minimum { (int) getMinimumWidth(), (int) getMinimumHeight() };
    const auto aspectWidth = keepAspectRatio ? defaultWidth : 0;
    const auto aspectHeight = keepAspectRatio ? defaultHeight : 0;

    return fitToScreen (size, display->userArea, contentScale, aspectWidth, aspectHeight, minimum);
}

juce::Point<int> PluginWindowHandler::getSizeForPercent (juce::int64 percent) const
{
    // Any percentage outside the limits ends at a limit anyway; clamping it first keeps the
    // products small (a file holding 99999999999 must not overflow).
    const auto lowest = (juce::int64) std::floor (minScale * 100.0);
    const auto highest = (juce::int64) std::ceil (maxScale * 100.0);
    const auto p = juce::jlimit (juce::jmin (lowest, highest), juce::jmax (lowest, highest), percent);

    return clampToLimits ((double) ((juce::int64) defaultWidth * p) / 100.0,
                          (double) ((juce::int64) defaultHeight * p) / 100.0);
}

juce::Point<int> PluginWindowHandler::clampToLimits (double width, double height) const
{
    if (width < getMinimumWidth())  width = getMinimumWidth();
    if (width > getMaximumWidth())  width = getMaximumWidth();
    if (height < getMinimumHeight()) height = getMinimumHeight();
    if (height > getMaximumHeight()) height = getMaximumHeight();
    return { (int) width, (int) height };
}

//==============================================================================
juce::Rectangle<int> PluginWindowHandler::takeBoundsToSave()
{
    // Message thread only: the editor's geometry and its window position belong to it.
    if (editor == nullptr)
        return {};

    // A host may have given the editor a size of other proportions, which the editor fills
    // with the largest area of its own: that area is the size to come back to.
    const auto local = ownBounds();
    const auto area = keepAspectRatio ? fitToAspect (local, defaultWidth, defaultHeight) : local;

    // A size below the smallest one is no size the user chose: a host shrinks its window to a
    // pixel for a moment while it embeds the editor. The last real size stays.
    if (area.getWidth() < (int) getMinimumWidth() || area.getHeight() < (int) getMinimumHeight())
        return {};

    // The size is kept in the editor's own units, the ones a restore sets. Under a host's content
    // scale the editor carries a scale transform, so its extent on the screen is that many times
    // larger; saving that would make every opening larger than the last. The position is where
    // the area lies on the screen.
    return editor->localAreaToGlobal (area).withSize (area.getWidth(), area.getHeight());
}

juce::Rectangle<int> PluginWindowHandler::ownBounds() const
{
    const auto local = editor->getLocalBounds();
    const auto* window = editor->getParentComponent();

    // Under a host's content scale the wrapper gives the editor the smallest size of its own that
    // covers the host's window, which is a size in the host's pixels rounded to whole ones: 983 x
    // 400 at 1.5 is a window of 1475 x 600, and then an editor of 984 x 400. The size that the
    // window shows is the one kept, so that every opening has the size of the last.
    if (window == nullptr || ! editor->isTransformed())
        return local;

    // The host's scale is the editor's own transform, a plain scale.
    const auto transform = editor->getTransform();
    const auto own = ownSizeForHostSize ({ window->getWidth(), window->getHeight() }, std::hypot (transform.mat00, transform.mat10));

    // Only where the editor is what fills that window.
    if (std::abs (own.x - local.getWidth()) > 1 || std::abs (own.y - local.getHeight()) > 1)
        return local;

    return local.withSize (own.x, own.y);
}

void PluginWindowHandler::editorResized()
{
    const juce::ScopedLock sl (lock);
    lastResizeMs = clock();

    // A running timer looks at the time of the last resize when it fires.
    if (! isTimerRunning())
        startTimer ((int) saveDelayMs);
}

void PluginWindowHandler::timerCallback()
{
    const juce::ScopedLock sl (lock);
    const auto waited = clock() - lastResizeMs;

    if (waited < saveDelayMs)
    {
        startTimer (juce::jlimit (1, (int) saveDelayMs, (int) std::ceil (saveDelayMs - waited)));
        return;
    }

    stopTimer();
    boundsToWrite = takeBoundsToSave();
    signal();
}

void PluginWindowHandler::run()
{
    // The framework gives a thread its name on the system only when the name fits the kernel's
    // 15 characters; this one's does not, so debuggers and `top` are told its beginning.
    (void) pthread_setname_np (pthread_self(), getThreadName().substring (0, 15).toRawUTF8());

    while (! threadShouldExit())
    {
        juce::WaitableEvent::wait (-1.0);

        juce::Rectangle<int> bounds;
        {
            const juce::ScopedLock sl (lock);
            bounds = boundsToWrite;
        }

        const juce::ScopedLock fl (fileLock);
        if (isPositionFileWritable())
            writePositionFile (bounds);
    }
}

void PluginWindowHandler::writePositionFile (juce::Rectangle<int> bounds)
{
    if (! bounds.isEmpty() && positionFile.existsAsFile())
        (void) positionFile.replaceWithText (bounds.toString(), false, false, "\r\n");
}

void PluginWindowHandler::savePosition()
{
    juce::Rectangle<int> bounds;
    {
        const juce::ScopedLock sl (lock);
        bounds = takeBoundsToSave();
    }

    if (positionFile.getFullPathName().isEmpty() || ! positionFile.existsAsFile() || editor == nullptr)
        return;

    const juce::ScopedLock fl (fileLock);
    if (isPositionFileWritable())
    {
        writePositionFile (bounds);
        return;
    }

    // The worker that the unlock starts cannot write before the file is locked again.
    setPositionFileLocked (false);
    writePositionFile (bounds);
    setPositionFileLocked (true);
}

void PluginWindowHandler::writeFixedSizeFile (int percent)
{
    const auto file = getFixedSizeFile();
    if (file != juce::File())
        (void) file.replaceWithText (juce::String (percent), false, false, "\r\n");
}

juce::File PluginWindowHandler::getFixedSizeFile() const
{
    if (positionFile.getFullPathName().isEmpty())
        return {};
    return positionFile.getSiblingFile (positionFile.getFileName() + "_Fixed");
}

//==============================================================================
bool PluginWindowHandler::isWritable (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    // The lock is the write bits: they count even for a user whom they do not stop.
    struct stat info {};
    if (stat (file.getFullPathName().toRawUTF8(), &info) != 0 || (info.st_mode & 0222) == 0)
        return false;

    juce::FileOutputStream stream (file, 32768);
    return stream.openedOk();
}

bool PluginWindowHandler::isPositionFileWritable() const
{
    return isWritable (positionFile);
}

void PluginWindowHandler::stopWorker()
{
    if (! isThreadRunning())
        return;

    signalThreadShouldExit();
    signal();
    stopThread (stopTimeoutMs);
}

void PluginWindowHandler::setPositionFileLocked (bool locked)
{
    {
        const juce::ScopedLock fl (fileLock);
        struct stat info {};
        if (positionFile.existsAsFile() && stat (positionFile.getFullPathName().toRawUTF8(), &info) == 0)
            (void) chmod (positionFile.getFullPathName().toRawUTF8(), (info.st_mode & 0555) | (locked ? 0 : 0200));
    }

    juce::WeakReference<PluginWindowHandler> weakThis (this);

    if (locked)
    {
        juce::MessageManager::callAsync ([weakThis]
        {
            // An unlock that came in before this step ran wants the worker kept.
            if (auto* self = weakThis.get())
                if (! self->isPositionFileWritable())
                    self->stopWorker();
        });
        return;
    }

    const auto fixedFile = getFixedSizeFile();
    if (fixedFile.existsAsFile())
        (void) fixedFile.deleteFile();

    if (! isThreadRunning())
    {
        startThread (juce::Thread::Priority::low);
    }
    else if (threadShouldExit())
    {
        // A stop is still under way: start again once it has finished.
        juce::MessageManager::callAsync ([weakThis]
        {
            if (auto* self = weakThis.get())
                self->setPositionFileLocked (false);
        });
    }
}

} // namespace ZibAudio
