// When and how the picked frames are asked for, and the times stored for them. Pure rules.
#pragma once
#include <cstdint>

inline constexpr wchar_t kPickedFramesLastModifiedKey[] = L"PickedPhotoFramesLastModified";
inline constexpr wchar_t kDoNotUpdatePhotoFramesKey[] = L"DoNotUpdatePhotoFrames";
inline constexpr wchar_t kUpdatePhotoFramesKey[] = L"UpdatePhotoFrames";

// Results of DownloadPickedFrames.
inline constexpr int kPickedFramesFailed = 0;
inline constexpr int kPickedFramesUpdated = 1;
inline constexpr int kPickedFramesUnchanged = 2;

// Seconds since 1970 (UTC) as a file time (100-nanosecond units since 1601) and back. A stored
// value outside the years 1970 to 9999 is no time at all: 0.
std::uint64_t UnixSecondsToFileTime(std::int64_t seconds);
std::int64_t FileTimeToUnixSeconds(std::uint64_t fileTime);

// The If-Modified-Since time to send, 0 for an unconditional request: the first download into
// an empty folder asks for everything; a stored 0 asks for anything newer than 1970.
std::uint64_t IfModifiedSinceFor(bool folderEmpty, std::int64_t storedSeconds);

// Dialog start: download unless the user declined, when no frame is there yet or the host asks.
bool DownloadAtStart(bool doNotUpdate, bool anyFrame, bool updateRequested);
