// JPEG photos decoded by the bundled codec into GDI+ bitmaps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/gdiplus_owners.h"
#include "imaging/jpeg_decoder.h"

// The file decoded at the smallest of its full size, 1/2, 1/4 and 1/8 that still covers
// minWidth x minHeight (full size when either is 0), as a PixelFormat24bppRGB bitmap with the
// file's resolution and the metadata items the platform decoder would report. Null when the file
// is no JPEG the codec decodes cleanly (the platform decoder is then the one to ask) or is
// larger than kMaxImagePixels.
BitmapPtr DecodeJpegFile(const std::wstring& path, std::uint32_t minWidth, std::uint32_t minHeight);

// Sets on bitmap the metadata items the platform decoder reports for a JPEG that carries these
// segments (it reads them from a tiny JPEG holding just the segments).
void AttachJpegMetadata(const std::vector<JpegSegment>& segments, Gdiplus::Bitmap& bitmap);

// Encodes the bitmap with the bundled encoder (alpha ignored, no metadata). False when it cannot
// be locked or encoded.
bool SaveBitmapAsJpeg(Gdiplus::Bitmap& bitmap, const std::wstring& path);

// The dots per inch the platform reports for a JFIF density (96 when the file states none).
float JpegDotsPerInch(int unit, int density);
