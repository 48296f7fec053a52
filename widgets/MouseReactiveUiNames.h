#pragma once

#include "widgets/ThreadSafeComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace ZibAudio
{

// A transparent overlay over an editor panel that writes the name of each registered control
// at a chosen point. While the mouse is over a control, or over one of its partners (its value
// label, say), the name fades to the hover colour, and back when the mouse leaves; the name of
// a disabled control is drawn in a third colour. It takes no mouse clicks.
//
// The overlay learns of the mouse only through the controls' hover callbacks. Its callbacks are
// removed again when the overlay is destroyed, so controls and partners may outlive it; the
// registered controls themselves must outlive it (it asks them whether they are enabled).
class MouseReactiveUiNames : public juce::Component,
                             private juce::Timer
{
public:
    MouseReactiveUiNames();
    ~MouseReactiveUiNames() override;

    // Registers a control. An empty name takes the control's own name. Partners share the
    // control's entry: hovering them lights its name, and placing them places it.
    void addComponent (ThreadSafeComponent* component, juce::String name, bool reactsToHover,
                       const juce::Array<ThreadSafeComponent*>& partners = {});

    // Places the name of the control's entry (found as by findEntry) and repaints.
    void setNamePosition (ThreadSafeComponent* component, juce::Point<int> centre, const juce::Font& font);

    // The entry of a control: its own, else that of the last registered control it partners;
    // -1 when there is none.
    int findEntry (const ThreadSafeComponent* component) const;

    // The colour an entry's name is drawn in now.
    juce::Colour colourFor (int entry) const;

    // One step of the fades, as the timer makes it every 33 ms.
    void advanceFades();

    void paint (juce::Graphics&) override;

    float fadeStep = 0.2f;
    juce::Colour hoverColour { 0xffffffff };
    juce::Colour normalColour { 0xddffffff };
    juce::Colour& restColour = normalColour;
    juce::Colour disabledColour { 0x99000000 };

    // While true (the owner's size is changing from frame to frame), translucent names are drawn
    // straight in their colour, without the layer that keeps overlapping glyphs from showing
    // seams: a frame's stand-in for a small part of the time. The owner repaints once it is false.
    bool quickText = false;

    static constexpr int timerIntervalMs = 33;

    // Per entry, in registration order.
    juce::Array<ThreadSafeComponent*> components;
    juce::StringArray names;
    juce::Array<juce::Point<int>> positions;
    juce::Array<juce::Font> fonts;
    juce::Array<bool> reactsToHover;
    juce::Array<float> alphas;
    juce::Array<bool> hoverStates;
    juce::Array<bool> fadeActive;

    // (owner control, partner), one pair per partner given to addComponent.
    std::vector<std::pair<ThreadSafeComponent*, ThreadSafeComponent*>> partnerPairs;

private:
    void timerCallback() override;
    void hoverChanged (const ThreadSafeComponent* component, bool isOver);
    void listenTo (ThreadSafeComponent* component);

    std::vector<CallbackRegistration> registrations;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MouseReactiveUiNames)
};

} // namespace ZibAudio
