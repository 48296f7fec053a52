/*
 * Turns the wrapper's parallel lists of host parameters, plus the slider children of its internals
 * tree, into controls shown in a scrolling holder. The constructor makes the host-parameter
 * controls first. It then takes the internals tree and listens to it before making the internal
 * sliders, and finally adds every control to the holder, which the viewport shows. Host controls
 * follow their parameters through attachments. Each internal slider writes user drags back to its
 * child by index, and takes tree changes by matching its name to the child's type. The destructor
 * stops listening before the controls are freed.
 */
#include "GenEditor.h"

#include "engine/GenWrapper.h"

namespace
{
    // The name, id and unit lists may be shorter than the type list; a missing entry becomes an
    // empty string.
    juce::String entryOrEmpty (const juce::StringArray& list, int index)
    {
        return juce::isPositiveAndBelow (index, list.size()) ? list[index] : juce::String();
    }

    const juce::Identifier valueId ("value");

    // The framework's attachment of `control` to the parameter `id`, or none when the parameter
    // tree has no such parameter: the control then stays free, and the entry stays empty so that
    // the attachments keep the index of their controls.
    template <typename Attachment, typename Control>
    Attachment* attachmentFor (juce::AudioProcessorValueTreeState& apvts, const juce::String& id, Control& control)
    {
        // A null entry is added to the OwnedArray all the same, so each attachment keeps its
        // control's index.
        if (apvts.getParameter (id) == nullptr)
            return nullptr;

        return new Attachment (apvts, id, control);
    }

    // The range from `minimum` to `maximum`, or the single value `minimum` when the maximum is not
    // above it. The framework's range constructor refuses a range without width, so that one is
    // set field by field; the slider itself keeps such a range at its one value.
    juce::NormalisableRange<double> internalRange (float minimum, float maximum, float interval)
    {
        // 0 to 1 with an interval of 0.01 is an ordinary range; a minimum and maximum of 5 and 5
        // take the field-by-field path.
        if (maximum > minimum)
            return { minimum, maximum, interval };

        juce::NormalisableRange<double> range;
        range.start = minimum;
        range.end = minimum;
        range.interval = interval;
        return range;
    }
}

GenEditor::GenEditor (GenWrapper& w)
    : wrapper (&w)
{
    // Set here, on the message thread, so that async callbacks from other threads only copy it.
    weakSelf = this;
    initUiElementsForGenParameters();

    // A ValueTree copy refers to the same shared tree, so changes made through
    // wrapper->internalsTree reach this listener.
    internals = wrapper->internalsTree;
    internals.addListener (this);

    initUiElementsForInternalGenParameters();

    // The label column is 200 pixels wide.
    holder = std::make_unique<UiElementHolder> (*this, 200);

    for (auto* c : comboBoxes)
        holder->addAndMakeVisible (c);
    for (auto* b : buttons)
        holder->addAndMakeVisible (b);
    for (auto* s : sliders)
    {
        s->setSliderStyle (juce::Slider::LinearHorizontal);
        holder->addAndMakeVisible (s);
    }
    for (auto* s : internalSliders)
    {
        s->setSliderStyle (juce::Slider::LinearHorizontal);
        holder->addAndMakeVisible (s);
    }

    holder->setVisible (true);
    // The viewport does not own the holder; the unique_ptr does.
    viewport.setViewedComponent (holder.get(), false);
    addAndMakeVisible (viewport);

    resized();
}

GenEditor::~GenEditor()
{
    internals.removeListener (this);
    // The viewport must not point at the holder once the holder is gone.
    viewport.setViewedComponent (nullptr, false);
}

void GenEditor::initUiElementsForGenParameters()
{
    // Copies are taken, so indexing below needs no further access to the wrapper.
    const auto ids = wrapper->paramIds;
    const auto names = wrapper->paramNames;
    const auto types = wrapper->paramTypes;
    const auto units = wrapper->paramUnits;
    auto& apvts = wrapper->apvts;

    // A type matching none of the cases adds no control.
    for (int i = 0; i < types.size(); ++i)
    {
        const auto id = entryOrEmpty (ids, i);
        const auto name = entryOrEmpty (names, i);
        // Types match in any letter case.
        const auto type = entryOrEmpty (types, i).toLowerCase();
        const auto unit = entryOrEmpty (units, i);

        if (type == "slider" || type == "float")
        {
            auto* slider = sliders.add (new ZibAudio::ThreadSafeSlider (name));
            if (unit.length() >= 3 && unit.endsWith ("Off"))
                slider->offAtMinimum = true;

            // The parameter is looked up by the lowercase form of its id.
            sliderAttachments.add (attachmentFor<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, id.toLowerCase(), *slider));

            ZibAudio::SliderLabel::Translator* translator = nullptr;
            // Ids containing "sync" in any case get a note-value label.
            if (id.containsIgnoreCase ("sync"))
                translator = new ZibAudio::SliderLabel::NoteValueTranslator();
            sliderLabels.add (new ZibAudio::SliderLabel (*slider, true, translator));
        }
        else if (type == "list")
        {
            auto* box = comboBoxes.add (new juce::ComboBox (name));
            // Items are found by the parameter's index i, not by the combo box's own index; item
            // IDs start at 1.
            if (juce::isPositiveAndBelow (i, wrapper->paramListItems.size()))
                box->addItemList (wrapper->paramListItems.getReference (i), 1);
            comboBoxAttachments.add (attachmentFor<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (apvts, id.toLowerCase(), *box));
        }
        else if (type == "toggle" || type == "bool")
        {
            auto* button = buttons.add (new ZibAudio::ThreadSafeButton (name));
            buttonAttachments.add (attachmentFor<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, id.toLowerCase(), *button));
        }
    }
}

void GenEditor::initUiElementsForInternalGenParameters()
{
    for (int j = 0; j < internals.getNumChildren(); ++j)
    {
        const auto child = internals.getChild (j);
        const auto type = child.getProperty ("paramType").toString();
        const auto interval = (float) (double) child.getProperty ("paramInterval", 0.0);
        const auto value = (float) (double) child.getProperty (valueId, 0.0);
        const auto minimum = (float) (double) child.getProperty ("paramMin", 0.0);
        const auto maximum = (float) (double) child.getProperty ("paramMax", 0.0);

        // Only slider children get a control; every other child type is skipped.
        if (type != "slider")
            continue;

        // The slider's name is the child's type, which moveInternalSlider matches against.
        auto* slider = internalSliders.add (new ZibAudio::ThreadSafeSlider (child.getType().toString()));
        slider->setNormalisableRange (internalRange (minimum, maximum, interval));
        slider->setDoubleClickReturnValue (true, value);
        // The initial value is set without notification, so construction writes nothing back to
        // the tree.
        slider->setValue (value, juce::dontSendNotification);

        // Only the user's own gestures go back into the tree; values typed into the text box or
        // set from the tree stay on the slider.
        slider->onValueChange = [this, slider, j]
        {
            // The check uses the mouse buttons held at the time of the change, not which component
            // was clicked.
            if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
                wrapper->internalsTree.getChild (j).setProperty (valueId, slider->getValue(), nullptr);
        };
    }
}

void GenEditor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != valueId)
        return;

    const auto type = tree.getType();
    const double value = tree.getProperty (valueId, 0.0);

    // On the message thread, the slider moves at once, inside the notification.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        moveInternalSlider (type, value);
        return;
    }

    // Components belong to the message thread: a change made elsewhere is applied there.
    juce::MessageManager::callAsync ([weakThis = weakSelf, type, value]
    {
        // The weak reference is null once the editor is gone, so a late callback does nothing.
        if (auto* self = weakThis.get())
            self->moveInternalSlider (type, value);
    });
}

void GenEditor::moveInternalSlider (const juce::Identifier& type, double value)
{
    for (auto* slider : internalSliders)
    {
        // The first slider with the child's type name wins; a type with no slider is ignored.
        if (slider->getName() == type.toString())
        {
            // The notification runs onValueChange, which writes back only while a mouse button is
            // down.
            slider->setValue (value, juce::sendNotification);
            return;
        }
    }
}

int GenEditor::getNumControls() const noexcept
{
    return sliders.size() + buttons.size() + comboBoxes.size() + internalSliders.size();
}

void GenEditor::paint (juce::Graphics&)
{
}

void GenEditor::resized()
{
    // Each row is controlGap plus controlHeight, 13 + 25 = 38, the same as rowHeight. Five
    // controls give a holder 190 pixels tall.
    holder->setSize (getWidth(), rowHeight * getNumControls());
    viewport.setBounds (getLocalBounds());
}

//==============================================================================
GenEditor::UiElementHolder::UiElementHolder (GenEditor& e, int width)
    : editor (e), labelWidth (width)
{
}

GenEditor::UiElementHolder::~UiElementHolder() = default;

void GenEditor::UiElementHolder::resized()
{
    auto area = getLocalBounds();
    // jmin keeps each cut within the width, so a narrow holder is never cut past zero.
    area.removeFromRight (juce::jmin (scrollBarRoom, area.getWidth()));
    area.removeFromLeft (juce::jmin (labelWidth, area.getWidth()));

    auto place = [&area] (juce::Component& c)
    {
        area.removeFromTop (controlGap);
        c.setBounds (area.removeFromTop (controlHeight));
    };

    auto placeSlider = [&place] (juce::Slider& s)
    {
        place (s);
        s.setTextBoxStyle (juce::Slider::TextBoxRight, false, 90, controlHeight);
    };

    // The order here, buttons, combo boxes, sliders, then internal sliders, decides each control's
    // row and must match the order in paint.
    for (auto* b : editor.buttons)
        place (*b);
    for (auto* c : editor.comboBoxes)
        place (*c);
    for (auto* s : editor.sliders)
        placeSlider (*s);
    for (auto* s : editor.internalSliders)
        placeSlider (*s);
}

void GenEditor::UiElementHolder::paint (juce::Graphics& g)
{
    auto outline = [&g] (const juce::Component& c)
    {
        g.setColour (juce::Colours::grey);
        g.drawRect (c.getBounds().toFloat(), 1.0f);
    };

    auto name = [&g, this] (const juce::Component& c, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont ((float) c.getHeight() * 0.6f);
        // The name is right-aligned in the label column, 3 pixels in from each side.
        g.drawText (c.getName(), juce::Rectangle<int> (3, c.getY(), labelWidth - 6, c.getHeight()),
                    juce::Justification::right, true);
    };

    // Buttons get an outline but no name; combo boxes get neither.
    for (auto* b : editor.buttons)
        outline (*b);

    for (auto* s : editor.sliders)
    {
        outline (*s);
        // A name containing "DBG" is drawn in red.
        name (*s, s->getName().contains ("DBG") ? juce::Colours::red : juce::Colours::white);
    }

    for (auto* s : editor.internalSliders)
    {
        outline (*s);
        // Internal sliders are named in orange, which sets them apart from host parameters.
        name (*s, juce::Colours::orange);
    }
}
