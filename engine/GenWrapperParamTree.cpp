// Building the host parameters and the parameter table from the patch's parameter names.
#include "GenWrapper.h"

#include "ParamNameGrammar.h"
#include "StateIdentifiers.h"
#include "ValueTexts.h"

namespace
{
    // Each field's dots become underscores below, so "playhead.bpm" is matched as "playhead_bpm"
    // against a playhead parameter's full name; a field's position here is its slot in
    // playheadParamIndices.
    const char* const playheadFields[] = {
        "playhead.bpm", "playhead.timeSigNumerator", "playhead.timeSigDenominator", "playhead.timeInSamples",
        "playhead.timeInSeconds", "playhead.editOriginTime", "playhead.ppqPosition",
        "playhead.ppqPositionOfLastBarStart", "playhead.frameRate", "playhead.isPlaying",
        "playhead.isRecording", "playhead.ppqLoopStart", "playhead.ppqLoopEnd", "playhead.isLooping",
    };

    // The range is linear (skew 1) and not symmetric, stepping by the step parsed from the name.
    // The overrides below change only the interval and the skew.
    juce::NormalisableRange<float> floatRange (const ParamNameGrammar::ParsedName& parsed, float minimum, float maximum)
    {
        juce::NormalisableRange<float> range (minimum, maximum, parsed.step, 1.0f, false);

        struct Override { const char* text; bool unitInterval; float skew; };
        static const Override overrides[] = {
            { "DetectionGain", false, 0.3f }, { "DuckAmount", false, 0.4f },
            { "CrossoverLow", true, 0.3f },   { "CrossoverMid", true, 0.3f }, { "CrossoverHigh", true, 0.3f },
            { "SubFrequency", false, 0.47f },
        };

        // The first override whose text occurs in the name wins, so the order of the table
        // matters. The match is a case-sensitive substring test, and a name that matches none
        // keeps the linear range.
        for (const auto& o : overrides)
        {
            if (parsed.name.contains (o.text))
            {
                // Crossover names step in whole units instead of the parsed step.
                range.interval = o.unitInterval ? 1.0f : parsed.step;
                range.skew = o.skew;
                break;
            }
        }
        return range;
    }

    // The unit is taken by reference. The Midipitch case clears it, so the label and the unit the
    // caller stores in paramUnits are both empty for such a parameter.
    std::unique_ptr<juce::RangedAudioParameter> makeFloatParameter (const ParamNameGrammar::ParsedName& parsed,
                                                                    juce::String& unit, float minimum, float maximum, double defaultValue)
    {
        ValueTexts::FloatToText toText;
        ValueTexts::TextToFloat fromText;

        if (unit == "Notes")
        {
            toText = ValueTexts::noteValueToText;
            fromText = ValueTexts::textToNoteValue;
        }
        else if (unit == "Midipitch")
        {
            unit = {};
            toText = ValueTexts::midiPitchToText;
            fromText = ValueTexts::textToMidiPitch;
        }
        else if (unit.endsWith ("Off"))
        {
            // Both conversions get the range's minimum, and the text side also gets the step.
            toText = ValueTexts::offAtMinimumToText (parsed.step, minimum);
            fromText = ValueTexts::textToOffAtMinimum (minimum);
        }
        else
        {
            toText = ValueTexts::floatValueToText (parsed.step);
            fromText = ValueTexts::textToFloatValue;
        }

        const auto attributes = juce::AudioParameterFloatAttributes()
                                    .withLabel (ValueTexts::toggleLabelsForUnit (unit))
                                    .withCategory (juce::AudioProcessorParameter::genericParameter)
                                    .withStringFromValueFunction (std::move (toText))
                                    .withValueFromStringFunction (std::move (fromText));

        // The default is narrowed to float here; the range comes from floatRange, with any
        // override applied.
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { parsed.id, parsed.version }, parsed.displayName,
                                                            floatRange (parsed, minimum, maximum), (float) defaultValue, attributes);
    }

    std::unique_ptr<juce::RangedAudioParameter> makeToggleParameter (const ParamNameGrammar::ParsedName& parsed, double defaultValue)
    {
        const auto labels = ValueTexts::toggleLabelsForUnit (parsed.unit);
        const auto attributes = juce::AudioParameterBoolAttributes()
                                    .withStringFromValueFunction (ValueTexts::boolValueToText (labels))
                                    .withValueFromStringFunction (ValueTexts::textToBoolValue (labels));

        // Any nonzero default, including a negative one, starts the toggle on.
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { parsed.id, parsed.version }, parsed.displayName,
                                                           defaultValue != 0.0, attributes);
    }

    // Moves children so that their types are in natural order, ignoring case; equal types keep their order.
    void sortChildrenByType (juce::ValueTree& tree)
    {
        // Each move restarts the scan from the first child, so this is a bubble sort that swaps
        // one adjacent pair per pass. Only a strictly greater pair moves, which keeps equal types
        // in order. For example, "Band10" before "Band2" swaps, because natural comparison puts 2
        // before 10.
        bool moved = true;
        while (moved)
        {
            moved = false;
            for (int i = 0; i + 1 < tree.getNumChildren(); ++i)
            {
                const auto first = tree.getChild (i).getType().toString();
                const auto second = tree.getChild (i + 1).getType().toString();
                if (first.compareNatural (second, false) > 0)
                {
                    // The two neighbours are swapped with no undo manager, so the sort leaves no
                    // undo history.
                    tree.moveChild (i + 1, i, nullptr);
                    moved = true;
                    break;
                }
            }
        }
    }
}

// The patch state must already exist, since it is dereferenced. The table arrays are only appended
// to here, and every array below that gets an entry for a host parameter is appended in the same
// step, so one index addresses the same parameter in all of them.
void GenWrapper::initParamTree()
{
    using namespace ParamNameGrammar;

    for (auto* field : playheadFields)
    {
        playheadFieldNames.add (juce::String (field).replaceCharacter ('.', '_'));
        // Every field starts at -1, meaning that no patch parameter feeds it.
        playheadParamIndices.add (-1);
    }

    auto* state = getDspState();
    const juce::String productWord = juce::String (StateIds::productName).toLowerCase();

    // i is the patch's own parameter index. Table positions differ from it whenever a parameter
    // gets no host parameter, which is why paramDspIndices maps back.
    for (int i = 0; i < state->numParams; ++i)
    {
        const auto& info = state->paramInfo[(size_t) i];
        auto parsed = parse (info.name);
        const float minimum = (float) info.outputMin;
        const float maximum = (float) info.outputMax;
        // The host default is the value the state holds now, not a value parsed from the name.
        const double defaultValue = state->parameterValue (i);
        const auto& type = parsed.type;

        std::unique_ptr<juce::RangedAudioParameter> parameter;
        juce::String unit = parsed.unit;

        if (type == "slider" || type == "float")
        {
            parameter = makeFloatParameter (parsed, unit, minimum, maximum, defaultValue);
        }
        else if (type == "list")
        {
            // The default is truncated to an item index, so 2.7 selects item 2.
            parameter = std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { parsed.id, parsed.version }, parsed.displayName,
                                                                      parsed.items, (int) defaultValue);
            unit = {};
        }
        else if (type == "toggle" || type == "bool")
        {
            parameter = makeToggleParameter (parsed, defaultValue);
        }
        else if (type == "buffer" || type == "transfer")
        {
            bufferParamIndices.add (i);
            // The length is the unit text read as an integer. Text that is not a number gives 0.
            bufferParamLengths.add (parsed.unit.getIntValue());
        }
        else if (type == "latencysamples")
        {
            // The block holds 8 zeroed bytes, the size of one double, and its address is passed
            // with the parameter write.
            latencyData.setSize (8, true);
            latencyIndex = i;
            setparameter (*state, i, 0.0, static_cast<double*> (latencyData.getData()));
        }
        else if (type == "playhead")
        {
            // A playhead name that is not among the known fields is ignored.
            const int field = playheadFieldNames.indexOf (parsed.fullName);
            if (field >= 0)
                playheadParamIndices.set (field, i);
        }
        else if (type == "internal")
        {
            const auto word = beforeFirst (parsed.name, " ").toLowerCase();

            if (word == "parameterchange")
                internalParameterChangeIndex = i;
            else if (word == "blocksize")
                internalBlockSizeIndex = i;
            else if (word == productWord)
            {
                // This reads fields after the lowercased product word. For example, with word
                // "prod" and full name "x_prod_gain_band_0_25", a is "gain_band_0_25", paramType
                // is "gain", childType is "band", d is "0_25" and interval is 0.25. The match is
                // case-sensitive, and if word + "_" is absent, childType is empty and no child is
                // made.
                const auto& n = parsed.fullName;
                const int at = n.indexOf (word + "_");
                const juce::String a = at < 0 ? juce::String() : n.substring (at + word.length() + 1);
                const juce::String paramType = beforeFirst (a, "_");
                const juce::String childType = beforeFirst (afterFirst (a, "_"), "_");
                const int dAt = a.indexOf (childType + "_");
                const juce::String d = dAt < 0 ? juce::String() : a.substring (dAt + childType.length() + 1);
                const float interval = (beforeFirst (d, "_") + "." + afterLast (a, "_")).getFloatValue();

                if (childType.isNotEmpty())
                {
                    juce::ValueTree child { juce::Identifier (childType) };
                    child.setProperty (StateIds::paramIndex, i, nullptr);
                    child.setProperty (StateIds::paramType, paramType, nullptr);
                    child.setProperty (StateIds::paramInterval, (double) interval, nullptr);
                    child.setProperty (StateIds::paramMin, (double) minimum, nullptr);
                    child.setProperty (StateIds::paramMax, (double) maximum, nullptr);
                    child.setProperty (StateIds::value, defaultValue, nullptr);
                    // Each child is inserted at the front, so after the stable sort, children of
                    // one type end up in reverse patch order.
                    internalsTree.addChild (child, 0, nullptr);
                }
            }
        }

        // Only parameters that received a host parameter enter the table.
        if (parameter != nullptr)
        {
            apvts.createAndAddParameter (std::move (parameter));
            paramTypes.add (type);
            paramIds.add (parsed.id);
            paramNames.add (parsed.displayName);
            paramDspIndices.add (i);
            paramListItems.add (type == "list" ? parsed.items : juce::StringArray());
            // The listener is added after the parameter exists in apvts, so parameterChanged
            // receives its changes.
            apvts.addParameterListener (parsed.id, this);
            paramUnits.add (unit);
        }
    }

    // With skipParamsState set, apvts.state is left as it was and nothing here listens to it.
    if (! skipParamsState)
    {
        apvts.state = juce::ValueTree (StateIds::PARAMS);
        apvts.state.addListener (this);
    }

    if (internalsTree.getNumChildren() > 0)
    {
        // Sorting happens before this object listens, so the moves are not reported to it.
        sortChildrenByType (internalsTree);
        internalsTree.addListener (this);
    }

    // Unlike the rest of the table, this list is cleared before it is filled. It collects the
    // outputs whose names contain "sampleSpike_".
    sampleSpikeOutputs.clear();
    for (int o = 0; o < state->numOutputs; ++o)
        if (juce::String (state->outputNames[o]).contains ("sampleSpike_"))
            sampleSpikeOutputs.add (o);
}
