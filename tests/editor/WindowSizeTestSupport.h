/*
 * Supplies the smallest concrete AudioProcessor and AudioProcessorEditor pair. Every pure virtual
 * of the processor is overridden with an empty body or a constant, and the editor does nothing but
 * give itself a 1000 x 400 size when constructed.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A processor that does nothing and a plain editor for it, for testing widgets that look for
// their editor among their parents.
namespace WindowSizeTest
{
    struct SilentProcessor : public juce::AudioProcessor
    {
        const juce::String getName() const override { return "Silent"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        using juce::AudioProcessor::processBlock;
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        // No editor is created or reported, so tests construct PlainEditor themselves.
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        // One program at index 0 satisfies the processor interface, and renaming it has no effect.
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };

    struct PlainEditor : public juce::AudioProcessorEditor
    {
        explicit PlainEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (1000, 400); }
    };
}
