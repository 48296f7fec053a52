// An art image scaled once to the size the display draws it at.
#include "OscilloscopeDisplay.h"

namespace ZibAudio::Oscilloscope
{
    namespace
    {
        // The smallest rectangle holding every pixel of an image that is not fully transparent
        // (a gloss layer leaves most of its area clear; drawing only the rest saves the blend).
        juce::Rectangle<int> visibleBounds (const juce::Image& image)
        {
            if (! image.hasAlphaChannel())
                return image.getBounds();

            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
            int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;

            // The alpha byte of each pixel, read in place.
            const int alphaOffset = image.getFormat() == juce::Image::ARGB ? (int) juce::PixelARGB::indexA : 0;

            for (int y = 0; y < image.getHeight(); ++y)
            {
                const auto* alpha = pixels.getLinePointer (y) + alphaOffset;

                for (int x = 0; x < image.getWidth(); ++x, alpha += pixels.pixelStride)
                    if (*alpha != 0)
                    {
                        left = juce::jmin (left, x);
                        right = juce::jmax (right, x);
                        top = juce::jmin (top, y);
                        bottom = juce::jmax (bottom, y);
                    }
            }

            return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
        }

        // The image's rectangle when fitted uniformly and centred in bounds.
        juce::Rectangle<float> fittedArea (const juce::Image& image, juce::Rectangle<float> bounds)
        {
            const float scale = juce::jmin (bounds.getWidth() / (float) image.getWidth(),
                                            bounds.getHeight() / (float) image.getHeight());
            const float w = (float) image.getWidth() * scale, h = (float) image.getHeight() * scale;
            return { bounds.getX() + (bounds.getWidth() - w) / 2.0f, bounds.getY() + (bounds.getHeight() - h) / 2.0f, w, h };
        }
    }

    bool Display::ScaledArt::update (const juce::Image& art, juce::Rectangle<float> bounds, bool quick)
    {
        const auto target = fittedArea (art, bounds).getSmallestIntegerContainer();

        if (target.isEmpty())
            return false;

        // Scaled again only when the art or the size changes.
        if (art != source || target.getWidth() != area.getWidth() || target.getHeight() != area.getHeight()
            || ! image.isValid() || (madeQuick && ! quick))
        {
            const auto scaled = art.rescaled (target.getWidth(), target.getHeight(),
                                              quick ? juce::Graphics::lowResamplingQuality : juce::Graphics::highResamplingQuality);
            madeQuick = quick;
            const auto visible = visibleBounds (scaled);
            image = visible.isEmpty() ? juce::Image() : scaled.getClippedImage (visible).createCopy();
            cropOrigin = visible.getPosition();
            source = art;
            ++generation;
        }

        area = target;
        return true;
    }

    void Display::ScaledArt::draw (juce::Graphics& g, const juce::Image& art, juce::Rectangle<float> bounds, bool quick)
    {
        if (update (art, bounds, quick) && image.isValid())
            g.drawImageAt (image, area.getX() + cropOrigin.x, area.getY() + cropOrigin.y);
    }
}
