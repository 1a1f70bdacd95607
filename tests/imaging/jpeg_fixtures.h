// JPEG files of every kind the decoder must handle, written by the bundled codec itself so that
// no image tool is needed. Pure: no Windows header.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/jpeg_decoder.h"

namespace imagingtest {

enum class JpegColour { kYcc, kGrey, kRgb, kCmyk, kYcck };

struct JpegOptions {
    JpegColour colour = JpegColour::kYcc;
    int lumaH = 2, lumaV = 2; // 2 x 2: 4:2:0, 2 x 1: 4:2:2, 1 x 1: 4:4:4
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;
    int quality = 90;
    int densityUnit = 0, densityX = 1, densityY = 1;
    std::vector<JpegSegment> segments; // written after the header
};

// Pixels are blue, green, red, alpha (alpha ignored), rows top-down, 4 x width bytes each. For
// the CMYK kinds each pixel's four bytes are the stored C, M, Y, K values (Adobe-inverted).
std::vector<std::uint8_t> MakeJpeg(const std::vector<std::uint8_t>& pixels, int width, int height,
                                   const JpegOptions& options);

// The colour an Adobe-inverted CMYK value stands for, as blue, green, red.
void CmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr);

// An EXIF, an XMP and a two-part ICC segment with recognisable bytes.
std::vector<JpegSegment> SampleMetadataSegments();

// The file with its frame header's sample precision changed to 12 bits.
std::vector<std::uint8_t> WithTwelveBitHeader(std::vector<std::uint8_t> jpeg);

} // namespace imagingtest
