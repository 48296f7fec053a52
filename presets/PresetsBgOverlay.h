#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ZibPresetMenu
{
    // Darkens the editor below its header strip while the browser is open; a click on it closes
    // the browser.
    class PresetsBgOverlay : public juce::Component
    {
    public:
        explicit PresetsBgOverlay (std::function<void()> onCloseCallback);
        ~PresetsBgOverlay() override;

        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        int headerHeight = 0;
        std::function<void()> onClose;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsBgOverlay)
    };
}
