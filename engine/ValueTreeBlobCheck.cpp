/*
 * Walks the bytes in the order of the value tree format without building anything. A tree is a
 * non-empty type name, a property count, each property's non-empty name and var, then a child
 * count and the children. Reader keeps every read inside the block, and each function returns
 * false at the first thing out of place. Counts larger than the bytes left and nesting beyond
 * maximumDepth are refused, so the walk is bounded by the block's size. Bytes after the root tree
 * are not looked at.
 */
#include "ValueTreeBlobCheck.h"

#include <cstdint>

namespace ValueTreeBlobCheck
{
    namespace
    {
        // Markers of juce::var's binary form.
        enum : uint8_t { markerInt = 1, markerBoolTrue = 2, markerBoolFalse = 3, markerDouble = 4,
                         markerString = 5, markerInt64 = 6, markerArray = 7, markerBinary = 8 };

        class Reader
        {
        public:
            Reader (const uint8_t* d, size_t n) : data (d), size (n) {}

            size_t remaining() const { return size - position; }

            bool readByte (uint8_t& b)
            {
                if (position >= size) return false;
                b = data[position++];
                return true;
            }

            bool skip (size_t n)
            {
                if (n > remaining()) return false;
                position += n;
                return true;
            }

            // A null-terminated string; `empty` tells whether it had no characters.
            bool readString (bool& empty)
            {
                const size_t start = position;
                while (position < size && data[position] != 0)
                    ++position;
                if (position >= size) return false;
                empty = (position == start);
                ++position;
                return true;
            }

            // The first byte holds the number of value bytes (at most 4) in its low seven bits and
            // the sign in its top bit, and the value bytes are little-endian. Example: 01 05 gives
            // 5, 81 05 gives -5, and a lone 00 gives 0.
            bool readCompressedInt (int64_t& value)
            {
                uint8_t sizeByte = 0;
                if (! readByte (sizeByte)) return false;
                value = 0;
                if (sizeByte == 0) return true;
                const int numBytes = sizeByte & 0x7f;
                if (numBytes > 4 || (size_t) numBytes > remaining()) return false;
                uint32_t v = 0;
                for (int i = 0; i < numBytes; ++i)
                    v |= (uint32_t) data[position + (size_t) i] << (8 * i);
                position += (size_t) numBytes;
                value = (sizeByte & 0x80) ? -(int64_t) (int32_t) v : (int64_t) (int32_t) v;
                return true;
            }

        private:
            const uint8_t* data;
            size_t size;
            size_t position = 0;
        };

        bool checkVar (Reader& r, int depth);

        bool checkArray (Reader& r, int depth)
        {
            int64_t count = 0;
            // Every element takes at least one byte, so a count above the bytes left can never be
            // met; it is refused before any looping.
            if (! r.readCompressedInt (count) || count < 0 || (uint64_t) count > r.remaining())
                return false;
            for (int64_t i = 0; i < count; ++i)
                if (! checkVar (r, depth + 1))
                    return false;
            return true;
        }

        bool checkVar (Reader& r, int depth)
        {
            if (depth > maximumDepth) return false;

            int64_t numBytes = 0;
            if (! r.readCompressedInt (numBytes)) return false;
            // A size of zero or less has no marker byte, and nothing more is read for it.
            if (numBytes <= 0) return true;

            uint8_t marker = 0;
            if (! r.readByte (marker)) return false;

            switch (marker)
            {
                // Fixed-size types skip their own payload size; strings, binary data and unknown
                // markers skip the stated size minus the marker byte already read.
                case markerInt:       return r.skip (4);
                case markerInt64:     return r.skip (8);
                case markerDouble:    return r.skip (8);
                case markerBoolTrue:
                case markerBoolFalse: return true;
                // An array stays at this depth; checkArray adds one level for each element.
                case markerArray:     return checkArray (r, depth);
                default:              return r.skip ((size_t) (numBytes - 1));
            }
        }

        bool checkTree (Reader& r, int depth)
        {
            if (depth > maximumDepth) return false;

            bool emptyType = true;
            if (! r.readString (emptyType) || emptyType) return false;

            int64_t numProperties = 0;
            if (! r.readCompressedInt (numProperties) || numProperties < 0 || (uint64_t) numProperties > r.remaining())
                return false;

            for (int64_t i = 0; i < numProperties; ++i)
            {
                bool emptyName = true;
                if (! r.readString (emptyName) || emptyName) return false;
                if (! checkVar (r, depth + 1)) return false;
            }

            int64_t numChildren = 0;
            if (! r.readCompressedInt (numChildren) || numChildren < 0 || (uint64_t) numChildren > r.remaining())
                return false;

            for (int64_t i = 0; i < numChildren; ++i)
                if (! checkTree (r, depth + 1))
                    return false;

            return true;
        }
    }

    bool isWellFormed (const void* data, size_t numBytes)
    {
        if (data == nullptr || numBytes == 0)
            return false;

        Reader reader (static_cast<const uint8_t*> (data), numBytes);
        return checkTree (reader, 0);
    }
}
