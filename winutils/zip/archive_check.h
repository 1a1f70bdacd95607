// A whole archive read through before anything of it is written.
#pragma once
#include "zip/zip_archive.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct ArchiveLimits {
    uint64_t maxTotalSize = 0; // all entries' declared uncompressed sizes together
    size_t maxEntries = 0;
};

// True when UnzipToFolder into destination would find every entry usable: a name that stays
// inside, data that decodes to exactly its declared size (the reader stops any stream at that
// size), and declared sizes and an entry count within the limits. Writes nothing; the sizes
// are checked before any data is decoded, so a bomb costs nothing.
bool CheckArchive(ZipArchive& archive, const std::wstring& destination,
                  const ArchiveLimits& limits);
