// The size a host sees when it attaches Drellow's view. Hosts size their window from the view's
// getSize and canResize when they attach it, and some then fix the window at that size; the
// framework's host asks getSize as it makes its window (before the attachment) and again right
// after attaching, and asks canResize whenever its window is resized. So the view must have the
// panel's size, its resize limits and its aspect ratio from its creation on, with no later jump.
#include "HostedPlugin.h"
#include "support/MessageLoop.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // Every size the host's window takes, from its creation on.
    struct SizeLog : juce::ComponentListener
    {
        void componentMovedOrResized (juce::Component& c, bool, bool wasResized) override
        {
            if (wasResized)
                sizes.push_back (c.getBounds().getBottomRight() - c.getPosition());
        }

        std::vector<juce::Point<int>> sizes;
    };

    juce::File settingsFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("Application Support/Zib Audio/Drellow");
    }

    juce::String text (juce::Point<int> size)
    {
        return juce::String (size.x) + " x " + juce::String (size.y);
    }
}

TEST (HostedEditorSize, TheHostSeesThePanelsSizeAndAResizableViewWhenItAttachesIt)
{
    TestSupport::prepareVirtualDisplay();
    (void) settingsFolder().deleteRecursively(); // a first start
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);

    // Opens the view as a host does and returns the size its window had before the attachment.
    SizeLog log;
    auto open = [&]
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        if (editor == nullptr)
            return editor;
        log.sizes = { { editor->getWidth(), editor->getHeight() } };
        editor->addComponentListener (&log);
        editor->addToDesktop (0);
        editor->setVisible (true);
        TestSupport::runMessageLoopFor (600);
        return editor;
    };

    // The framework's host embeds the view in an XEmbedComponent, which answers a configure
    // event of the view's window by posting a call on itself; closing the host's window before
    // that call has run leaves it to run on a deleted component. A host window is therefore
    // closed only once the events of its last resize have been handled.
    auto close = [&] (std::unique_ptr<juce::AudioProcessorEditor>& editor)
    {
        TestSupport::runMessageLoopFor (500);
        editor->removeComponentListener (&log);
        editor.reset();
        TestSupport::runMessageLoopFor (50);
    };

    auto editor = open();
    ASSERT_NE (editor, nullptr);
    for (auto size : log.sizes)
        EXPECT_EQ (text (size), "983 x 400") << "a size the host's window took on a first start";

    // The view is resizable and keeps the panel's proportions: the host's own resize of its
    // window is checked with the view's constraints, and the window takes the checked size.
    editor->setSize (1180, 600);
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return text ({ editor->getWidth(), editor->getHeight() }) == "1180 x 481"; }, 60000))
        << text ({ editor->getWidth(), editor->getHeight() });

    // The size the user gave is saved, and the next view has it when the host attaches it.
    const auto file = settingsFolder().getChildFile ("WindowSettings");
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return file.loadFileAsString().endsWith (" 1180 481"); }, 60000))
        << file.loadFileAsString();
    close (editor);

    editor = open();
    ASSERT_NE (editor, nullptr);
    for (auto size : log.sizes)
        EXPECT_EQ (text (size), "1180 x 481") << "a size the host's window took after the resize";
    close (editor);
    (void) settingsFolder().deleteRecursively();
}
