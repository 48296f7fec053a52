/*
 * Tests how DrellowAudioProcessor exposes the patch to a host. It checks the nineteen host
 * parameters in order, with ids, ranges, labels, defaults and patch indices, plus the wrapper's
 * parallel lookup tables. It checks value texts in both directions. It also checks the route of a
 * change to the patch: values are clamped, and a NaN is refused with the host parameter put back.
 * The processor-level helpers come from ProcessorFixtures.h.
 */
#include "ProcessorFixtures.h"

#include <gtest/gtest.h>

TEST (HostParameters, NineteenParametersInPatchOrder)
{
    DrellowAudioProcessor processor;

    struct Case { const char* id; const char* name; const char* kind; float min, max, step, def; const char* label; int dspIndex; };
    // The patch indices skip 0, which is the tape buffer, and 3 and 4, which appear below as
    // targets of playhead fields.
    const Case cases[] = {
        { "tape1speed", "Tape1 Speed", "choice", 0, 2, 1, 1, "", 1 },
        { "tape2speed", "Tape2 Speed", "choice", 0, 2, 1, 1, "", 2 },
        { "feedback", "Feedback", "float", 0, 95, 1, 0, "%", 5 },
        { "mix", "Mix", "float", 0, 100, 1, 100, "%", 6 },
        { "spread", "Spread", "float", 0, 100, 1, 75, "%", 7 },
        { "tape1age", "Tape1 Age", "float", 0, 100, 1, 0, "%", 8 },
        { "tape1gain", "Tape1 Gain", "float", -12, 12, 0.1f, 0, "dB", 9 },
        { "tape1shine", "Tape1 Shine", "float", 0, 100, 1, 50, "%", 10 },
        { "tape2age", "Tape2 Age", "float", 0, 100, 1, 0, "%", 11 },
        { "tape2gain", "Tape2 Gain", "float", -12, 12, 0.1f, 0, "dB", 12 },
        { "tape2shine", "Tape2 Shine", "float", 0, 100, 1, 50, "%", 13 },
        { "timems", "Time Ms", "float", 10, 4000, 1, 1000, "Ms", 14 },
        { "timenotes", "Time Notes", "float", 5, 20, 1, 14, "Notes", 15 },
        { "freeze", "Freeze", "toggle", 0, 1, 1, 0, "", 16 },
        { "tape1reverse", "Tape1 Reverse", "toggle", 0, 1, 1, 0, "", 17 },
        { "tape1", "Tape1", "toggle", 0, 1, 1, 1, "", 18 },
        { "tape2reverse", "Tape2 Reverse", "toggle", 0, 1, 1, 1, "", 19 },
        { "tape2", "Tape2", "toggle", 0, 1, 1, 1, "", 20 },
        { "timemode", "Time Mode", "toggle", 0, 1, 1, 1, "", 21 },
    };

    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 19);
    auto& wrapper = *processor.genWrapper;

    for (int position = 0; position < 19; ++position)
    {
        const auto& c = cases[position];
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[position]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (c.id);

        EXPECT_EQ (parameter->paramID, juce::String (c.id));
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getName (100), juce::String (c.name));
        EXPECT_EQ (parameter->getLabel(), juce::String (c.label));
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (range.start, c.min);
        EXPECT_EQ (range.end, c.max);
        EXPECT_EQ (range.skew, 1.0f);
        // The interval is checked only for float parameters; choice and toggle rows only check
        // their range.
        if (juce::String (c.kind) == "float")
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
            EXPECT_EQ (range.interval, c.step);
        }
        // The default is compared in plain units after converting the normalised default back.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (parameter->getDefaultValue()), c.def);

        EXPECT_EQ (wrapper.paramIds[position], juce::String (c.id));
        EXPECT_EQ (wrapper.paramNames[position], juce::String (c.name));
        EXPECT_EQ (wrapper.paramDspIndices[position], c.dspIndex);
    }

    // The wrapper records a kind ("list", "slider", "toggle") and a unit for each position.
    // Position 15, the "Tape1" toggle, has the unit "Enabled".
    EXPECT_EQ (wrapper.paramTypes[0], "list");
    EXPECT_EQ (wrapper.paramTypes[2], "slider");
    EXPECT_EQ (wrapper.paramTypes[18], "toggle");
    EXPECT_EQ (wrapper.paramUnits[2], "Percent");
    EXPECT_EQ (wrapper.paramUnits[0], "");
    EXPECT_EQ (wrapper.paramUnits[15], "Enabled");
    EXPECT_EQ (wrapper.paramListItems[1], juce::StringArray ({ "Slow", "Normal", "Fast" }));
    EXPECT_TRUE (wrapper.paramListItems[2].isEmpty());

    // Fourteen playhead fields are routed into the patch: the first to index 3 and the tenth to
    // index 4.
    EXPECT_EQ (wrapper.playheadParamIndices.size(), 14);
    EXPECT_EQ (wrapper.playheadParamIndices[0], 3);
    EXPECT_EQ (wrapper.playheadParamIndices[9], 4);
    EXPECT_EQ (wrapper.playheadFieldNames[7], "playhead_ppqPositionOfLastBarStart");
    EXPECT_EQ (wrapper.bufferParamIndices, juce::Array<int> ({ 0 }));
    // The one tape buffer is registered at patch index 0 with the same 2,000,000 frames a fresh
    // state allocates.
    EXPECT_EQ (wrapper.bufferParamLengths, juce::Array<int> ({ 2000000 }));
    // There is no latency parameter, no internals children and no spike outputs.
    EXPECT_EQ (wrapper.latencyIndex, -1);
    EXPECT_EQ (wrapper.internalsTree.getNumChildren(), 0);
    EXPECT_TRUE (wrapper.sampleSpikeOutputs.isEmpty());

    // The state tree is ready for the preset component at once.
    EXPECT_TRUE (wrapper.apvts.state.hasType ("PARAMS"));
    // One child per host parameter sits under a "PARAMS" root, ready before any editor exists.
    EXPECT_EQ (wrapper.apvts.state.getNumChildren(), 19);
}

TEST (HostParameters, ValueTextsAsTheHostShowsThem)
{
    DrellowAudioProcessor processor;

    struct Case { const char* id; float plain; const char* text; };
    // Note values 5 to 20 are shown as fractions: 5 is "1/32", 14 is "1/4" and 20 is "2/1".
    const Case cases[] = {
        { "feedback", 95, "95" },      { "tape1gain", -12, "-12.0" }, { "tape2gain", 2.5f, "2.5" },
        { "timems", 1000, "1000" },    { "timenotes", 14, "1/4" },    { "timenotes", 5, "1/32" },
        { "timenotes", 20, "2/1" },    { "tape1", 0, "Disabled" },    { "tape1", 1, "Enabled" },
        { "freeze", 1, "On" },         { "timemode", 0, "Time" },     { "timemode", 1, "Sync" },
        { "tape1speed", 0, "Slow" },   { "tape2speed", 2, "Fast" },
    };

    for (const auto& c : cases)
    {
        auto& parameter = parameterNamed (processor, c.id);
        EXPECT_EQ (parameter.getText (parameter.convertTo0to1 (c.plain), 1024), juce::String (c.text)) << c.id << " " << c.plain;
    }

    auto& notes = parameterNamed (processor, "timenotes");
    // Typed texts "1/64T" and "4/1" land on the range ends 5 and 20.
    EXPECT_FLOAT_EQ (notes.convertFrom0to1 (notes.getValueForText ("1/64T")), 5.0f);
    EXPECT_FLOAT_EQ (notes.convertFrom0to1 (notes.getValueForText ("4/1")), 20.0f);
    auto& freeze = parameterNamed (processor, "freeze");
    EXPECT_EQ (freeze.getValueForText ("On"), 1.0f);
    // Text parsing is case-sensitive: "on" does not match "On" and gives 0.
    EXPECT_EQ (freeze.getValueForText ("on"), 0.0f);
}

TEST (HostParameters, ChangesReachThePatchClampedAndNonFiniteValuesAreRefused)
{
    DrellowAudioProcessor processor;
    auto& dsp = dspOf (processor);

    setPlain (processor, "feedback", 80);
    EXPECT_EQ (dsp.Feedback.load(), 80.0);
    // Calling the listener directly with 120 goes past the host range, and the patch clamps it to
    // 95.
    processor.genWrapper->parameterChanged ("feedback", 120.0f);
    EXPECT_EQ (dsp.Feedback.load(), 95.0);
    setPlain (processor, "tape1gain", -3.7f);
    auto& gain = parameterNamed (processor, "tape1gain");
    // The patch gets the host parameter's own plain value after it is snapped to the 0.1 dB step,
    // compared as a double.
    EXPECT_EQ (dsp.Tape1Gain.load(), (double) gain.convertFrom0to1 (gain.getValue()));

    setPlain (processor, "mix", 40);
    auto& mix = parameterNamed (processor, "mix");
    mix.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN()); // as a host's automation arrives
    EXPECT_EQ (dsp.Mix.load(), 40.0);
    // The refused NaN leaves the patch at 40, and the host parameter is set back to 40 as well.
    EXPECT_FLOAT_EQ (mix.convertFrom0to1 (mix.getValue()), 40.0f); // the host parameter went back too

    // An internals child would route by its paramIndex; other trees only reach the callback.
    int treeChanges = 0;
    processor.genWrapper->treeChangedCallback = [&] { ++treeChanges; };
    setPlain (processor, "spread", 10);
    // Child 0 of the state tree is a parameter node; changing its "value" property fires the tree
    // callback.
    processor.genWrapper->apvts.state.getChild (0).setProperty ("value", 2, nullptr);
    EXPECT_GT (treeChanges, 0);
}

TEST (HostParameters, InternalsChildWritesItsParameterIndex)
{
    DrellowAudioProcessor processor;
    auto& wrapper = *processor.genWrapper;

    // Paramindex 7 is Spread in the patch, whose range tops out at 100.
    juce::ValueTree child ("SpreadInternal");
    child.setProperty ("paramIndex", 7, nullptr);
    child.setProperty ("value", 50.0, nullptr);
    wrapper.internalsTree.appendChild (child, nullptr);
    // The wrapper is added as a listener by hand here so that changes to the child reach it.
    wrapper.internalsTree.addListener (&wrapper);

    child.setProperty ("value", 150.0, nullptr);
    // The internals write of 150 is clamped to Spread's maximum of 100.
    EXPECT_EQ (dspOf (processor).Spread.load(), 100.0);
}
