// Reading files at offsets, for the header readers and the JPEG codec.
#pragma once
#include <string>

#include "common/handles.h"
#include "imaging/image_header.h"

// Opens a file for reading, letting others read and write it meanwhile.
UniqueFile OpenFileForReading(const std::wstring& path);

// Reads through the handle, which must outlive the reader.
ByteReader FileByteReader(HANDLE file);

// Writes bytes to a new file (replacing one that is there); false on any failure.
bool WriteWholeFile(const std::wstring& path, const void* bytes, std::size_t size);
