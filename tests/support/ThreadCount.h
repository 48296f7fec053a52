#pragma once

#include <juce_core/juce_core.h>

namespace TestSupport
{
    // The number of threads of this process (entries of /proc/self/task).
    inline int threadCount()
    {
        return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
    }

    // The number of this process's threads named as `name` is known to the system: its first 15
    // characters (the kernel keeps no more of a thread's name).
    inline int threadsNamed (const juce::String& name)
    {
        int count = 0;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == name.substring (0, 15))
                ++count;
        return count;
    }
}
