#include <windows.h>

#include <gtest/gtest.h>

#include "common/handles.h"

namespace {

TEST(Handles, ClosingKeepsTheLastErrorAndSwapTradesOwners) {
    UniqueHandle a(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    UniqueHandle b(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    ASSERT_TRUE(a && b);
    HANDLE unsignalled = a.get(), signalled = b.get();
    swap(a, b);
    EXPECT_EQ(a.get(), signalled);
    EXPECT_EQ(b.get(), unsignalled);
    SetLastError(ERROR_FILE_NOT_FOUND);
    a.reset();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(a);
    // An owner that closes a handle nobody else holds: the handle is gone afterwards.
    b.reset();
    EXPECT_EQ(WaitForSingleObject(unsignalled, 0), WAIT_FAILED);
}

TEST(Handles, WindowDCAndSelectionAreGivenBack) {
    UniqueFont font(
        CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    ASSERT_TRUE(font);
    UniqueWindowDC screen(nullptr);
    ASSERT_TRUE(screen);
    HGDIOBJ before = GetCurrentObject(screen.get(), OBJ_FONT);
    {
        SelectScope selected(screen.get(), font.get());
        EXPECT_EQ(GetCurrentObject(screen.get(), OBJ_FONT), font.get());
    }
    EXPECT_EQ(GetCurrentObject(screen.get(), OBJ_FONT), before);
}

} // namespace
