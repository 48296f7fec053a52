#pragma once

// What the hosted editor tests share: audio running on a thread of its own, and the X screen as
// the user sees it (pointer input through the XTEST extension, and pixels). The X11 headers'
// macros (None, Bool...) break the headers of the test framework and of JUCE, which therefore
// come first.
#include <gtest/gtest.h>

#include "support/MessageLoop.h"
#include "support/VirtualDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace HostedScreen
{
    // A playing transport at 120 beats per minute in 4/4, as the host's play head.
    struct PlayingTransport : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setIsPlaying (true);
            info.setTimeInSamples (samples.load());
            info.setTimeInSeconds ((double) samples.load() / 44100.0);
            info.setPpqPosition ((double) samples.load() / 44100.0 * 2.0);
            return info;
        }

        std::atomic<juce::int64> samples { 0 };
    };

    // Audio blocks on a thread of their own, as a host's audio thread would: a 220 Hz tone while
    // the transport plays.
    struct RunningAudio
    {
        explicit RunningAudio (juce::AudioPluginInstance& p) : plugin (p)
        {
            plugin.setPlayHead (&transport);
            plugin.prepareToPlay (44100.0, 512);
            thread = std::thread ([this]
            {
                juce::AudioBuffer<float> buffer (2, 512);
                juce::MidiBuffer midi;
                double phase = 0.0;
                while (! stop.load())
                {
                    for (int i = 0; i < 512; ++i, phase += juce::MathConstants<double>::twoPi * 220.0 / 44100.0)
                        buffer.setSample (0, i, 0.2f * (float) std::sin (phase)), buffer.setSample (1, i, -0.2f * (float) std::sin (phase));
                    plugin.processBlock (buffer, midi);
                    transport.samples += 512;
                    ++blocks;
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));
                }
            });
        }

        ~RunningAudio()
        {
            stop = true;
            thread.join();
            plugin.releaseResources();
            plugin.setPlayHead (nullptr);
        }

        juce::AudioPluginInstance& plugin;
        PlayingTransport transport;
        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };
        std::thread thread;
    };

    // The screen as the user sees it: pointer input and pixels. It is a virtual screen of the
    // test's own, so no other test's window covers the points it clicks and the pixels it reads;
    // it must be made before anything in the test connects to a display.
    struct VirtualScreen
    {
        VirtualScreen() : display (TestSupport::usePrivateVirtualScreen() ? XOpenDisplay (nullptr) : nullptr) {}
        ~VirtualScreen() { if (display != nullptr) XCloseDisplay (display); }

        bool canFakeInput() const
        {
            int event = 0, error = 0, major = 0, minor = 0;
            return display != nullptr && XTestQueryExtension (display, &event, &error, &major, &minor);
        }

        void moveTo (juce::Point<int> p)
        {
            XTestFakeMotionEvent (display, -1, p.x, p.y, CurrentTime);
            XFlush (display);
        }

        void click (juce::Point<int> p)
        {
            moveTo (p);
            TestSupport::runMessageLoopFor (60);
            XTestFakeButtonEvent (display, 1, True, CurrentTime);
            XFlush (display);
            TestSupport::runMessageLoopFor (60);
            XTestFakeButtonEvent (display, 1, False, CurrentTime);
            XFlush (display);
        }

        // The screen's pixels in an area, as 0xRRGGBB values.
        std::vector<unsigned long> grab (juce::Rectangle<int> area)
        {
            std::vector<unsigned long> pixels;
            XSync (display, False);
            auto* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                     (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);
            if (image == nullptr)
                return pixels;
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                    pixels.push_back (XGetPixel (image, x, y) & 0xffffff);
            XDestroyImage (image);
            return pixels;
        }

        Display* display;
    };

    // Host and plug-in each run their own framework and X connection, and ask about each
    // other's windows while these come and go; like the framework's own handler (which the
    // plug-in's shutdown in an earlier test may have taken away), such errors are not fatal.
    inline int ignoreXError (Display*, XErrorEvent*)
    {
        return 0;
    }

    // The instance's editor in a window of its own at this place on the screen, as a host shows
    // it; null when the instance makes none.
    inline std::unique_ptr<juce::AudioProcessorEditor> showEditor (juce::AudioPluginInstance& instance, juce::Point<int> at)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
        if (editor != nullptr)
        {
            editor->setTopLeftPosition (at);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
        return editor;
    }

    // The share of pixels that differ between two grabs of one area.
    inline double differingShare (const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
    {
        if (a.size() != b.size() || a.empty())
            return 1.0;
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i)
            differing += a[i] != b[i] ? 1 : 0;
        return (double) differing / (double) a.size();
    }
}

