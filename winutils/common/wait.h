// Waiting while the user interface stays alive.
#pragma once
#include <windows.h>

// Returns once handle is signalled, dispatching this thread's messages meanwhile. False when the
// handle cannot be waited for.
bool WaitWithMessagePump(HANDLE handle);
