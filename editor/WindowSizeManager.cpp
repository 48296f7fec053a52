/*
 * Runs the panel that switches the editor between reopening at its last size and opening at a
 * fixed percentage. The constructor builds the buttons and the box, then calls init. Once init
 * finds the editor and the handler, it picks the mode from whether the position file is writable
 * and shows the stored percentage. buttonClicked turns the selected mode into the position file's
 * lock state; in Fixed mode it also applies and writes the box's size. applySelectedSize
 * normalises the box's text, resizes the editor under the handler's lock and writes both files.
 */
#include "editor/WindowSizeManager.h"

#include "editor/PluginWindowHandler.h"
#include "editor/WindowSettingsText.h"

#include <limits>

namespace ZibAudio
{

namespace
{
    const juce::Colour captionColour { 0xffd0d0d0 };
    const juce::Colour dimmedText { 0xff747474 };
    const juce::Colour sizeBoxTextColour { 0xffe1e1e1 };

    // Rounds half up through the added 0.5 and the truncating cast: a 660-wide editor with default
    // 600 gives 110.5, so 110.
    int percentOf (double size, int defaultSize)
    {
        // A handler without a default size has no percentages; show the full size.
        if (defaultSize <= 0)
            return 100;

        // Limited before the conversion: a double beyond the int range has no int value.
        const auto percent = size / defaultSize * 100.0 + 0.5;
        return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), percent);
    }

    int leadingPercent (const juce::String& text)
    {
        // Only the text before the first "%" is read, so "125%" gives 125 and "%50" gives 0; the
        // 64-bit value is then clamped into int range.
        const auto value = WindowSettingsText::leadingInteger (text.upToFirstOccurrenceOf ("%", false, false));
        return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
    }
}

WindowSizeManager::WindowSizeManager (PluginWindowHandler& windowHandler)
    : handler (&windowHandler)
{
    addChildComponent (sizeBox);
    sizeBox.setLookAndFeel (&comboBoxLAF);
    sizeBox.addListener (this);
    sizeBox.setEditableText (true);
    // Item IDs start at 1, so "50%" is ID 1. The text is editable, so other percentages can be
    // typed; applySelectedSize clamps them.
    sizeBox.addItemList ({ "50%", "75%", "100%", "125%", "150%", "200%" }, 1);

    for (auto* button : { &dynamicButton, &fixedButton })
    {
        addAndMakeVisible (button);
        button->setLookAndFeel (&radioButtonLAF);
        button->addListener (this);
    }

    init();
}

WindowSizeManager::~WindowSizeManager()
{
    // The timer is stopped first so that a pending retry cannot run init on a panel being
    // destroyed.
    stopTimer();
    dynamicButton.setLookAndFeel (nullptr);
    fixedButton.setLookAndFeel (nullptr);
    sizeBox.setLookAndFeel (nullptr);
    disabledOverlay.reset();
    tooltips.reset();
    handler = nullptr;
}

juce::AudioProcessorEditor* WindowSizeManager::findEditor() const
{
    return findParentComponentOfClass<juce::AudioProcessorEditor>();
}

int WindowSizeManager::currentEditorPercent() const
{
    auto* editor = findEditor();

    if (editor == nullptr || handler == nullptr)
        return 100;

    return percentOf (editor->getWidth(), handler->defaultWidth);
}

int WindowSizeManager::storedPercent() const
{
    // A writable position file means Dynamic mode, so the percentage comes from the stored width;
    // otherwise it comes from the fixed-size file.
    if (PluginWindowHandler::isWritable (handler->positionFile))
    {
        // The file may hold any number; the editor was restored within the handler's limits,
        // so the stored width is limited the same way and the box shows the size it really has.
        const auto width = (double) WindowSettingsText::storedWidth (handler->positionFile.loadFileAsString());
        // jmin and jmax order the limits so that jlimit gets a valid range even when minScale
        // exceeds maxScale. With default 600 and scales 0.5 and 2, a stored 5000 is limited to
        // 1200 and shown as 200%.
        const auto lowest = juce::jmin (handler->getMinimumWidth(), handler->getMaximumWidth());
        const auto highest = juce::jmax (handler->getMinimumWidth(), handler->getMaximumWidth());
        return percentOf (juce::jlimit (lowest, highest, width), handler->defaultWidth);
    }

    const auto fixedSizeFile = handler->getFixedSizeFile();

    // With no fixed-size file, the panel shows the default size.
    if (fixedSizeFile.getFullPathName().isEmpty() || ! fixedSizeFile.existsAsFile())
        return 100;

    return leadingPercent (fixedSizeFile.loadFileAsString());
}

void WindowSizeManager::showPercent (int percent)
{
    sizeBox.setText (juce::String (percent) + "%", juce::dontSendNotification);
}

void WindowSizeManager::init()
{
    auto* editor = findEditor();

    // Until the panel sits inside the editor and the handler still exists, init reschedules
    // itself. It first makes maxInitRetries immediate retries on the message loop, then retries on
    // a timer every retryIntervalMs.
    if (editor == nullptr || handler == nullptr)
    {
        if (initRetries < maxInitRetries)
        {
            ++initRetries;
            // The weak reference lets a queued call find the panel deleted and do nothing.
            juce::WeakReference<WindowSizeManager> weak (this);
            juce::MessageManager::callAsync ([weak]
            {
                if (auto* panel = weak.get())
                    panel->init();
            });
        }
        else if (! isTimerRunning())
        {
            startTimer (retryIntervalMs);
        }

        return;
    }

    stopTimer();

    // initialised is still false here, so Fixed mode does not resize the editor. A position file
    // whose lock already matches the mode is left as it is.
    buttonClicked (PluginWindowHandler::isWritable (handler->positionFile) ? &dynamicButton : &fixedButton);
    // This runs after buttonClicked, which set the box to the editor's current percentage, so the
    // stored percentage is what ends up shown.
    showPercent (storedPercent());

    tooltips = std::make_unique<WindowSizeTooltips> (editor);
    initialised = true;
}

void WindowSizeManager::timerCallback()
{
    init();
}

void WindowSizeManager::buttonClicked (juce::Button* clicked)
{
    // Both toggles are set without notifications, so the pair acts as a radio group and this
    // method is not re-entered.
    dynamicButton.setToggleState (clicked == &dynamicButton, juce::dontSendNotification);
    fixedButton.setToggleState (clicked == &fixedButton, juce::dontSendNotification);
    const auto dynamicMode = dynamicButton.getToggleState();

    if (handler != nullptr)
    {
        // The lock changes only when it differs from the mode. An absent file stays absent in
        // Fixed mode and is passed to setPositionFileLocked(false) in Dynamic mode.
        if (handler->positionFile.exists())
        {
            const auto writable = PluginWindowHandler::isWritable (handler->positionFile);

            if (dynamicMode && ! writable)
                handler->setPositionFileLocked (false);
            else if (! dynamicMode && writable)
                handler->setPositionFileLocked (true);
        }
        else if (dynamicMode)
        {
            handler->setPositionFileLocked (false);
        }
    }

    sizeBox.setVisible (! dynamicMode);
    showPercent (currentEditorPercent());

    if (dynamicMode)
    {
        // Each click in Dynamic mode builds a fresh overlay, shaped like the box image's outline,
        // which replaces any earlier overlay.
        disabledOverlay = std::make_unique<ComboBoxDisabledOverlay> (
            WindowSizeComboBoxLAF::createBoxImage (WindowSizeComboBoxLAF::normalImage)->getOutlineAsPath());
        addAndMakeVisible (*disabledOverlay);
        disabledOverlay->setAlwaysOnTop (true);
        // resized places the new overlay over the box's bounds.
        resized();
        sizeBox.setColour (juce::Label::textColourId, dimmedText);
        repaint();
        return;
    }

    disabledOverlay.reset();
    sizeBox.setColour (juce::Label::textColourId, sizeBoxTextColour);

    // Before init completes, the editor is not resized; only the fixed-size file is written.
    if (initialised)
        applySelectedSize();

    if (handler != nullptr)
        handler->writeFixedSizeFile (leadingPercent (sizeBox.getText()));

    repaint();
}

void WindowSizeManager::comboBoxChanged (juce::ComboBox*)
{
    applySelectedSize();
}

void WindowSizeManager::applySelectedSize()
{
    const auto text = sizeBox.getText();

    // The text must end with its "%": one is added, or stray ones are removed and the next
    // round adds it at the end.
    if (! text.contains ("%"))
    {
        // Typed "150" becomes "150%", and the notification leads back here with the new text.
        sizeBox.setText (text + "%", juce::sendNotification);
        return;
    }

    if (! text.endsWith ("%"))
    {
        // For example, "1%50" becomes "150", and the next round makes it "150%".
        sizeBox.setText (text.removeCharacters ("%"), juce::sendNotification);
        return;
    }

    // Values outside 50 to 400 are clamped: "20%" applies 50%.
    const auto percent = juce::jlimit (minimumPercent, maximumPercent, leadingPercent (text));

    if (handler != nullptr)
    {
        if (auto* editor = handler->editor)
        {
            const juce::ScopedLock sl (handler->lock);
            // A default of 600 x 400 at 125% gives 750 x 500; the position stays, and the casts
            // drop fractions.
            editor->setBounds (editor->getX(), editor->getY(),
                               (int) (handler->defaultWidth * (percent / 100.0)),
                               (int) (handler->defaultHeight * (percent / 100.0)));
        }

        // savePosition writes the new bounds even though the file is locked in Fixed mode.
        handler->savePosition();
        handler->writeFixedSizeFile (percent);
    }

    showPercent (percent);
}

void WindowSizeManager::resized()
{
    // In Dynamic mode, each layout pass refreshes the dimmed percentage from the editor's width.
    if (dynamicButton.getToggleState() && initialised)
        showPercent (currentEditorPercent());

    const auto w = (double) getWidth();
    const auto h = (double) getHeight();

    separatorLine = { 0.0f, 0.0f, (float) w, 0.0f };

    // Every size is a fraction of the panel's size; the buttons are centred at 0.455 and 0.745 of
    // its width.
    const auto buttonWidth = (int) (0.25 * w);
    const auto buttonHeight = (int) (0.47 * h);
    const auto buttonY = (int) (0.59 * h) - buttonHeight / 2;
    dynamicButton.setBounds ((int) (0.33 * w + 0.25 * w * 0.5) - buttonWidth / 2, buttonY, buttonWidth, buttonHeight);
    fixedButton.setBounds ((int) (0.62 * w + 0.25 * w * 0.5) - buttonWidth / 2, buttonY, buttonWidth, buttonHeight);

    sizeBox.setBounds ((int) (0.815 * w), (int) (0.25 * h), (int) (0.184 * w), (int) (0.7 * h));

    if (disabledOverlay != nullptr)
        disabledOverlay->setBounds (sizeBox.getBounds());
}

void WindowSizeManager::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff707070));
    g.drawLine (separatorLine);

    const auto buttonBounds = dynamicButton.getBounds();
    g.setFont (getWindowSizeFont().withHeight ((float) buttonBounds.getHeight() * 0.85f));
    g.setColour (captionColour);
    g.drawText ("Window Size:", buttonBounds.withX ((int) (getWidth() * 0.01)), juce::Justification::centredLeft, true);

    // In Dynamic mode the box is hidden: its text is shown dimmed under the overlay.
    if (! sizeBox.isVisible())
    {
        const auto box = sizeBox.getBounds();
        // The text is inset by 15% of the box's width on each side; jmax keeps a very narrow box
        // from giving a negative width.
        const auto inset = (int) (box.getWidth() * 0.15);
        g.setColour (dimmedText);
        g.drawText (sizeBox.getText(),
                    box.withX (box.getX() + inset).withWidth (juce::jmax (0, box.getWidth() - 2 * inset)),
                    juce::Justification::centredLeft, true);
    }
}

} // namespace ZibAudio
