// Renders Drellow's editor, as a host would open it, into PNG files: the real processor runs a
// few seconds of a test signal so that the visualiser shows both tapes, then the editor is
// painted at 1x and 2x (and, with --states, once with tape 2 off, reverse on and Freeze on).
//
//   drellow_render_panel <output folder>  [--states]
#include "engine/DrellowAudioProcessor.h"
#include "product_ui/DrellowAudioProcessorEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    void dispatchFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    // A host transport playing at 120 beats per minute, 4/4: the display's sweep follows it.
    struct PlayingTransport : juce::AudioPlayHead
    {
        juce::int64 samples = 0;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setIsPlaying (true);
            info.setTimeInSamples (samples);
            info.setTimeInSeconds ((double) samples / 44100.0);
            info.setPpqPosition ((double) samples / 44100.0 * 2.0);
            return info;
        }
    };

    // Plucked notes: short decaying tones, so the loop and its echoes show in the lanes. Runs in
    // real time, as the display's sweep follows the clock.
    void runAudio (DrellowAudioProcessor& processor, DrellowAudioProcessorEditor& editor, double seconds)
    {
        constexpr double rate = 44100.0;
        constexpr int block = 512;
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        juce::int64 n = 0;
        PlayingTransport transport;
        processor.setPlayHead (&transport);
        const double notes[] = { 220.0, 330.0, 277.2, 440.0 };

        for (int b = 0; b < (int) (seconds * rate / block); ++b)
        {
            for (int i = 0; i < block; ++i, ++n)
            {
                const double t = (double) (n % 22050) / rate;
                const double f = notes[(n / 22050) % 4];
                const auto v = (float) (0.6 * std::exp (-t * 9.0) * std::sin (juce::MathConstants<double>::twoPi * f * t));
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v * 0.8f);
            }
            transport.samples = n - block;
            processor.processBlock (buffer, midi);

            // The display draws by the time that passed between refreshes: run in real time.
            juce::Thread::sleep (block * 1000 / (int) rate);
            editor.panel.display.onVBlank();
        }
        processor.setPlayHead (nullptr);
    }

    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    bool render (juce::Component& editor, const juce::File& file, float scale)
    {
        const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
        const bool ok = writePng (image, file);
        std::cout << (ok ? "wrote " : "could not write ") << file.getFullPathName() << " ("
                  << image.getWidth() << " x " << image.getHeight() << ")" << std::endl;
        return ok;
    }

    void setParameter (DrellowAudioProcessor& processor, const char* id, float normalised)
    {
        if (auto* parameter = processor.genWrapper->apvts.getParameter (id))
            parameter->setValueNotifyingHost (normalised);
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: drellow_render_panel <output folder> [--states]" << std::endl;
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const bool states = argc > 2 && juce::String (argv[2]) == "--states";
    (void) folder.createDirectory();

    juce::ScopedJuceInitialiser_GUI juce;
    bool ok = true;
    {
        DrellowAudioProcessor processor;
        processor.prepareToPlay (44100.0, 512);
        setParameter (processor, "feedback", 0.6f);
        setParameter (processor, "tape2speed", 1.0f);

        std::unique_ptr<DrellowAudioProcessorEditor> editor (
            dynamic_cast<DrellowAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        if (editor == nullptr)
            return 1;

        dispatchFor (200); // the window handler's first size
        editor->setSize (983, 400);

        runAudio (processor, *editor, 3.0);
        ok = render (*editor, folder.getChildFile ("panel.png"), 1.0f) && ok;
        ok = render (*editor, folder.getChildFile ("panel@2x.png"), 2.0f) && ok;

        if (states)
        {
            setParameter (processor, "tape2", 0.0f);
            setParameter (processor, "tape1reverse", 1.0f);
            setParameter (processor, "freeze", 1.0f);
            setParameter (processor, "timemode", 1.0f);
            runAudio (processor, *editor, 1.0);
            ok = render (*editor, folder.getChildFile ("panel-states.png"), 1.0f) && ok;
            ok = render (*editor, folder.getChildFile ("panel-states@2x.png"), 2.0f) && ok;
        }

        editor.reset();
        processor.releaseResources();
        dispatchFor (50);
    }
    return ok ? 0 : 1;
}
