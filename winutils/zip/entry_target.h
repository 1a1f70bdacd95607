// Where one archive entry goes below the destination folder.
#pragma once
#include "zip/zip_entry.h"

#include <string>

enum class EntryTargetKind {
    kRefused, // the name leads outside the destination, or the path cannot be made to fit
    kNothing, // the entry stands for the destination folder itself
    kFolder,
    kFile,
};

struct EntryTarget {
    EntryTargetKind kind = EntryTargetKind::kRefused;
    std::wstring path;
};

// Leading "./" pieces name the folder the archive was made from, that is the destination; they
// are dropped. Nothing else of the name changes.
std::wstring WithoutCurrentFolderPrefix(const std::wstring& name);

// The checked target of an entry (IsSafeEntryName after the prefix is dropped), shortened to
// 259 characters as FitTargetPath does.
EntryTarget PlanEntryTarget(const std::wstring& destination, const ZipEntry& entry);
