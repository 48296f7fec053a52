/*
 * Plays an embedded flip-book logo while the mouse is over its middle. The constructor loads the
 * frames by resource name and fixes seven contiguous segments that cover frames 0 to 94. Each
 * timer tick advances one frame within the current segment. When a segment runs out, the tick
 * jumps to the start of a randomly picked segment. The rest frame is drawn dimmed.
 */
#include "widgets/ZibLogo.h"

#include "BinaryData.h"

namespace
{
    constexpr int frameCount = 95;
}

juce::StringArray ZibLogo::frameResourceNames()
{
    juce::StringArray names;

    for (int i = 0; i < frameCount; ++i)
        names.add ("ziblogo" + juce::String (i).paddedLeft ('0', 3) + "_png");

    return names;
}

ZibLogo::ZibLogo()
{
    auto names = frameResourceNames();
    names.sort (false);

    for (auto& name : names)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);

        // A missing frame stays in the list as an invalid image, so the indices still hold.
        frames.add (data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image());
    }

    addSegments();
}

ZibLogo::ZibLogo (juce::Array<juce::Image> frameImages)
    : frames (std::move (frameImages))
{
    addSegments();
}

ZibLogo::~ZibLogo()
{
    stopTimer();
}

void ZibLogo::addSegments()
{
    segments.add ({ 0, 11 });
    segments.add ({ 12, 27 });
    segments.add ({ 28, 56 });
    segments.add ({ 57, 64 });
    segments.add ({ 65, 72 });
    segments.add ({ 73, 85 });
    segments.add ({ 86, 94 });
    // The animation starts from the rest frame, which is the last frame of the second segment.
    currentFrame = restFrame;
}

void ZibLogo::mouseEnter (const juce::MouseEvent&)
{
    currentFrame.exchange (restFrame);
    startTimer (timerIntervalMs);
}

void ZibLogo::mouseExit (const juce::MouseEvent&)
{
    stopTimer();
    currentFrame.exchange (restFrame);
    repaint();
}

void ZibLogo::mouseUp (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();

    // A release outside the bounds does not click, so dragging off the logo cancels the click.
    if (getLocalBounds().contains (pos) && onClick)
        onClick();
}

bool ZibLogo::hitTest (int x, int y)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Only the middle takes the mouse. For 200x100 that is x in [52, 148) and y in [32, 68), so
    // enter and exit fire at this centre area.
    const auto mx = (int) (w * 0.26);
    const auto my = (int) (h * 0.32);

    return x >= mx && x < mx + juce::jmax (0, w - 2 * mx)
        && y >= my && y < my + juce::jmax (0, h - 2 * my);
}

void ZibLogo::advanceFrame()
{
    // Without frames there is nothing to step through.
    if (frames.isEmpty())
        return;

    auto next = (currentFrame.load() + 1) % frames.size();
    // A current segment outside the list gives an end of 0, so any next frame after 0 picks a new
    // segment. From the rest frame 27 in segment 0, whose end is 11, the next frame 28 exceeds 11
    // and a random segment starts.
    const auto end = juce::isPositiveAndBelow (currentSegment, segments.size())
                         ? segments.getReference (currentSegment).second
                         : 0;

    if (next > end)
    {
        currentSegment = random.nextInt (segments.size());
        next = segments.getReference (currentSegment).first;
    }

    currentFrame.exchange (next);
    repaint();
}

void ZibLogo::timerCallback()
{
    advanceFrame();
}

void ZibLogo::paint (juce::Graphics& g)
{
    const auto index = currentFrame.load();

    if (! juce::isPositiveAndBelow (index, frames.size()))
        return;

    auto image = frames.getReference (index);

    if (! image.isValid())
        return;

    if (index == restFrame)
    {
        // A dimmed copy; the cached frame itself stays as it is.
        image = image.createCopy();

        // Converting to ARGB lets multiplyAllAlphas dim an image stored without an alpha channel.
        if (! image.hasAlphaChannel())
            image = image.convertedToFormat (juce::Image::ARGB);

        image.multiplyAllAlphas (restAlpha);
    }

    // A centred placement scales the frame to fit drawArea and keeps its aspect ratio.
    g.drawImage (image, drawArea, juce::RectanglePlacement::centred);
}

void ZibLogo::resized()
{
    drawArea = getLocalBounds().toFloat();
}
