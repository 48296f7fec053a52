#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <utility>

// The maker's animated logo. At rest it shows one dimmed still frame; while the mouse is over
// its centre it plays its flip-book of frames, one randomly chosen segment after another, at
// about 30 frames per second. A click calls `onClick`.
class ZibLogo : public juce::Component,
                private juce::Timer
{
public:
    // Loads the embedded frames "ziblogo000_png" to "ziblogo094_png".
    ZibLogo();

    // Uses the given frames instead of the embedded ones.
    explicit ZibLogo (juce::Array<juce::Image> frameImages);

    ~ZibLogo() override;

    // The resource names of the logo's frames, apart from the editor's other resources.
    static juce::StringArray frameResourceNames();

    std::function<void()> onClick;
    float restAlpha = 0.45f;

    // Read by the owner for the logo's aspect ratio.
    juce::Array<juce::Image> frames;

    static constexpr int restFrame = 27;
    static constexpr int timerIntervalMs = 33;

    int getCurrentFrame() const noexcept { return currentFrame.load(); }
    int getCurrentSegment() const noexcept { return currentSegment; }
    void setCurrentSegment (int segment) noexcept { currentSegment = segment; }
    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }
    const juce::Array<std::pair<int, int>>& getSegments() const noexcept { return segments; }

    // One step of the animation, as the timer makes it every 33 ms.
    void advanceFrame();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void addSegments();

    std::atomic<int> currentFrame { restFrame };
    juce::Random random;
    juce::Array<std::pair<int, int>> segments;
    int currentSegment = 0;
    juce::Rectangle<float> drawArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZibLogo)
};
