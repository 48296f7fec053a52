// The plug-in as a DAW's scanner and parameter list see it: description, the 19 parameters plus the
// wrapper's bypass, their value texts, and the bus layouts the plug-in accepts.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
    // Marks a parameter row as not discrete. Rows with this value are checked only for isDiscrete
    // being false, and their step count is never compared.
    constexpr int continuous = 0;

    // One row per plug-in parameter, in the order the host lists them. The test compares row i
    // against the host's parameter i, so reordering rows breaks that test even if the plug-in is
    // unchanged.
    struct ExpectedParameter
    {
        const char* id;      // the plug-in's parameter id; the host sees its hash as the VST3 id
        const char* name;
        const char* label;
        int steps;           // discrete step count, or `continuous`
        float defaultValue;  // normalised
        // The texts getText gives at normalised 0 and at normalised 1, the two ends of the range.
        const char* textAtMin;
        const char* textAtMax;
    };

    // There are 19 rows. The defaults are normalised from plain values. For example, Time Ms spans
    // 10 to 4000, a width of 3990, so 1000 ms gives 990/3990 ≈ 0.248. Time Notes spans 15 steps
    // from index 5, so index 14 gives 9/15 = 0.6.
    const ExpectedParameter expectedParameters[] = {
        { "tape1speed",   "Tape1 Speed",   "",      3,          0.5f,                        "Slow",     "Fast" },
        { "tape2speed",   "Tape2 Speed",   "",      3,          0.5f,                        "Slow",     "Fast" },
        { "feedback",     "Feedback",      "%",     continuous, 0.0f,                        "0",        "95" },
        { "mix",          "Mix",           "%",     continuous, 1.0f,                        "0",        "100" },
        { "spread",       "Spread",        "%",     continuous, 0.75f,                       "0",        "100" },
        { "tape1age",     "Tape1 Age",     "%",     continuous, 0.0f,                        "0",        "100" },
        { "tape1gain",    "Tape1 Gain",    "dB",    continuous, 0.5f,                        "-12.0",    "12.0" },
        { "tape1shine",   "Tape1 Shine",   "%",     continuous, 0.5f,                        "0",        "100" },
        { "tape2age",     "Tape2 Age",     "%",     continuous, 0.0f,                        "0",        "100" },
        { "tape2gain",    "Tape2 Gain",    "dB",    continuous, 0.5f,                        "-12.0",    "12.0" },
        { "tape2shine",   "Tape2 Shine",   "%",     continuous, 0.5f,                        "0",        "100" },
        { "timems",       "Time Ms",       "Ms",    continuous, (1000.0f - 10.0f) / 3990.0f, "10",       "4000" },
        { "timenotes",    "Time Notes",    "Notes", continuous, (14.0f - 5.0f) / 15.0f,      "1/32",     "2/1" },
        { "freeze",       "Freeze",        "",      2,          0.0f,                        "Off",      "On" },
        { "tape1reverse", "Tape1 Reverse", "",      2,          0.0f,                        "Off",      "On" },
        { "tape1",        "Tape1",         "",      2,          1.0f,                        "Disabled", "Enabled" },
        { "tape2reverse", "Tape2 Reverse", "",      2,          1.0f,                        "Off",      "On" },
        { "tape2",        "Tape2",         "",      2,          1.0f,                        "Disabled", "Enabled" },
        { "timemode",     "Time Mode",     "",      2,          1.0f,                        "Time",     "Sync" },
    };

    // The VST3 id a JUCE-built plug-in gives a parameter: the id string's hash with the top bit clear.
    juce::String hostParameterId (const char* id)
    {
        // The signed hash is cast to uint32 before masking, so the result is a non-negative
        // number. It is then turned into a decimal string, because getParameterID returns the VST3
        // id as text.
        return juce::String ((juce::uint32) juce::String (id).hashCode() & 0x7FFFFFFFu);
    }

    // Each test gets a freshly created instance. Layout changes or parameter values set in one
    // test cannot carry over into another.
    class HostedInstance : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            instance = HostedPlugin::create();
            // ASSERT stops the test here when the plug-in cannot be created, so every test body
            // can use instance without a null check.
            ASSERT_NE (instance, nullptr);
        }

        std::unique_ptr<juce::AudioPluginInstance> instance;
    };
}

// Checks only the description a scanner reads, without creating an instance.
TEST (HostedDescription, IdentifiesAStereoEffectByZibAudio)
{
    const auto d = HostedPlugin::description();

    EXPECT_EQ (d.name, "Drellow");
    EXPECT_EQ (d.descriptiveName, "Drellow");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.manufacturerName, "Zib Audio");
    EXPECT_EQ (d.version, "1.7.2");
    // Uses contains rather than equality, so extra text around the sub-category string still
    // passes. On failure the full category is printed.
    EXPECT_TRUE (d.category.contains ("Fx|Modulation|Pitch Shift")) << d.category;
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);
    // Compares as File objects, so the identifier is checked as the bundle folder's path rather
    // than as raw text.
    EXPECT_EQ (juce::File (d.fileOrIdentifier), HostedPlugin::bundleFolder());
}

TEST_F (HostedInstance, HasTwoStereoBusesNoMidiAndAnEditor)
{
    EXPECT_EQ (instance->getName(), "Drellow");
    EXPECT_EQ (instance->getBusCount (true), 1);
    EXPECT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (instance->getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_TRUE (instance->hasEditor());
    EXPECT_EQ (instance->getLatencySamples(), 0);
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    // Accepts either no program or a single one.
    EXPECT_LE (instance->getNumPrograms(), 1);
}

TEST_F (HostedInstance, ListsNineteenParametersThenTheWrappersBypass)
{
    const auto& params = instance->getParameters();
    constexpr int numExpected = (int) std::size (expectedParameters);
    // One more entry than the table: the wrapper's bypass is appended after the plug-in's own
    // parameters.
    ASSERT_EQ (params.size(), numExpected + 1) << "19 parameters and the bypass; no program-change parameter";

    for (int i = 0; i < numExpected; ++i)
    {
        const auto& want = expectedParameters[i];
        auto* p = params[i];
        SCOPED_TRACE (want.name);

        // A maximum length of 128 keeps names from being shortened before they are compared.
        EXPECT_EQ (p->getName (128), want.name);
        EXPECT_EQ (p->getLabel(), want.label);
        // The cast relies on hosted parameters being HostedAudioProcessorParameter objects, which
        // expose the VST3 id as a string.
        EXPECT_EQ (static_cast<juce::HostedAudioProcessorParameter*> (p)->getParameterID(), hostParameterId (want.id));
        EXPECT_TRUE (p->isAutomatable());

        if (want.steps == continuous)
        {
            EXPECT_FALSE (p->isDiscrete());
        }
        else
        {
            EXPECT_TRUE (p->isDiscrete());
            EXPECT_EQ (p->getNumSteps(), want.steps);
        }

        // The 1e-6 tolerance allows for float rounding in the table's derived defaults, such as
        // 990/3990.
        EXPECT_NEAR (p->getDefaultValue(), want.defaultValue, 1e-6f);
        EXPECT_NEAR (p->getValue(), want.defaultValue, 1e-6f) << "a new instance starts at the defaults";
        EXPECT_EQ (p->getText (0.0f, 128), want.textAtMin);
        EXPECT_EQ (p->getText (1.0f, 128), want.textAtMax);
    }

    auto* bypass = params[numExpected];
    // The last entry must be the same object the instance reports as its bypass, not just a
    // parameter with the same name.
    EXPECT_EQ (bypass, instance->getBypassParameter());
    EXPECT_EQ (static_cast<juce::HostedAudioProcessorParameter*> (bypass)->getParameterID(),
               juce::String (0x62797073)) << "the wrapper's 'byps' id";
    // A new instance must start with bypass off.
    EXPECT_EQ (bypass->getValue(), 0.0f);
}

TEST_F (HostedInstance, ShowsValueTexts)
{
    struct Case { const char* name; float normalised; const char* text; };
    // Each case is a plain value mapped to normalised. Feedback 50/95 ≈ 0.526 shows "50". Tape2
    // Gain (2.5+12)/24 ≈ 0.604 shows "2.5". Time Notes index 13 gives 8/15 ≈ 0.533, shown as
    // "1/4T", and index 18 gives 13/15 ≈ 0.867, shown as "1/2D". Tape1 Speed at 0.5 is the middle
    // of its three steps.
    const Case cases[] = {
        { "Feedback",    1.0f,                          "95" },
        { "Feedback",    50.0f / 95.0f,                 "50" },
        { "Mix",         0.5f,                          "50" },
        { "Tape1 Gain",  0.0f,                          "-12.0" },
        { "Tape1 Gain",  0.5f,                          "0.0" },
        { "Tape2 Gain",  (2.5f + 12.0f) / 24.0f,        "2.5" },
        { "Time Ms",     (1000.0f - 10.0f) / 3990.0f,   "1000" },
        { "Time Notes",  (14.0f - 5.0f) / 15.0f,        "1/4" },
        { "Time Notes",  (13.0f - 5.0f) / 15.0f,        "1/4T" },
        { "Time Notes",  (18.0f - 5.0f) / 15.0f,        "1/2D" },
        { "Tape1 Speed", 0.5f,                          "Normal" },
        { "Tape2 Speed", 1.0f,                          "Fast" },
        { "Tape1",       1.0f,                          "Enabled" },
        { "Tape2",       0.0f,                          "Disabled" },
        { "Time Mode",   1.0f,                          "Sync" },
        { "Time Mode",   0.0f,                          "Time" },
        { "Freeze",      1.0f,                          "On" },
    };

    // Parameters are looked up by display name, so the rows do not depend on the parameter order.
    for (const auto& c : cases)
        if (auto* p = HostedPlugin::parameter (*instance, c.name))
            EXPECT_EQ (p->getText (c.normalised, 128), c.text) << c.name << " at " << c.normalised;
}

TEST_F (HostedInstance, ReadsTypedTexts)
{
    struct Case { const char* name; const char* text; float normalised; };
    // Text outside a range is clamped to the nearest end. "200" for Feedback, whose maximum is 95,
    // gives 1.0. "6" dB maps to (6+12)/24 = 0.75. Choice texts must match exactly: "on" in lower
    // case falls back to 0.
    const Case cases[] = {
        { "Time Notes",  "1/4",   (14.0f - 5.0f) / 15.0f },
        { "Time Notes",  "1/2D",  (18.0f - 5.0f) / 15.0f },
        { "Time Notes",  "4/1",   1.0f },  // beyond the range's end: the last note value
        { "Time Notes",  "1/64T", 0.0f },  // below its start: the first
        { "Tape1 Gain",  "-12.0", 0.0f },
        { "Tape1 Gain",  "6",     0.75f },
        { "Feedback",    "200",   1.0f },
        { "Freeze",      "On",    1.0f },
        { "Freeze",      "on",    0.0f },  // only the exact on text switches on
        { "Time Mode",   "Sync",  1.0f },
        { "Tape1",       "Enabled", 1.0f },
        { "Tape1 Speed", "Fast",  1.0f },
        { "Tape2 Speed", "Slow",  0.0f },
    };

    // getValueForText turns typed text into a normalised value, which is compared within 1e-6.
    for (const auto& c : cases)
        if (auto* p = HostedPlugin::parameter (*instance, c.name))
            EXPECT_NEAR (p->getValueForText (c.text), c.normalised, 1e-6f) << c.name << " from \"" << c.text << "\"";
}

TEST_F (HostedInstance, AcceptsOnlyEqualMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case { const char* what; Set in, out; bool accepted; };
    // Only matching mono/mono or stereo/stereo pairs are accepted. Mismatched pairs and surround
    // sets are rejected.
    const Case cases[] = {
        { "mono/mono",          Set::mono(),       Set::mono(),       true },
        { "stereo/stereo",      Set::stereo(),     Set::stereo(),     true },
        { "mono/stereo",        Set::mono(),       Set::stereo(),     false },
        { "stereo/mono",        Set::stereo(),     Set::mono(),       false },
        { "5.1/5.1",            Set::create5point1(), Set::create5point1(), false },
        { "quad/quad",          Set::quadraphonic(),  Set::quadraphonic(),  false },
    };

    // Saves the starting layout, which is stereo, so it can be restored after each case.
    const auto stereo = instance->getBusesLayout();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);

        EXPECT_EQ (instance->checkBusesLayoutSupported (layout), c.accepted);
        // setBusesLayout must agree with checkBusesLayoutSupported.
        EXPECT_EQ (instance->setBusesLayout (layout), c.accepted);
        // A rejected layout must leave the current layout unchanged. An accepted one must be
        // applied exactly.
        EXPECT_EQ (instance->getBusesLayout() == layout, c.accepted);

        // Restores stereo so the next case starts from the same layout. ASSERT ends the loop if
        // the restore fails.
        ASSERT_TRUE (instance->setBusesLayout (stereo));
    }
}

// A VST3 host may switch any bus off (the plug-in cannot refuse that); the wrapper then keeps the
// processor on its accepted stereo layout and feeds it silence or drops its output. The plug-in
// must go on processing whatever the host switched off.
TEST_F (HostedInstance, KeepsProcessingWhenTheHostSwitchesBusesOff)
{
    using Set = juce::AudioChannelSet;
    struct Case { const char* what; Set in, out; };
    const Case cases[] = {
        { "input off",  Set::disabled(), Set::stereo() },
        { "output off", Set::stereo(),   Set::disabled() },
        { "both off",   Set::disabled(), Set::disabled() },
    };

    const auto stereo = instance->getBusesLayout();
    juce::MidiBuffer midi;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        // A disabled bus cannot be refused, so setting it must succeed.
        ASSERT_TRUE (instance->setBusesLayout (layout));

        // Prepared after the layout change, so processing starts from the new layout.
        instance->prepareToPlay (44100.0, 128);
        // The buffer stays at two channels even with a bus switched off, matching the stereo
        // layout the processor keeps.
        juce::AudioBuffer<float> buffer (2, 128);
        // 20 blocks of 128 samples give 2560 samples, so state carried across blocks is exercised,
        // not just the first call.
        for (int block = 0; block < 20; ++block)
        {
            for (int i = 0; i < 128; ++i)
                buffer.setSample (0, i, std::sin ((float) (block * 128 + i) * 0.01f));
            // The right channel is a copy of the left, so the input is the same on both sides.
            buffer.copyFrom (1, 0, buffer, 0, 0, 128);
            instance->processBlock (buffer, midi);

            // Only finiteness is checked. Whatever the switched-off bus does to the output, it
            // must contain no NaN or infinity.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 128; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        }
        // Resources are released before the layout is changed back, so the next case prepares
        // again.
        instance->releaseResources();

        ASSERT_TRUE (instance->setBusesLayout (stereo));
    }
}

TEST_F (HostedInstance, ProcessesMonoAfterTheHostChoosesMono)
{
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // Mono/mono is one of the accepted pairs, so the host's choice must succeed.
    ASSERT_TRUE (instance->setBusesLayout (mono));

    HostedPlugin::setPlain (*instance, "Mix", 0.0f, 100.0f, 0.0f); // dry only: output equals input
    instance->prepareToPlay (44100.0, 256);
    // Channel totals must reflect mono after prepareToPlay.
    EXPECT_EQ (instance->getTotalNumInputChannels(), 1);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 1);

    // A single-channel buffer matches the mono layout.
    juce::AudioBuffer<float> buffer (1, 256);
    juce::MidiBuffer midi;
    // A 0.05 rad-per-sample sine at half amplitude is used as input.
    for (int i = 0; i < 256; ++i)
        buffer.setSample (0, i, std::sin ((float) i * 0.05f) * 0.5f);

    instance->processBlock (buffer, midi);

    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (buffer.getSample (0, i), std::sin ((float) i * 0.05f) * 0.5f) << "sample " << i;

    instance->releaseResources();
}
