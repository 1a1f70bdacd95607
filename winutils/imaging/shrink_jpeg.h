// Shrinking JPEG photos in one pass: the codec decodes at a reduced scale and hands its rows in
// bands to the resampler, so the decoded photo is never held whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/jpeg_decoder.h"
#include "imaging/target_size.h"

struct ShrunkJpeg {
    ImageSize size;
    std::vector<std::uint8_t> pixels;  // blue, green, red, alpha (255), rows top-down
    std::vector<JpegSegment> segments; // the photo's carried metadata segments
};

enum class JpegShrink {
    kShrunk,      // *shrunk holds the photo at ShrinkTargetSize
    kFits,        // a clean JPEG of at most budget pixels: nothing to do
    kFailed,      // larger than kMaxImagePixels, or shrinks to nothing
    kUndecodable, // not a JPEG the codec decodes cleanly: ask the platform decoder
};

// The photo at path made to fit budget (> 0) pixels, decoded at the smallest scale 1/N that
// still covers the target size. The size limit is checked from the header before anything the
// size of the image is allocated.
JpegShrink ShrinkJpegFile(const std::wstring& path, std::uint32_t budget, ShrunkJpeg* shrunk);

// Writes a shrunk photo: a JPEG destination through the bundled encoder with the segments as
// they stand, any other through the platform's encoder for its extension.
bool SaveShrunkJpeg(const ShrunkJpeg& shrunk, const std::wstring& destination);
