#pragma once

#include "ThreadSafeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace ZibAudio
{

// A toggle button (clicking toggles its state) with atomic hover and press flags for looks and
// companion widgets, and the callback lists of ThreadSafeComponent. Its text is its name.
class ThreadSafeButton : public juce::ToggleButton,
                         public juce::Button::Listener,
                         public ThreadSafeComponent
{
public:
    explicit ThreadSafeButton (const juce::String& name);
    ~ThreadSafeButton() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;

    bool isComponentEnabled() const override;
    juce::String getComponentName() const override;
    juce::Rectangle<int> getComponentBounds() const override;

    std::atomic<bool> hovered { false };
    std::atomic<bool> pressed { false };

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ThreadSafeButton)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadSafeButton)
};

} // namespace ZibAudio
