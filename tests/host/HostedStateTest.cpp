// Session state through the host: what one instance saves, a new instance restores, and damaged
// plug-in state leaves an instance as it was.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    // Reads each parameter's normalised value in the instance's parameter order, so two vectors
    // compare equal only when every parameter matches position by position; this relies on both
    // instances listing the same parameters in the same order.
    std::vector<float> parameterValues (juce::AudioPluginInstance& instance)
    {
        std::vector<float> values;
        for (auto* p : instance.getParameters())
            values.push_back (p->getValue());
        return values;
    }

    // A session with every kind of parameter moved away from its default.
    void setSessionValues (juce::AudioPluginInstance& instance)
    {
        // Each setPlain call passes the parameter's range (low, high) before the plain value, e.g.
        // Feedback 70 within 0..95; the switches and choices further down are set by normalised
        // value at 0 or 1 instead.
        HostedPlugin::setPlain (instance, "Feedback", 0.0f, 95.0f, 70.0f);
        HostedPlugin::setPlain (instance, "Mix", 0.0f, 100.0f, 40.0f);
        HostedPlugin::setPlain (instance, "Spread", 0.0f, 100.0f, 20.0f);
        HostedPlugin::setPlain (instance, "Tape1 Gain", -12.0f, 12.0f, -3.5f);
        HostedPlugin::setPlain (instance, "Tape2 Shine", 0.0f, 100.0f, 10.0f);
        HostedPlugin::setPlain (instance, "Time Ms", 10.0f, 4000.0f, 250.0f);
        HostedPlugin::setPlain (instance, "Time Notes", 5.0f, 20.0f, 12.0f);
        HostedPlugin::setNormalised (instance, "Tape1 Speed", 1.0f);
        HostedPlugin::setNormalised (instance, "Tape2 Speed", 0.0f);
        HostedPlugin::setNormalised (instance, "Time Mode", 0.0f);
        HostedPlugin::setNormalised (instance, "Tape2 Reverse", 0.0f);
        HostedPlugin::setNormalised (instance, "Tape1 Reverse", 1.0f);
        HostedPlugin::setNormalised (instance, "Freeze", 1.0f);
    }

    // The fixed seed 77 gives the same noise on every call, so saved and restored render identical
    // input; samples lie in [-0.5, 0.5).
    juce::AudioBuffer<float> noise (int length)
    {
        juce::Random random (77);
        juce::AudioBuffer<float> buffer (2, length);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
        return buffer;
    }

    // Processes a copy of the input in place, at 44.1 kHz with an empty MIDI buffer; each call
    // prepares and releases the instance itself, so both instances go through the same sequence of
    // calls.
    juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& input)
    {
        constexpr int block = 512;
        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;
        instance.prepareToPlay (44100.0, block);

        for (int start = 0; start < output.getNumSamples(); start += block)
        {
            // The piece borrows the output's channel pointers from start, so processing writes
            // straight into output; the last piece is shorter when the length is not a multiple of
            // 512, while 8192 gives exactly 16 full blocks.
            juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(), 2, start,
                                            juce::jmin (block, output.getNumSamples() - start));
            instance.processBlock (piece, midi);
        }

        instance.releaseResources();
        return output;
    }

    // The component state inside a host blob is the plug-in's own state followed by the VST3
    // wrapper's private trailer (8 zero bytes, a small tree, its size as 8 bytes, "JUCEPrivateData").
    struct ComponentState
    {
        // plugin holds the component bytes before the trailer; trailer stays empty when no trailer
        // is found.
        juce::MemoryBlock plugin, trailer;
    };

    // Decodes the base64 text of the IComponent child of the blob's XML and splits it at the
    // trailer; an unreadable blob or a missing child yields empty bytes and no trailer.
    ComponentState componentState (const juce::MemoryBlock& hostBlob)
    {
        juce::MemoryBlock bytes;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), (int) hostBlob.getSize()))
            if (auto* component = xml->getChildByName ("IComponent"))
                bytes.fromBase64Encoding (component->getAllSubText());

        static constexpr char magic[] = "JUCEPrivateData";
        constexpr auto magicSize = sizeof (magic) - 1;
        const auto* data = static_cast<const char*> (bytes.getData());
        // Fewer bytes than the magic plus its two 8-byte fields, or a different ending, means
        // there is no trailer, and all the bytes count as plug-in state.
        if (bytes.getSize() < magicSize + 16 || std::memcmp (data + bytes.getSize() - magicSize, magic, magicSize) != 0)
            return { bytes, {} };

        juce::int64 privateSize = 0;
        // The size field is the 8 bytes just before the magic, read in the machine's byte order.
        bytes.copyTo (&privateSize, (int) (bytes.getSize() - magicSize - 8), 8);
        // The trailer spans the 8 zero bytes, the tree, the size field and the 15-byte magic: with
        // privateSize 40 it is 15 + 16 + 40 = 71 bytes, and everything before it is the plug-in's
        // state.
        const auto trailerSize = magicSize + 16 + (size_t) privateSize;
        const auto pluginSize = bytes.getSize() - trailerSize;
        return { juce::MemoryBlock (data, pluginSize), juce::MemoryBlock (data + pluginSize, trailerSize) };
    }

    // A host blob carrying these plug-in bytes, with or without the wrapper's trailer.
    juce::MemoryBlock hostBlob (const juce::MemoryBlock& pluginBytes, const juce::MemoryBlock& trailer)
    {
        // Appending the trailer after the plug-in bytes rebuilds the layout that componentState
        // splits; an empty trailer leaves the plug-in bytes alone.
        juce::MemoryBlock component (pluginBytes);
        component.append (trailer.getData(), trailer.getSize());

        // Only the IComponent child is written, and copyXmlToBinary is the counterpart of the
        // getXmlFromBinary that componentState reads with.
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (xml, blob);
        return blob;
    }
}

TEST (HostedState, RoundTripsEveryParameterIntoANewInstance)
{
    auto saved = HostedPlugin::create();
    ASSERT_NE (saved, nullptr);
    setSessionValues (*saved);

    juce::MemoryBlock blob;
    saved->getStateInformation (blob);
    ASSERT_GT (blob.getSize(), 0u);

    auto restored = HostedPlugin::create();
    ASSERT_NE (restored, nullptr);
    // Checking that a fresh instance differs from the saved one shows the session values are off
    // the defaults, so the later equality can only come from the restore.
    ASSERT_NE (parameterValues (*restored), parameterValues (*saved));

    restored->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (parameterValues (*restored), parameterValues (*saved));

    // The restored values reach the sound, not only the host's view of the parameters.
    const auto input = noise (8192);
    const auto a = render (*saved, input);
    const auto b = render (*restored, input);

    // ASSERT_EQ stops at the first differing sample and names its channel and index.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST (HostedState, DamagedStateChangesNothing)
{
    auto source = HostedPlugin::create();
    ASSERT_NE (source, nullptr);
    setSessionValues (*source);
    juce::MemoryBlock goodBlob;
    source->getStateInformation (goodBlob);
    // Splitting the saved state lets each case damage only the plug-in's bytes while keeping the
    // wrapper's trailer or dropping it.
    const auto [plugin, trailer] = componentState (goodBlob);
    // With more than 16 bytes, every cut below is shorter than the whole state and the half-cut
    // keeps at least 8 bytes, so the three truncations differ.
    ASSERT_GT (plugin.getSize(), 16u);
    // A non-empty trailer shows the wrapper's layout was found, so the cases with and without it
    // really differ.
    ASSERT_GT (trailer.getSize(), 0u);

    // The fixed seed 4711 makes the random cases the same on every run.
    juce::Random random (4711);
    auto randomBytes = [&random] (size_t size)
    {
        juce::MemoryBlock bytes (size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = (char) random.nextInt (256);
        return bytes;
    };
    // Copies the first size bytes of the intact plug-in state.
    auto cut = [&plugin = plugin] (size_t size) { return juce::MemoryBlock (plugin.getData(), size); };

    struct Case { const char* what; juce::MemoryBlock hostBlob; };
    const Case cases[] = {
        { "random bytes",                   hostBlob (randomBytes (plugin.getSize()), trailer) },
        { "random bytes, no trailer",       hostBlob (randomBytes (plugin.getSize()), {}) },
        { "state cut in half",              hostBlob (cut (plugin.getSize() / 2), trailer) },
        { "state without its last byte",    hostBlob (cut (plugin.getSize() - 1), trailer) },
        { "first byte of the state",        hostBlob (cut (1), trailer) },
        { "64 zero bytes",                  hostBlob (juce::MemoryBlock (64, true), {}) },
    };

    // A third instance is moved off its defaults first, so a damaged load that reset parameters to
    // their defaults would show up.
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);
    HostedPlugin::setPlain (*instance, "Feedback", 0.0f, 95.0f, 33.0f);
    HostedPlugin::setNormalised (*instance, "Tape1", 0.0f);
    const auto before = parameterValues (*instance);

    // All cases load onto the same instance; since none may change it, before stays the reference
    // for every case.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        instance->setStateInformation (c.hostBlob.getData(), (int) c.hostBlob.getSize());
        EXPECT_EQ (parameterValues (*instance), before);
    }

    // The same helper with the intact state restores it: the cases above differ only in their damage.
    const auto intact = hostBlob (plugin, trailer);
    // Restoring onto the instance that has taken every damaged load also shows that those loads
    // left it able to load.
    instance->setStateInformation (intact.getData(), (int) intact.getSize());
    EXPECT_EQ (parameterValues (*instance), parameterValues (*source));
}
