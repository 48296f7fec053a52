#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #include <sys/mman.h>
 #include <unistd.h>
#endif

#include <cstdint>

namespace ZibAudio::Oscilloscope
{
    // Sizes an array of the ring's storage to `count` elements (new ones default), with the pages
    // of its memory mapped in one call first. Filling megabytes of fresh memory otherwise takes
    // one page fault per 4 KB, and a fault costs far more than the writing (several times more
    // again in a virtual machine). Where the system cannot map them ahead, the pages fault in as
    // they are written.
    template <typename Element>
    void resizeWithPagesMapped (juce::Array<Element>& array, int count)
    {
        array.ensureStorageAllocated (count);

       #if (JUCE_LINUX || JUCE_BSD) && defined (MADV_POPULATE_WRITE)
        static const auto pageSize = (std::uintptr_t) sysconf (_SC_PAGESIZE);
        const auto start = reinterpret_cast<std::uintptr_t> (array.getRawDataPointer());
        const auto first = (start + pageSize - 1) & ~(pageSize - 1);
        const auto end = (start + (std::uintptr_t) count * sizeof (Element)) & ~(pageSize - 1);

        if (start != 0 && end > first)
            (void) madvise (reinterpret_cast<void*> (first), end - first, MADV_POPULATE_WRITE);
       #endif

        array.resize (count);
    }
}
