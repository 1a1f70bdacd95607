// The maker's changing set of picked frames: downloaded as one archive into the user frame
// folder when Photoloft first opens, when the host asks for it and from the menu.
#pragma once
#include <windows.h>

#include <string>

class CSettingsStore;

// Asks the photo frame service for its archive (conditionally, when frames are there and a
// time is stored) and unpacks it into userFrames. The archive is read through before anything
// is written: one that is damaged, too large or names anything outside the folder writes
// nothing. On success "PickedPhotoFramesLastModified" gets the archive's time. On failure the
// user is asked whether to try again next time; any answer but Yes sets
// "DoNotUpdatePhotoFrames". owner: the transfer's and the question's owner window.
// Returns kPickedFramesFailed, kPickedFramesUpdated or kPickedFramesUnchanged (304).
int DownloadPickedFrames(HWND owner, CSettingsStore& store, const std::wstring& userFrames,
                         bool folderEmpty);

// Photoloft's initialisation, before LoadFrameCatalog so the new frames are listed at once:
// downloads unless "DoNotUpdatePhotoFrames" is set, when userFrames holds no "*.jpg" or
// "UpdatePhotoFrames" is set, and then clears "UpdatePhotoFrames". Shows nothing on success.
// parent: the Photoloft dialog's parent window (the dialog is not shown yet).
// userFrames: the catalogue's Folders().userFrames.
void UpdatePickedFramesAtStart(HWND parent, CSettingsStore& store, const std::wstring& userFrames);

// The menu command "Update photo frames": downloads whatever "DoNotUpdatePhotoFrames" says and
// tells the outcome ("Photo frames updated successfully!", "No newer version available!").
// dialog: the Photoloft dialog itself, so the progress window and the boxes are modal to it.
// The open catalogue is not reloaded. Returns DownloadPickedFrames' result.
int UpdatePickedFramesFromMenu(HWND dialog, CSettingsStore& store, const std::wstring& userFrames);
