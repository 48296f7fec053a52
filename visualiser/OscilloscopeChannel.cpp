/*
 * Holds two pieces of per-lane work. PositionSlot packs a host position down to tempo, time
 * signature and transport flags, and builds a PositionInfo back from them. Channel::prepare turns
 * the smoothing time into the level smoother's step count. Channel::reset restarts a lane's column
 * extremes and, in waveform mode, draws the reset value as a line into the owner's image, under
 * the owner's image lock, marking that strip dirty.
 */
#include "OscilloscopeChannel.h"

#include "OscilloscopeChannelInfo.h"
#include "OscilloscopeHelpers.h"

#include <cmath>

namespace ZibAudio::Oscilloscope
{
    void PositionSlot::setPosition (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
    {
        // Every field is cleared first, so a reused slot keeps nothing of a previous block's tempo
        // or signature.
        bpm = 0.0;
        numerator = denominator = 0;
        flags = 0;

        if (! position.hasValue())
            return;

        flags |= hasPositionFlag;

        if (const auto tempo = position->getBpm())
        {
            bpm = *tempo;
            flags |= hasBpmFlag;
        }

        if (const auto signature = position->getTimeSignature())
        {
            // Clamped to the int16 range rather than wrapped: a numerator of 40000 is stored as
            // 32767.
            const auto narrow = [] (int value) { return (juce::int16) juce::jlimit (-32768, 32767, value); };
            numerator = narrow (signature->numerator);
            denominator = narrow (signature->denominator);
            flags |= hasTimeSignatureFlag;
        }

        if (position->getIsPlaying())
            flags |= playingFlag;

        if (position->getIsRecording())
            flags |= recordingFlag;
    }

    juce::Optional<juce::AudioPlayHead::PositionInfo> PositionSlot::getPosition() const
    {
        if (! hasPosition())
            return {};

        // Only tempo, signature and the two flags come back; the result carries no sample time,
        // seconds or ppq position.
        juce::AudioPlayHead::PositionInfo info;

        if ((flags & hasBpmFlag) != 0)
            info.setBpm (bpm);

        if ((flags & hasTimeSignatureFlag) != 0)
            info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });

        // Playing and recording are always set, false when their flag is absent.
        info.setIsPlaying ((flags & playingFlag) != 0);
        info.setIsRecording ((flags & recordingFlag) != 0);
        return info;
    }

    void Channel::prepare (double sampleRate)
    {
        smoothingSampleRate = sampleRate;

        // Example: 0.005 s at 48000 Hz is 240 steps. A NaN, infinite, zero or negative product
        // gives 0, and values above 1e9 are capped so the int conversion cannot overflow.
        const double steps = (double) smoothingSeconds * sampleRate;
        windowSamples = (std::isfinite (steps) && steps > 0.0) ? (int) juce::jmin (std::floor (steps), 1.0e9) : 0;

        // Current value := target, no ramp under way.
        level.reset (windowSamples);
    }

    void Channel::reset()
    {
        rawMin = rawMax = resetValue;

        // In abs mode, or with no owner, only the extremes restart and nothing is drawn.
        if (absMode.load() || owner == nullptr)
            return;

        const juce::ScopedLock imageScope (owner->imageLock);
        const juce::Colour lineColour (colour.load());

        // Nothing is drawn without an image or with a fully transparent colour.
        if (! owner->image.isValid() || lineColour.getAlpha() == 0)
            return;

        const auto area = imageRect.toFloat();
        const float y = Helpers::sampleToY (resetValue, area.getY(), area.getHeight());

        juce::Graphics g (owner->image);
        g.setColour (lineColour);
        g.drawLine (area.getX(), y, area.getRight(), y, lineThickness.load());
        // The dirty strip grows by 1 + ceil(thickness) above and below, so a line on the
        // rectangle's edge is covered: a thickness of 1.5 adds 3 pixels on each side.
        owner->markDirty (imageRect.expanded (0, 1 + (int) std::ceil (lineThickness.load())));
    }
}
