// Decoding JPEG photos with the bundled codec, row by row, optionally reduced to 1/2, 1/4 or 1/8
// of their size while the DCT coefficients are turned into pixels (far cheaper than decoding
// every pixel and shrinking afterwards).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/image_header.h"

// A metadata segment as it stands in the file: its marker (0xE1 for APP1 and so on) and its
// payload, without the marker and length bytes.
struct JpegSegment {
    std::uint8_t marker = 0;
    std::vector<std::uint8_t> payload;
};

// The largest of 1, 2, 4 and 8 whose reduced size (the size divided by it, rounded up) is still
// at least minWidth x minHeight; 1 when either minimum is 0 or the full size is needed.
int JpegScaleFor(std::uint32_t width, std::uint32_t height, std::uint32_t minWidth,
                 std::uint32_t minHeight);

// A size reduced by 1/denominator as the codec rounds it (up).
constexpr std::uint32_t JpegScaledSize(std::uint32_t size, int denominator) {
    return std::uint32_t((std::uint64_t(size) + std::uint32_t(denominator) - 1) /
                         std::uint32_t(denominator));
}

// Whether a segment is one of the metadata blocks carried from a photo to its re-encoded copy:
// EXIF and XMP (APP1) and the ICC colour profile (APP2).
bool IsCarriedJpegSegment(const JpegSegment& segment);

// One decoding pass over a JPEG file. Every failure, including damaged or truncated data and
// files the codec does not take (12-bit samples, for instance), makes the pass fail as a whole:
// callers then decode with another decoder instead of showing a partly grey picture.
class CJpegDecoder {
  public:
    explicit CJpegDecoder(ByteReader read);
    CJpegDecoder(const CJpegDecoder&) = delete;
    CJpegDecoder& operator=(const CJpegDecoder&) = delete;
    ~CJpegDecoder();

    // Reads the header and the APP1 and APP2 segments; false when the file is no JPEG the codec
    // can decode. Allocates nothing in proportion to the image.
    bool ReadHeader();
    std::uint32_t Width() const;
    std::uint32_t Height() const;
    // The carried metadata segments, in file order (after ReadHeader).
    const std::vector<JpegSegment>& Segments() const;
    // Horizontal and vertical density from the JFIF header: unit 0 none, 1 per inch, 2 per cm.
    int DensityUnit() const;
    int DensityX() const;
    int DensityY() const;

    // Starts decoding at 1/denominator (1, 2, 4 or 8) of the size; false on failure.
    bool Start(int denominator);
    std::uint32_t OutputWidth() const;
    std::uint32_t OutputHeight() const;
    // Decodes the next count rows as blue, green, red bytes (3 per pixel, OutputWidth() pixels)
    // into rows[0] ... rows[count - 1]. False on any failure and when fewer rows remain.
    bool ReadRows(std::uint8_t* const* rows, int count);
    // After the last row: reads the rest of the file; false when it was damaged.
    bool Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};
