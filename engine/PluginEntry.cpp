#include "DrellowAudioProcessor.h"

// The framework's plug-in wrapper creates the processor through this function.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new DrellowAudioProcessor();
}
