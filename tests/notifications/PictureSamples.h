#pragma once

// Small pictures for the decoding tests and the fuzzers' seeds, written at run time by the
// encoders of libpng, libjpeg and giflib, and hostile variants made from them byte by byte.
// Independent of the framework, so that the fuzzers' seed writer uses them too.
#include <cstdint>
#include <string>
#include <vector>

namespace PictureSamples
{
    using Bytes = std::vector<std::uint8_t>;

    struct Sample
    {
        std::string name;
        Bytes data;
        bool decodes;   // whether the card shows it (else the default picture)
        int width = 0;  // the decoded size, when it decodes
        int height = 0;
    };

    // A width x height picture with some colour in every pixel (alpha falling to the right).
    Bytes png (int width, int height);
    enum class JpegKind { baseline, progressive, arithmetic };
    Bytes jpeg (int width, int height, JpegKind kind);
    // A GIF89a with a transparent colour, interlaced or not; gifPixel is its colour at (x, y)
    // as 0xAARRGGBB.
    Bytes gif (int width, int height, bool interlaced = false);
    std::uint32_t gifPixel (int x, int y);

    // Valid pictures of each format and kind.
    std::vector<Sample> valid();
    // Pictures that must not crash, hang or allocate beyond the limits: damaged, lying about
    // their size, or expanding past what their header claims.
    std::vector<Sample> hostile();

    std::string toBase64 (const Bytes& data);
}
