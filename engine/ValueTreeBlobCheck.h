#pragma once

#include <cstddef>

// Checks that a block of bytes is a well-formed binary value tree (the format written by
// juce::ValueTree::writeToStream) before it is parsed. The framework's reader trusts the counts
// in the data, so a corrupted or hostile block could make it allocate gigabytes, loop for
// billions of iterations or recurse until the stack runs out; such blocks are refused here.
namespace ValueTreeBlobCheck
{
    constexpr int maximumDepth = 64;

    bool isWellFormed (const void* data, size_t numBytes);
}
