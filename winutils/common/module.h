// The image this code is linked into (the library, or a test program that links it statically).
#pragma once
#include <windows.h>

HINSTANCE ThisModule();
