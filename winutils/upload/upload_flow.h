// The upload dialog behind an explorer-style request.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include "upload/photoloft_job.h"

class CSettingsStore;

// Non-zero when the request now holds files to upload. photoloft runs the photo studio when
// "Process photo" is ticked (null: the photos are returned as chosen).
BOOL RunUploadFlow(OPENFILENAMEW* request, CSettingsStore* store, PhotoloftRunner photoloft);
