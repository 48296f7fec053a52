/*
 * Writes each registered control's name at a set point and fades its colour on hover. addComponent
 * appends one entry to each of the parallel per-entry arrays and hooks hover callbacks on the
 * control and its partners. hoverChanged maps the hovered control to its entry through findEntry,
 * sets the target state and starts the timer. advanceFades then steps each alpha by fadeStep per
 * tick until every fade rests at 0 or 1. paint reads the same arrays by index, so they must stay
 * the same length.
 */
#include "widgets/MouseReactiveUiNames.h"

#include "widgets/CaptionText.h"

namespace ZibAudio
{

MouseReactiveUiNames::MouseReactiveUiNames()
{
    // Clicks and hovers pass through to the controls underneath; hover is learned only from their
    // callbacks.
    setInterceptsMouseClicks (false, false);
}

MouseReactiveUiNames::~MouseReactiveUiNames()
{
    // The timer stops and the scoped registrations are dropped before members go, so no later tick
    // or hover callback reaches a half-destroyed overlay.
    stopTimer();
    registrations.clear();
}

void MouseReactiveUiNames::listenTo (ThreadSafeComponent* component)
{
    // The lambda is handed the hovered control itself, a partner included; findEntry turns a
    // partner into its owner's entry.
    registrations.push_back (component->hoverCallbacks.addScoped ([this, component] (bool isOver)
    {
        hoverChanged (component, isOver);
    }));
}

void MouseReactiveUiNames::addComponent (ThreadSafeComponent* component, juce::String name, bool reacts,
                                         const juce::Array<ThreadSafeComponent*>& partners)
{
    if (component == nullptr)
        return;

    // A partner of a non-reacting control is not listened to either, so its hover lights nothing.
    if (reacts)
        listenTo (component);

    components.add (component);

    for (auto* partner : partners)
    {
        if (partner == nullptr)
            continue;

        partnerPairs.emplace_back (component, partner);

        if (reacts)
            listenTo (partner);
    }

    // All eight per-entry arrays grow together here; the name sits at (0,0) in a 16-point font
    // until setNamePosition places it.
    names.add (name.isNotEmpty() ? name : component->getComponentName());
    positions.add ({});
    fonts.add (juce::Font (16.0f));
    reactsToHover.add (reacts);
    alphas.add (0.0f);
    hoverStates.add (false);
    fadeActive.add (false);
}

int MouseReactiveUiNames::findEntry (const ThreadSafeComponent* component) const
{
    if (component == nullptr)
        return -1;

    const auto own = components.indexOf (const_cast<ThreadSafeComponent*> (component));

    if (own >= 0)
        return own;

    // The scan does not stop at a match, so a partner shared by several controls belongs to the
    // last one registered.
    int entry = -1;

    for (auto& [owner, partner] : partnerPairs)
        if (partner == component)
            entry = components.indexOf (owner);

    return entry;
}

void MouseReactiveUiNames::setNamePosition (ThreadSafeComponent* component, juce::Point<int> centre,
                                            const juce::Font& font)
{
    const auto entry = findEntry (component);

    if (entry < 0)
        return;

    positions.set (entry, centre);
    fonts.set (entry, font);
    repaint();
}

void MouseReactiveUiNames::hoverChanged (const ThreadSafeComponent* component, bool isOver)
{
    const auto entry = findEntry (component);

    if (entry < 0)
        return;

    hoverStates.set (entry, isOver);
    fadeActive.set (entry, true);

    // Restarting a running timer would push its next tick back, so it is started only when idle.
    if (! isTimerRunning())
        startTimer (timerIntervalMs);
}

void MouseReactiveUiNames::advanceFades()
{
    bool anyActive = false;

    for (int i = 0; i < alphas.size(); ++i)
    {
        auto alpha = alphas[i];

        // With fadeStep 0.2 a fade takes about five ticks, roughly 165 ms at 33 ms per tick.
        if (hoverStates[i] && alpha < 1.0f)
            alpha += fadeStep;
        else if (! hoverStates[i] && alpha > 0.0f)
            alpha -= fadeStep;

        // Entries at rest also pass through here: their alpha stays at 0 or 1 and they are marked
        // inactive again.
        if (alpha <= 0.0f || alpha >= 1.0f)
        {
            fadeActive.set (i, false);
            alpha = juce::jlimit (0.0f, 1.0f, alpha);
        }

        alphas.set (i, alpha);
        anyActive = anyActive || fadeActive[i];
    }

    if (! anyActive)
        stopTimer();

    repaint();
}

void MouseReactiveUiNames::timerCallback()
{
    advanceFades();
}

juce::Colour MouseReactiveUiNames::colourFor (int entry) const
{
    if (! components[entry]->isComponentEnabled())
        return disabledColour;

    if (reactsToHover[entry])
        return normalColour.interpolatedWith (hoverColour, alphas[entry]);

    return normalColour;
}

void MouseReactiveUiNames::paint (juce::Graphics& g)
{
    const auto width = getWidth();

    for (int i = 0; i < components.size(); ++i)
    {
        const auto& font = fonts.getReference (i);
        const auto textHeight = (int) font.getHeight();
        const auto centre = positions[i];
        const auto& name = names[i];

        g.setFont (font);
        g.setColour (colourFor (i));

        // Multi-line names start at the y given as a baseline, with lines pulled together by 0.4
        // of the font height.
        if (name.contains ("\n"))
            g.drawMultiLineText (name, centre.x - width / 2, centre.y, width, juce::Justification::centred,
                                 -0.4f * font.getHeight());
        else
        {
            // A single line is centred in a box as wide as the whole overlay and one font height
            // tall, centred on the given point.
            const juce::Rectangle<float> area ((float) (centre.x - width / 2), (float) (centre.y - textHeight / 2),
                                               (float) width, (float) textHeight);

            if (quickText)
                g.drawText (name, area, juce::Justification::centred, true);
            else
                drawCaptionText (g, name, area, juce::Justification::centred, colourFor (i));
        }
    }
}

} // namespace ZibAudio
