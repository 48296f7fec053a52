#include "widgets/PluginLogo.h"

#include "notifications/NotificationsClient.h"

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

    const auto file = getManualFile();

    // The copy is rewritten on every call so that it always matches the embedded manual; a
    // copy that could not be written whole is never handed to the viewer.
    if (writeManual (file) && openDocument)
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
