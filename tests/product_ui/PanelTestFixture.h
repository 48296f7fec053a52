#pragma once

#include "editor/GenEditor.h"
#include "engine/DrellowAudioProcessor.h"
#include "product_ui/ProductPanel.h"

#include <gtest/gtest.h>

#include <memory>

namespace PanelTest
{
    // A product processor, its generic editor (owner of the controls) and a panel on them,
    // laid out at a given size. The panel can be destroyed alone, as the editor does first.
    struct PanelFixture : ::testing::Test
    {
        DrellowAudioProcessor processor;
        std::unique_ptr<GenEditor> controls = std::make_unique<GenEditor> (*processor.genWrapper);
        std::unique_ptr<DrellowUI::UI> panel;

        void makePanel (int width = 983, int height = 400)
        {
            panel = std::make_unique<DrellowUI::UI> (processor.oscilloscopeProcessor, controls->sliders,
                                                     controls->buttons, controls->comboBoxes);
            panel->setBounds (0, 0, width, height);
        }

        // Sets a host parameter as the host would, and lets the attachments follow.
        void setParameter (const juce::String& id, float normalised)
        {
            auto* parameter = processor.genWrapper->apvts.getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            parameter->setValueNotifyingHost (normalised);
        }

        float parameterValue (const juce::String& id)
        {
            return processor.genWrapper->apvts.getParameter (id)->getValue();
        }

        ZibAudio::ThreadSafeSlider& slider (int index) { return *controls->sliders[index]; }
        ZibAudio::ThreadSafeButton& toggle (int index) { return *controls->buttons[index]; }

        juce::uint32 laneColour (int lane) { return processor.oscilloscopeProcessor.channelInfo.channels[lane]->colour.load(); }
        juce::uint8 laneAlpha (int lane) { return (juce::uint8) (laneColour (lane) >> 24); }
    };

    // Counts the repaints a component asks for.
    struct RepaintCounter : juce::CachedComponentImage
    {
        int* count;
        explicit RepaintCounter (int& c) : count (&c) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++*count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++*count; return true; }
        void releaseResources() override {}
    };
}
