// Bitmaps from files and blank or cloned 32-bit ARGB bitmaps (GDI+).
// Bitmaps belong to whoever receives them; no operation here frees its input.
#pragma once
#include <cstdint>
#include <string>

#include "imaging/gdiplus_owners.h"

// Decodes an image file. Null only when GDI+ cannot start; an undecodable or missing file, or
// one whose header declares more than kMaxImagePixels, gives a bitmap whose size reads 0 x 0.
// JPEG files are decoded by the bundled codec (the platform decoder takes over for any JPEG it
// cannot decode cleanly, and for every other format).
BitmapPtr LoadBitmapFile(const std::wstring& path);

// The same decoding for a picture that will be shown or saved at no more than minWidth x
// minHeight: a JPEG comes back at the smallest of its full size, 1/2, 1/4 and 1/8 that is still
// at least that large in both directions (DCT-domain reduction, several times faster than a full
// decode), other files at their full size. Resample the result to the size needed. 0 for either
// minimum means the full size.
BitmapPtr LoadBitmapFileForSize(const std::wstring& path, std::uint32_t minWidth,
                                std::uint32_t minHeight);

// LoadBitmapFile through the platform decoder alone, for files the bundled codec gave up on.
BitmapPtr LoadBitmapFileWithPlatform(const std::wstring& path);

// True when the bitmap exists and both its width and height are non-zero.
bool IsUsableBitmap(Gdiplus::Image* bitmap);

// A new PixelFormat32bppARGB bitmap, all bytes 0 (transparent). Null only when GDI+ cannot
// start; a size of 0 or above kMaxImagePixels gives a bitmap whose size reads 0 x 0.
BitmapPtr CreateArgbBitmap(int width, int height);

// The whole bitmap converted to PixelFormat32bppARGB, with the source's metadata items.
// Null when the clone fails.
BitmapPtr CloneBitmapArgb(Gdiplus::Bitmap& source);

// A bitmap object without pixels, whose size reads 0 x 0: the failed result of the operations
// that return a bitmap. Null only when GDI+ cannot start.
BitmapPtr EmptyBitmap();

// Copies every metadata item (EXIF and the like) of source onto destination, in order, as
// opaque records. Returns the number of items the source has.
int CopyImageMetadata(Gdiplus::Image& source, Gdiplus::Image& destination);
