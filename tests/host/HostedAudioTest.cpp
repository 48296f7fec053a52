// Audio through the hosted plug-in: where an impulse comes out of the loop and how loud, and that
// any mix of parameter changes keeps the output finite.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    struct Stereo
    {
        std::vector<float> left, right;

        explicit Stereo (size_t length) : left (length, 0.0f), right (length, 0.0f) {}
    };

    // Runs the whole signal through the instance in blocks of `blockSize` samples, as a host does.
    Stereo process (juce::AudioPluginInstance& instance, const Stereo& input, int blockSize)
    {
        Stereo output (input.left.size());
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (size_t start = 0; start < input.left.size(); start += (size_t) blockSize)
        {
            const int n = (int) std::min ((size_t) blockSize, input.left.size() - start);
            buffer.setSize (2, n, false, false, true);
            buffer.copyFrom (0, 0, input.left.data() + start, n);
            buffer.copyFrom (1, 0, input.right.data() + start, n);

            instance.processBlock (buffer, midi);

            std::copy_n (buffer.getReadPointer (0), n, output.left.begin() + (long) start);
            std::copy_n (buffer.getReadPointer (1), n, output.right.begin() + (long) start);
        }

        return output;
    }
}

// Tape 1 alone (Normal, forward), 100 ms loop at 48 kHz (4800 samples), wet only, feedback 50 %.
//
// The preparation primes the new loop state with one silent sample, so host sample n is the
// state's sample n + 1 and is written at loop position n + 2. A forward head at normal speed reads
// the position just written, so the impulse leaves the tape on the sample it arrives, and once more
// a full loop later, scaled by the feedback. On its way out it is scaled by:
//   - the read window, which opens over the first 1 % of the loop: min (1, (position / 4800) / 0.01);
//   - the Shine low-pass at its default 50 % (10,350 Hz): coefficient sin (2 pi 10350 / 48000);
//   - tape 1's gain, smoothed from 0 towards 1 at 0.005 per sample: 1 - 0.995^(n + 2) after the
//     state's n + 2 smoothing steps;
//   - the default Spread of 75 % (pan 0.125): (3 + p)(1 - p)/3 to the left and p(4 - p)/3 to the right.
// The host receives single-precision samples of a double-precision product, so the expected values
// hold to one float rounding; 1e-6 relative leaves a margin above that.
TEST (HostedAudio, ImpulseLeavesTheLoopWhereAndHowTheDelayMathSays)
{
    constexpr double rate = 48000.0;
    constexpr int loop = 4800;
    constexpr double feedback = 0.5;

    const double coefficient = std::sin (2.0 * 10350.0 * 3.1415926535898 / rate);
    const double pan = 0.125;
    const double toLeft = (4.0 - (1.0 - pan)) * (1.0 - pan) * 0.33333333333333;
    const double toRight = (4.0 - pan) * pan * 0.33333333333333;

    auto window = [] (int hostSample) { return std::min (1.0, ((hostSample + 2) % loop) / (double) loop / 0.01); };
    auto gain = [] (int hostSample) { return 1.0 - std::pow (0.995, hostSample + 2); };

    for (const int impulseAt : { 0, 1000 })
    {
        SCOPED_TRACE (impulseAt);
        auto instance = HostedPlugin::create();
        ASSERT_NE (instance, nullptr);

        HostedPlugin::setNormalised (*instance, "Time Mode", 0.0f);
        HostedPlugin::setPlain (*instance, "Time Ms", 10.0f, 4000.0f, 100.0f);
        HostedPlugin::setPlain (*instance, "Mix", 0.0f, 100.0f, 100.0f);
        HostedPlugin::setPlain (*instance, "Feedback", 0.0f, 95.0f, (float) (feedback * 100.0));
        HostedPlugin::setNormalised (*instance, "Tape2", 0.0f);
        instance->setPlayHead (nullptr);
        instance->prepareToPlay (rate, 512);

        Stereo input ((size_t) (impulseAt + 2 * loop));
        input.left[(size_t) impulseAt] = input.right[(size_t) impulseAt] = 1.0f;
        const auto out = process (*instance, input, 512);

        for (int n = 0; n < impulseAt; ++n)
            ASSERT_TRUE (out.left[(size_t) n] == 0.0f && out.right[(size_t) n] == 0.0f) << "nothing before the impulse, at " << n;

        const double first = window (impulseAt) * coefficient * gain (impulseAt);
        EXPECT_NEAR (out.left[(size_t) impulseAt], toLeft * first, 1e-6 * toLeft * first);
        EXPECT_NEAR (out.right[(size_t) impulseAt], toRight * first, 1e-6 * toRight * first);
        EXPECT_GT (out.left[(size_t) impulseAt], 0.0f);

        // Between the two passes only the low-pass's decaying tail remains.
        for (int n = impulseAt + 1; n < impulseAt + loop; ++n)
            ASSERT_LT (std::abs (out.left[(size_t) n]), 0.05 * out.left[(size_t) impulseAt]) << "at " << n;

        const int echoAt = impulseAt + loop;
        const double echo = window (echoAt) * coefficient * gain (echoAt) * feedback;
        EXPECT_NEAR (out.left[(size_t) echoAt], toLeft * echo, 1e-6 * toLeft * echo);
        EXPECT_NEAR (out.right[(size_t) echoAt], toRight * echo, 1e-6 * toRight * echo);

        instance->releaseResources();
    }
}

// Random automation of every parameter (bypass aside) at every block, on loud noise: the output
// stays finite and within what the loop can build up (95 % feedback, +12 dB on both tapes).
TEST (HostedAudio, RandomParameterChangesKeepTheOutputFinite)
{
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 256);

    const auto& params = instance->getParameters();
    auto* bypass = instance->getBypassParameter();
    juce::Random random (20240611);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int block = 0; block < 600; ++block)
    {
        for (int k = 0; k < 4; ++k)
            if (auto* p = params[random.nextInt (params.size())]; p != bypass)
                p->setValueNotifyingHost (random.nextFloat());

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);

        instance->processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
            {
                const float y = buffer.getSample (c, i);
                ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 1000.0f) << "block " << block << " channel " << c << ": " << y;
            }
    }

    instance->releaseResources();
}
