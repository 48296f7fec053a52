#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace ZibAudio
{

// A drawable handed to a look's constructor either by reference (the caller keeps the pointer
// variable, which the look may read or empty) or by value (the look gets the drawable itself).
// Lets one constructor accept `look (mask, ...)` and `look (std::move (mask), ...)` alike.
class DrawableArgument
{
public:
    DrawableArgument() noexcept = default;
    DrawableArgument (std::nullptr_t) noexcept {}
    DrawableArgument (std::unique_ptr<juce::Drawable>& callerOwned) noexcept : source (&callerOwned) {}
    DrawableArgument (std::unique_ptr<juce::Drawable>&& given) noexcept : owned (std::move (given)) {}

    // The drawable, still owned where it was.
    juce::Drawable* get() const noexcept { return source != nullptr ? source->get() : owned.get(); }

    // Takes the drawable over; the caller's pointer, when one was given, is left empty.
    std::unique_ptr<juce::Drawable> take() noexcept
    {
        return source != nullptr ? std::move (*source) : std::move (owned);
    }

private:
    std::unique_ptr<juce::Drawable>* source = nullptr;
    std::unique_ptr<juce::Drawable> owned;
};

} // namespace ZibAudio
