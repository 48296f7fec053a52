#include "widgets/PluginLogo.h"

#include "notifications/NotificationsClient.h"

#include <map>

namespace
{
    // The manual copies this process has written: path -> (size, modification time) right
    // after writing. Message thread only.
    struct WrittenCopy
    {
        juce::int64 size = 0;
        juce::Time modified;
    };

    std::map<juce::String, WrittenCopy>& writtenCopies()
    {
        static std::map<juce::String, WrittenCopy> copies;
        return copies;
    }

    // True when this process wrote the copy and nobody has touched it since.
    bool isIntactCopy (const juce::File& file, juce::int64 expectedSize)
    {
        const auto found = writtenCopies().find (file.getFullPathName());
        return found != writtenCopies().end()
            && file.existsAsFile()
            && file.getSize() == expectedSize
            && found->second.size == expectedSize
            && file.getLastModificationTime() == found->second.modified;
    }
}

PluginLogo::PluginLogo() = default;

PluginLogo::PluginLogo (std::unique_ptr<juce::Drawable> normal,
                        std::unique_ptr<juce::Drawable> hover,
                        std::unique_ptr<juce::Drawable> pressedLook)
    : normalDrawable (std::move (normal)),
      hoverDrawable (std::move (hover)),
      pressedDrawable (std::move (pressedLook))
{
}

PluginLogo::~PluginLogo()
{
    // Anyone still holding a weak reference (the notification panel's manual button) sees
    // the logo as gone from here on.
    masterReference.clear();

    // The client's own destructor takes it out of the editor it moved into.
    notificationClient.reset();
}

void PluginLogo::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void PluginLogo::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void PluginLogo::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void PluginLogo::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;

    if (getLocalBounds().contains (e.getPosition()))
    {
        if (onClick)
            onClick();
        else if (notificationClient != nullptr)
            notificationClient->togglePanel();
        else
            openManual();
    }

    repaint();
}

void PluginLogo::paint (juce::Graphics& g)
{
    auto* look = pressed ? pressedDrawable.get()
                         : (hovered ? hoverDrawable.get() : normalDrawable.get());

    if (look != nullptr)
        look->drawWithin (g, drawArea, juce::RectanglePlacement::centred, 1.0f);
}

void PluginLogo::resized()
{
    drawArea = getLocalBounds().toFloat();
}

juce::File PluginLogo::getManualFile() const
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
               .getChildFile (makerFolderName)
               .getChildFile (productFolderName)
               .getChildFile ("Manual.pdf");
}

void PluginLogo::openManual()
{
    if (manualData == nullptr || manualSize <= 0)
        return;

    JUCE_ASSERT_MESSAGE_THREAD
    const auto file = getManualFile();

    // The copy is written once per process, and again only when it is no longer the one written
    // (deleted, edited, replaced), so a viewer that has it open is not disturbed by every click.
    // A copy that could not be written whole is never handed to the viewer.
    if (! isIntactCopy (file, manualSize))
    {
        writtenCopies().erase (file.getFullPathName());

        if (! writeManual (file))
            return;

        writtenCopies()[file.getFullPathName()] = { file.getSize(), file.getLastModificationTime() };
    }

    if (openDocument)
        openDocument (file);
}

bool PluginLogo::writeManual (const juce::File& target) const
{
    if (target.isDirectory() || target.getParentDirectory().createDirectory().failed())
        return false;

    // Written next to the target first and moved over it only when complete, so the path
    // never holds a partial manual.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile(), 16384);

        if (out.failedToOpen() || ! out.write (manualData, (size_t) manualSize))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (temporary.getFile().getSize() != (juce::int64) manualSize
        || ! temporary.overwriteTargetFileWithTemporary())
        return false;

    return target.getSize() == (juce::int64) manualSize;
}
