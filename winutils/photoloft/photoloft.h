// The photo studio as the upload flow starts it.
#pragma once
#include <windows.h>

#include "upload/photoloft_job.h"

// Shows the studio modally over owner for job's photos and writes its output files into job's
// output folder; reads and writes its settings through store. True when confirmed with OK;
// job.combine tells then whether one combined photo was written.
bool RunPhotoloft(HWND owner, CSettingsStore& store, PhotoloftJob& job);
