/*
 * Detects the ctrl plus command chord; on platforms other than Mac it always returns false.
 */
#include "ThreadSafeComponent.h"

namespace ZibAudio
{

bool ThreadSafeComponent::isCtrlAndCommandHeld (juce::ModifierKeys mods) noexcept
{
   #if JUCE_MAC
    return mods.isCtrlDown() && mods.isCommandDown();
   #else
    juce::ignoreUnused (mods);
    return false;
   #endif
}

} // namespace ZibAudio
