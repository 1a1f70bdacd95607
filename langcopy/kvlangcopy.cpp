// Copies one file over another: kvlangcopy.exe SOURCE TARGET. The language file manager starts it
// elevated to write into a protected installation folder; the paths arrive as two arguments, so
// no command interpreter ever reads them. Exit code 0 when the copy was made.
#include <windows.h>
#include <shellapi.h>

namespace {

int Run() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args) return 3;
    int result = 2;
    if (count == 3 && args[1][0] && args[2][0]) result = CopyFileW(args[1], args[2], FALSE) ? 0 : 1;
    LocalFree(args);
    return result;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    return Run();
}
