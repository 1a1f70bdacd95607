#include "photoloft/own_frame_name.h"

#include <string>

#include "common/strings.h"
#include "zip/entry_name.h"

namespace {

// Longest name of one file the file systems take.
constexpr size_t kMaxFileName = 255;

} // namespace

bool IsUsableFrameTitle(std::wstring_view title, std::wstring_view extension) {
    if (title.empty() || title.find_first_of(L"\\/") != std::wstring_view::npos) return false;
    std::wstring name(title);
    name += L'.';
    name += extension;
    if (name.size() > kMaxFileName) return false;
    // The zip reader's rule for a name inside a folder: forbidden characters, dots-only names
    // and device names whatever extension follows.
    return IsSafeEntryName(name, false) && IsSafeEntryName(std::wstring(title), false);
}

bool IsOwnFrameExtension(std::wstring_view extension) {
    return EqualsNoCase(extension, L"jpg") || EqualsNoCase(extension, L"png");
}
