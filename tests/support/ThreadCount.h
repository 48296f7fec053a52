#pragma once

#include <juce_core/juce_core.h>

namespace TestSupport
{
    // The number of threads of this process (entries of /proc/self/task).
    inline int threadCount()
    {
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }
}
