// The library says by name which layout of the record and question it speaks, and the program
// reads it from the library it was started with.
#include <gtest/gtest.h>

#include <optional>

#include "hooklib/key_hook.h"
#include "input/hooks/key_hook_binding.h"

namespace {

TEST(KeyHookLibraryLayout, TheLoadedLibraryReportsItsLayoutByName) {
    HMODULE library = GetModuleHandleW(L"CorvaneHelper.dll");
    ASSERT_NE(library, nullptr);
    using LayoutFunction = DWORD (*)();
    const auto reportLayout = reinterpret_cast<LayoutFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "KeyHookLayout")));
    ASSERT_NE(reportLayout, nullptr);
    EXPECT_EQ(reportLayout(), KEY_TARGET_LAYOUT);
    EXPECT_EQ(loadedKeyHookLibraryLayout(), std::optional<uint32_t>(KEY_TARGET_LAYOUT));
}

}  // namespace
