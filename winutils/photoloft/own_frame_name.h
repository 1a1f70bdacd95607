// The title typed for an own frame becomes a file name in the frame folders. Pure rules.
#pragma once
#include <string_view>

// True when title + "." + extension (as lower-cased, "jpg" or "png") names a file right inside
// a folder: no path separator, no character a file name cannot hold, not only dots and blanks,
// no device name such as CON or NUL, and short enough for a file name.
bool IsUsableFrameTitle(std::wstring_view title, std::wstring_view extension);

// An own frame must be a picture the catalogue lists: ".jpg" or ".png" in any case.
bool IsOwnFrameExtension(std::wstring_view extension);
