#pragma once

// Renders Drellow's real editor into images, the same way every time: the processor is prepared
// but never run; the oscilloscope gets a fixed signal pushed into its capture and its render
// steps are driven by a hand-turned clock, so nothing depends on the time, the audio thread or
// the machine's speed. Used by the screenshot tool and by the panel picture test.
//
// Message thread only, with a JUCE GUI initialised (no window is opened: the editor is painted
// into images).
#include "engine/DrellowAudioProcessor.h"
#include "product_ui/DrellowAudioProcessorEditor.h"
#include "tests/support/MessageLoop.h" // declares the framework's single-step dispatcher

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>

namespace PanelPictures
{
    inline constexpr int width = 983;
    inline constexpr int height = 400;
    inline constexpr double sampleRate = 44100.0;
    inline constexpr int blockSize = 512;

    // Delivers the messages that are waiting (deferred selections, repaints, snapshot retakes).
    inline void dispatchPending (int rounds = 200)
    {
        for (int i = 0; i < rounds; ++i)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                break;
    }

    // A host transport playing at 120 beats per minute, 4/4, at a given sample.
    struct FixedTransport : juce::AudioPlayHead
    {
        juce::int64 samples = 0;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setIsPlaying (true);
            info.setTimeInSamples (samples);
            info.setTimeInSeconds ((double) samples / sampleRate);
            info.setPpqPosition ((double) samples / sampleRate * 2.0);
            return info;
        }
    };

    // The editor of a prepared processor at the panel's default size.
    class Session
    {
    public:
        Session()
        {
            processor.prepareToPlay (sampleRate, blockSize);
            setParameter ("feedback", 0.6f);
            setParameter ("tape2speed", 1.0f);

            editor.reset (dynamic_cast<DrellowAudioProcessorEditor*> (processor.createEditorIfNeeded()));
            if (editor == nullptr)
                return;

            // The window handler is made by a deferred message and applies its own first size.
            dispatchPending();
            editor->setSize (width, height);

            auto& display = editor->panel.display;
            display.frameClock.now = [this] { return clockMs; };
            dispatchPending();
        }

        ~Session()
        {
            processor.editorBeingDeleted (editor.get()); // as the plug-in wrapper does before it deletes the editor
            editor.reset();
            processor.releaseResources();
            dispatchPending();
        }

        bool isOpen() const { return editor != nullptr; }

        void setParameter (const char* id, float normalised)
        {
            if (auto* parameter = processor.genWrapper->apvts.getParameter (id))
                parameter->setValueNotifyingHost (normalised);
        }

        // Pushes `seconds` of a fixed signal into the display's capture, one block per render
        // step: plucked notes on the tapes' audio lanes, their read positions on the others.
        void feedDisplay (double seconds)
        {
            auto& info = processor.oscilloscopeProcessor.channelInfo;
            juce::AudioBuffer<float> lanes (4, blockSize);

            // As the display's first frame does: a ring still waiting for the storage a helper
            // makes ahead of the attach is sized now, so the capture takes the signal however
            // long the helper took.
            info.sizeStorageIfWaiting();
            const double notes[] = { 220.0, 330.0, 277.2, 440.0 };

            for (int b = 0; b < (int) (seconds * sampleRate / blockSize); ++b)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto n = fedSamples + i;
                    const double t = (double) (n % 22050) / sampleRate;
                    const double f = notes[(n / 22050) % 4];
                    const double tone = 0.6 * std::exp (-t * 9.0) * std::sin (juce::MathConstants<double>::twoPi * f * t);
                    const double loop = (double) (n % 44100) / 44100.0;
                    const double fast = (double) (n % 11025) / 11025.0;
                    lanes.setSample (0, i, (float) tone);
                    lanes.setSample (1, i, (float) (2.0 * loop - 1.0));
                    lanes.setSample (2, i, (float) (0.8 * tone));
                    lanes.setSample (3, i, (float) (1.0 - 2.0 * fast));
                }

                transport.samples = fedSamples;
                info.pushSamples (lanes.getArrayOfReadPointers(), 4, blockSize, &transport);
                fedSamples += blockSize;

                clockMs += 1000.0 * blockSize / sampleRate;
                info.renderStep (editor->panel.display.frameClock);
            }
            editor->panel.display.repaint();
        }

        // Tape 2 off, tape 1 reversed at the slow speed, Freeze on, the time in milliseconds,
        // and the mouse resting on the Feedback knob.
        void showSecondState()
        {
            setParameter ("tape2", 0.0f);
            setParameter ("tape1reverse", 1.0f);
            setParameter ("tape1speed", 0.0f);
            setParameter ("freeze", 1.0f);
            setParameter ("timemode", 0.0f);
            dispatchPending();
            hover (*editor->panel.sliders[DrellowUI::UI::feedbackSlider]);
        }

        // The mouse enters a control: its own hover path, then the name's fade run to its end.
        void hover (juce::Component& control)
        {
            const auto centre = control.getLocalBounds().getCentre().toFloat();
            const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(),
                                          juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                          &control, &control, juce::Time(), centre, juce::Time(), 1, false);
            control.mouseEnter (event);

            for (int i = 0; i < 100; ++i)
                editor->panel.hoverNames.advanceFades();
            dispatchPending();
        }

        // The editor painted at a pixel scale. Painted twice: the first paint at a new scale
        // makes the display take the panel behind it again, at that scale.
        juce::Image render (float scale)
        {
            (void) editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
            dispatchPending();
            return editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
        }

        DrellowAudioProcessor processor;
        std::unique_ptr<DrellowAudioProcessorEditor> editor;

    private:
        FixedTransport transport;
        juce::int64 fedSamples = 0;
        double clockMs = 1000.0;
    };

    inline bool writePng (const juce::Image& image, const juce::File& file)
    {
        (void) file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    // The pictures by name: the default state at 1x and 2x, then the second state at 1x and 2x.
    struct Picture
    {
        juce::String name;
        juce::Image image;
    };

    inline std::vector<Picture> renderAll (bool withSecondState = true)
    {
        std::vector<Picture> pictures;
        Session session;
        if (! session.isOpen())
            return pictures;

        session.feedDisplay (3.0);
        pictures.push_back ({ "panel", session.render (1.0f) });
        pictures.push_back ({ "panel@2x", session.render (2.0f) });

        if (withSecondState)
        {
            session.showSecondState();
            session.feedDisplay (1.0);
            pictures.push_back ({ "panel-states", session.render (1.0f) });
            pictures.push_back ({ "panel-states@2x", session.render (2.0f) });
        }
        return pictures;
    }
}
