/*
 * Shared helpers for the preset tests. A static PrivateHome moves HOME and XDG_CONFIG_HOME into a
 * temporary folder when the program starts, and each ScopedPresetsRoot then points the preset
 * locations at its own uniquely named folder. Loads, saves and dialogs finish through posted
 * messages, so pumpMessages, pumpUntil and runPostedMessages drive the JUCE message loop by hand
 * until a condition holds or earlier posts have run. FakeDialogs replaces the Presets dialog hooks
 * with synchronous, scripted answers. The remaining functions render components to images and
 * inspect their pixels, write preset text files, and read or set parameters in plain units.
 */
#include "PresetTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>

namespace juce
{
    // The platform's message dispatch (juce_events); the tests drive the loop with it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace PresetTests
{
    namespace
    {
        // Before anything can compute a presets folder, HOME and XDG_CONFIG_HOME point into a
        // temporary folder: even a test that forgot its ScopedPresetsRoot stays away from the
        // real ~/.config.
        struct PrivateHome
        {
            // The folder name carries a fresh Uuid, so concurrent test processes never share a
            // home. The last argument of setenv, 1, overwrites any value the environment already
            // had.
            PrivateHome()
            {
                const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("drellow-presets-home-" + juce::Uuid().toString());
                home.createDirectory();
                setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
                setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
                // Kept so the destructor can delete it and ScopedPresetsRoot can park the data
                // root inside it.
                folder = home;
            }

            ~PrivateHome() { folder.deleteRecursively(); }

            juce::File folder;
        };

        // A namespace-scope object, so its constructor runs during static initialisation, before
        // main and any test.
        const PrivateHome privateHome;
    }

    // Named by a fresh id, not the first free name: a test and its sanitised twin run side by
    // side, and both would take the same free name and share one folder.
    ScopedPresetsRoot::ScopedPresetsRoot()
        : root (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("drellow-presets-" + juce::Uuid().toString()))
    {
        root.createDirectory();
        // From here on, presetsFolder() and factoryFolder() resolve inside this temporary root.
        ZibPresetMenu::PresetLocations::setApplicationDataRoot (root);
    }

    ScopedPresetsRoot::~ScopedPresetsRoot()
    {
        // Points the data root at a folder that is never created inside the private home. Code
        // running after this object is gone then resolves neither into the deleted root nor into
        // the real home.
        ZibPresetMenu::PresetLocations::setApplicationDataRoot (privateHome.folder.getChildFile ("unused"));
        root.deleteRecursively();
    }

    void pumpMessages (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        // dispatchNextMessageOnSystemQueue(true) returns false when nothing is pending, and the 1
        // ms sleep then keeps the loop from spinning at full load.
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    bool pumpUntil (const std::function<bool()>& condition, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        // The condition is checked before the deadline, so a condition that already holds returns
        // true without dispatching anything. A timeout of 0 still succeeds in that case.
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }
        return true;
    }

    bool runPostedMessages()
    {
        // The flag is shared-owned by the posted lambda. If pumpUntil gives up after 20 s, the
        // lambda can still run later without writing to a destroyed local.
        auto handled = std::make_shared<std::atomic<bool>> (false);
        // Messages are handled first in, first out, so when this lambda runs, everything posted
        // before it has already run.
        juce::MessageManager::callAsync ([handled] { *handled = true; });
        return pumpUntil ([handled] { return handled->load(); }, 20000);
    }

    //==============================================================================
    TestEditor::TestEditor (ZibPresetMenu::Presets& p, int width, int height)
        : presets (p)
    {
        // The editor shows presets but does not own it. The destructor detaches it so the
        // component does not keep a pointer to a destroyed parent.
        addAndMakeVisible (presets);
        presets.backgroundAlpha = 0.8f;
        presets.repaint();
        setSize (width, height);
    }

    TestEditor::~TestEditor()
    {
        removeChildComponent (&presets);
    }

    void TestEditor::resized()
    {
        const int W = getWidth();
        const int H = getHeight();
        // At the default 983 x 400: strip = min(400, int(41.6)) = 41, w = int(462.01) = 462 and h
        // = int(25.83) = 25. The bar then sits at x = 491 - 231 = 260 and y = 20 - 12 = 8.
        const int strip = juce::jmin (H, (int) (0.104 * H));
        const int w = (int) (0.47 * W);
        const int h = (int) (0.63 * strip);

        presets.headerHeight = strip;
        presets.setBounds (W / 2 - w / 2, strip / 2 - h / 2, w, h);
    }

    //==============================================================================
    FakeDialogs::FakeDialogs (ZibPresetMenu::Presets& presets)
    {
        // Each request is recorded, and queued answers are taken from the front and delivered
        // synchronously inside the call. When answers is empty, onResult is never called.
        presets.fileDialogLauncher = [this] (const ZibPresetMenu::Presets::FileDialogRequest& request,
                                             std::function<void (const juce::File&)> onResult)
        {
            requests.add (request);

            if (! answers.isEmpty())
            {
                const auto answer = answers.removeAndReturn (0);
                onResult (answer);
            }
        };

        // Always answers at once with replaceAnswer, which is false unless a test changes it, and
        // records which file the question was about.
        presets.replaceQuestion = [this] (const juce::File& target, std::function<void (bool)> onAnswer)
        {
            replaceQuestions.add (target);
            onAnswer (replaceAnswer);
        };
    }

    //==============================================================================
    juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position, int clicks)
    {
        // A single timestamp serves as both the event time and the mouse-down time, and position
        // as both the event point and the mouse-down point. The event has no modifiers, is not
        // dragged, and is reported on component as both event and originating component.
        const auto now = juce::Time::getCurrentTime();
        const auto pos = position.toFloat();

        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, juce::ModifierKeys(),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component, now, pos, now, clicks, false);
    }

    juce::Image render (juce::Component& component, float scale)
    {
        // The size is rounded after scaling, so 983 x 400 at scale 2 gives 1966 x 800. The image
        // starts cleared to transparent, so the alpha checks below see only painted pixels.
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                           juce::roundToInt ((float) component.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
        return image;
    }

    juce::Rectangle<int> opaqueBounds (const juce::Image& image, int alphaThreshold)
    {
        // The start values are inverted, so the first qualifying pixel sets all four edges. right
        // == -1 means nothing qualified.
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > alphaThreshold)
                {
                    left = juce::jmin (left, x);
                    top = juce::jmin (top, y);
                    right = juce::jmax (right, x);
                    bottom = juce::jmax (bottom, y);
                }

        // An empty rectangle when no pixel's alpha exceeds the threshold.
        if (right < 0)
            return {};

        // Edges are inclusive, so pixels at x = 3..5 give a width of 3.
        return { left, top, right - left + 1, bottom - top + 1 };
    }

    juce::Colour dominantColour (const juce::Image& image, int alphaThreshold)
    {
        std::map<juce::uint32, int> counts;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                if (c.getAlpha() > alphaThreshold)
                    ++counts[c.withAlpha ((juce::uint8) 0xff).getARGB()];
            }

        juce::uint32 best = 0;
        int bestCount = 0;
        // The map iterates in ascending ARGB order and only a strictly greater count replaces
        // best, so a tie goes to the smallest ARGB value. With no qualifying pixel, the result is
        // Colour(0), transparent black.
        for (const auto& [argb, count] : counts)
            if (count > bestCount)
            {
                best = argb;
                bestCount = count;
            }

        return juce::Colour (best);
    }

    bool writeText (const juce::File& file, const juce::String& text)
    {
        // Creates missing parent folders so that paths such as "Sub/c.drellowpreset" can be
        // written. The flags write plain text without a byte-order mark, and the nullptr line feed
        // keeps the text's own line endings.
        file.getParentDirectory().createDirectory();
        return file.replaceWithText (text, false, false, nullptr);
    }

    juce::String presetText (const juce::String& root, const juce::StringArray& paramLines)
    {
        // Uses CRLF line endings throughout, and each body line is indented by two spaces inside
        // the given root element.
        juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" + root + ">\r\n");
        for (const auto& line : paramLines)
            text << "  " << line << "\r\n";
        text << "</" << root << ">\r\n";
        return text;
    }

    float parameterValue (ZibAudioProcessor& processor, const juce::String& id)
    {
        auto* parameter = processor.genWrapper->apvts.getParameter (id);
        // Converts the normalised value to plain units. An unknown id gives NaN, which no float
        // comparison accepts, so the test checking it fails instead of reading 0.
        return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : std::nanf ("");
    }

    void setParameterValue (ZibAudioProcessor& processor, const juce::String& id, float plainValue)
    {
        // An unknown id is ignored. The plain value is normalised before it is sent, so the host
        // is notified as if a user had made the change.
        if (auto* parameter = processor.genWrapper->apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }
}
