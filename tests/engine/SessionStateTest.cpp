/*
 * Tests saving and restoring the session state: the layout of the written tree, a round trip into
 * a fresh instance, a bare PARAMS tree with missing, unknown and non-finite values, a preset path
 * that no longer exists, and damaged or hostile data that must not crash or change anything
 * invalid. The helpers serialise a processor, list its parameters in plain units, and feed a
 * hand-built ValueTree through setStateInformation as a host would.
 */
#include "ProcessorFixtures.h"

#include "engine/StateIdentifiers.h"
#include "presets/Presets.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
    juce::MemoryBlock stateOf (ZibAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    std::vector<float> plainValues (ZibAudioProcessor& processor)
    {
        std::vector<float> values;
        for (auto* p : processor.getParameters())
        {
            auto* ranged = static_cast<juce::RangedAudioParameter*> (p);
            // Converting each value out of the 0..1 range gives plain units, so two processors
            // compare by the values a user sees.
            values.push_back (ranged->convertFrom0to1 (ranged->getValue()));
        }
        return values;
    }

    void apply (ZibAudioProcessor& processor, const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream stream;
        // The binary tree form is what setStateInformation reads, the same form
        // getStateInformation writes.
        tree.writeToStream (stream);
        processor.setStateInformation (stream.getData(), (int) stream.getDataSize());
    }
}

TEST (SessionState, WrittenTreeHasPropertiesThenParams)
{
    DrellowAudioProcessor processor;
    setPlain (processor, "feedback", 33);
    const auto block = stateOf (processor);

    const auto tree = juce::ValueTree::readFromData (block.getData(), block.getSize());
    ASSERT_TRUE (tree.hasType ("ZibbyParamTree"));
    // The root has exactly two children: the properties first, then the parameters.
    ASSERT_EQ (tree.getNumChildren(), 2);
    const auto properties = tree.getChild (0);
    EXPECT_TRUE (properties.hasType ("ZibbyProperties"));
    EXPECT_EQ (properties.getPropertyName (0).toString(), "currentlySelectedPreset");
    EXPECT_EQ (properties.getPropertyName (1).toString(), "currentlySelectedPresetModified");
    EXPECT_EQ (properties["currentlySelectedPreset"].toString(), "");

    const auto params = tree.getChild (1);
    EXPECT_TRUE (params.hasType ("PARAMS"));
    // One PARAM child per parameter, matching the nineteen parameters of the processor.
    EXPECT_EQ (params.getNumChildren(), 19);
    EXPECT_FLOAT_EQ ((float) params.getChildWithProperty ("id", "feedback")["value"], 33.0f);
}

TEST (SessionState, RoundTripIntoAnotherInstance)
{
    DrellowAudioProcessor source;
    setPlain (source, "feedback", 42);
    setPlain (source, "tape2speed", 2);
    setPlain (source, "timemode", 0);
    setPlain (source, "tape1gain", -7.5f);
    source.presets->currentPresetModified = true;
    const auto block = stateOf (source);

    DrellowAudioProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    // Every parameter must come back in plain units and also reach the patch state, as Tape2Speed
    // and TimeMode show.
    EXPECT_EQ (plainValues (target), plainValues (source));
    EXPECT_EQ (dspOf (target).Tape2Speed.load(), 2.0);
    EXPECT_EQ (dspOf (target).TimeMode.load(), 0.0);
    EXPECT_EQ (target.genWrapper->apvts.state.getType().toString(), "PARAMS");

    // Reading does not clear the undo history.
    auto& undo = target.genWrapper->undoManager;
    undo.beginNewTransaction();
    // An edit made through the undo manager, so there is something to undo.
    target.genWrapper->apvts.state.getChildWithProperty ("id", "mix").setProperty ("value", 10.0, &undo);
    undo.beginNewTransaction();
    ASSERT_TRUE (undo.canUndo());
    target.setStateInformation (block.getData(), (int) block.getSize());
    // Restoring the same state must leave that edit undoable.
    EXPECT_TRUE (target.genWrapper->undoManager.canUndo());
}

TEST (SessionState, BareParamsTreeAndItsEdgeCases)
{
    DrellowAudioProcessor processor;
    setPlain (processor, "spread", 20);
    processor.presets->currentPreset = juce::File ("/tmp/some.drellowpreset");
    // Preset fields set before applying a bare PARAMS tree, to check that such a tree leaves them
    // as they are.
    processor.presets->loadDefaultPreset = true;

    juce::ValueTree params ("PARAMS");
    auto add = [&] (const char* id, juce::var value)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", id, nullptr);
        if (! value.isVoid())
            child.setProperty ("value", value, nullptr);
        params.appendChild (child, nullptr);
    };
    add ("feedback", 55.0);
    add ("feedbackamount", 10.0); // unknown ids are ignored
    // Not the id of the spread parameter, so spread keeps its 20.
    add ("tapespread", 10.0);
    // A PARAM without a value resets to its default, which gives 100 for mix as checked below.
    add ("mix", {});              // no value: the default
    add ("tape1age", std::numeric_limits<double>::quiet_NaN());
    add ("tape1shine", std::numeric_limits<double>::infinity());

    // Set after the tree was built, so the restore must overwrite mix and must keep tape1age.
    setPlain (processor, "mix", 30);
    setPlain (processor, "tape1age", 12);
    apply (processor, params);

    EXPECT_EQ (dspOf (processor).Feedback.load(), 55.0);
    EXPECT_EQ (dspOf (processor).Mix.load(), 100.0);
    EXPECT_EQ (dspOf (processor).Spread.load(), 20.0);   // missing: keeps its value
    EXPECT_EQ (dspOf (processor).Tape1Age.load(), 12.0); // non-finite: keeps its value
    // An infinite value does not reach the patch: tape1shine ends at 50.
    EXPECT_EQ (dspOf (processor).Tape1Shine.load(), 50.0);
    EXPECT_FLOAT_EQ (parameterNamed (processor, "tape1age").convertFrom0to1 (parameterNamed (processor, "tape1age").getValue()), 12.0f);
    EXPECT_EQ (processor.presets->currentPreset, juce::File ("/tmp/some.drellowpreset"));
    EXPECT_TRUE (processor.presets->loadDefaultPreset.load());
    // A bare tree marks the current preset as modified while keeping its file and default flag.
    EXPECT_TRUE (processor.presets->currentPresetModified.load());
}

TEST (SessionState, MissingPresetFileLeavesPresetAndFlag)
{
    DrellowAudioProcessor source;
    setPlain (source, "feedback", 12);
    // A real state whose preset path is then pointed at a file that does not exist.
    auto tree = juce::ValueTree::readFromData (stateOf (source).getData(), stateOf (source).getSize());
    tree.getChild (0).setProperty ("currentlySelectedPreset", "/nonexistent/folder/x.drellowpreset", nullptr);
    tree.getChild (0).setProperty ("currentlySelectedPresetModified", true, nullptr);

    DrellowAudioProcessor target;
    target.presets->currentPresetModified = false;
    apply (target, tree);
    EXPECT_EQ (dspOf (target).Feedback.load(), 12.0);
    // The missing file is not taken over and the default flag stays off, while the parameters are
    // still applied.
    EXPECT_EQ (target.presets->currentPreset, juce::File());
    EXPECT_FALSE (target.presets->loadDefaultPreset.load());
}

TEST (SessionState, BadBlobsNeverCrashAndChangeNothingInvalid)
{
    DrellowAudioProcessor source;
    setPlain (source, "feedback", 61);
    setPlain (source, "tape1speed", 0);
    const auto good = stateOf (source);

    DrellowAudioProcessor target;
    setPlain (target, "feedback", 7);
    const auto before = plainValues (target);

    // Empty input, with a null pointer or a zero length, changes no parameter.
    target.setStateInformation (nullptr, 0);
    target.setStateInformation (good.getData(), 0);
    EXPECT_EQ (plainValues (target), before);

    // Every truncation.
    for (size_t length = 1; length < good.getSize(); ++length)
        target.setStateInformation (good.getData(), (int) length);

    // Random bytes and bit flips.
    std::mt19937 random (1234);
    for (int round = 0; round < 300; ++round)
    {
        // Junk blobs of 1 to 600 bytes.
        juce::MemoryBlock junk (1 + random() % 600);
        for (size_t i = 0; i < junk.getSize(); ++i)
            junk[i] = (char) random();
        target.setStateInformation (junk.getData(), (int) junk.getSize());

        juce::MemoryBlock flipped (good);
        for (int flips = 0; flips < 3; ++flips)
            flipped[random() % flipped.getSize()] ^= (char) (1 << (random() % 8));
        target.setStateInformation (flipped.getData(), (int) flipped.getSize());
    }

    // Whatever was accepted, no parameter in plain units and no patch value from index 1 on may be
    // NaN or infinite.
    for (auto value : plainValues (target))
        EXPECT_TRUE (std::isfinite (value));
    auto& dsp = dspOf (target);
    for (int i = 1; i < DspPatch::numParams; ++i)
        EXPECT_TRUE (std::isfinite (dsp.parameterValue (i)));

    // A well-formed state still applies afterwards.
    target.setStateInformation (good.getData(), (int) good.getSize());
    // All the bad input before must not stop a valid state from restoring every parameter.
    EXPECT_EQ (plainValues (target), plainValues (source));
}

TEST (SessionState, HostileCountsAndNestingAreRefused)
{
    DrellowAudioProcessor target;
    setPlain (target, "feedback", 9);

    // "PARAMS", no properties, then a child count of two billion.
    const unsigned char hugeChildren[] = { 'P', 'A', 'R', 'A', 'M', 'S', 0, 0, 4, 0x00, 0x94, 0x35, 0x77 };
    target.setStateInformation (hugeChildren, (int) sizeof (hugeChildren));

    // A property holding a binary value that claims two gigabytes.
    const unsigned char hugeBinary[] = { 'P', 'A', 'R', 'A', 'M', 'S', 0, 1, 1, 'x', 0, 4, 0xff, 0xff, 0xff, 0x7f, 8, 0 };
    target.setStateInformation (hugeBinary, (int) sizeof (hugeBinary));

    // Deep nesting: each level is a tree with one child.
    juce::MemoryOutputStream deep;
    // 200000 levels deep, so nesting this far must be refused rather than followed.
    for (int level = 0; level < 200000; ++level)
    {
        deep.writeString ("PARAMS");
        deep.writeCompressedInt (0);
        deep.writeCompressedInt (1);
    }
    target.setStateInformation (deep.getData(), (int) deep.getDataSize());

    // None of the three inputs may change the parameters.
    EXPECT_EQ (dspOf (target).Feedback.load(), 9.0);
}
