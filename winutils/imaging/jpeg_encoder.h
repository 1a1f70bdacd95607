// Encoding JPEG files with the bundled codec.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/jpeg_decoder.h"

// The one quality of every JPEG the toolkit writes (the platform encoder's own default).
constexpr int kJpegQuality = 75;

// Row y (asked for once each, top to bottom) of blue, green, red and, with 4 bytes per pixel,
// an ignored fourth byte; the pointer needs to stay valid until the next call. Null aborts.
using JpegRowSource = std::function<const std::uint8_t*(int row)>;

// Encodes width x height pixels at kJpegQuality (4:2:0, a JFIF header) and writes the segments
// after the header as they stand. False when the size cannot be encoded, a row is missing or
// memory runs out; *jpeg is then unspecified.
bool EncodeJpeg(const JpegRowSource& rows, int width, int height, int pixelBytes,
                const std::vector<JpegSegment>& segments, std::vector<std::uint8_t>* jpeg);
