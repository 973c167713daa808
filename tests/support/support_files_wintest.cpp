/*
 * Runs the device-name summary and the file readers against Wine's own devices and file system.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/device_description.h"
#include "support/file_reading.h"
#include "tests/driver/driver.h"

namespace {

// Every device Wine reports is summarised with its vendor, product and interface GUID.
TEST(ParseDeviceStringUnderWine, SummarisesTheSystemsOwnDeviceNames) {
    UINT count = 0;
    // The first call, with no buffer, only fills count; the second fills the list.
    ASSERT_EQ(GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)), 0u);
    std::vector<RAWINPUTDEVICELIST> devices(count);
    ASSERT_NE(GetRawInputDeviceList(devices.data(), &count, sizeof(RAWINPUTDEVICELIST)),
              static_cast<UINT>(-1));
    ASSERT_GT(count, 0u);
    for (UINT i = 0; i < count; ++i) {
        char name[1024] = {};
        UINT size = sizeof(name);
        ASSERT_NE(GetRawInputDeviceInfoA(devices[i].hDevice, RIDI_DEVICENAME, name, &size),
                  static_cast<UINT>(-1));
        const std::string summary = parseDeviceString(name);
        // rfind at position 0 checks that the summary starts with the expected prefix.
        EXPECT_EQ(summary.rfind("Vendor ID: 0x845E  Prod. ID: 0x000", 0), 0u) << name;
        EXPECT_NE(summary.find("  Dev. GUID: {"), std::string::npos) << name;
    }
}

TEST(ReadFileUnderWine, ReadsAFileWhoseWidePathIsNotAscii) {
    const std::wstring folder = driver::scratchFolder(L"read_\u00e9\u4e2d");
    const std::wstring path = folder + L"\\caf\u00e9.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string bytes = "one\r\n\r\nthree\x1a\r\nfour";
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // CRLF becomes LF, the blank line is dropped, the 0x1a byte is kept as data and a final
    // newline is added.
    EXPECT_EQ(ReadFile(path), "one\nthree\x1a\nfour\n");
    // A missing file returns -1 without ever calling the per-line callback, which would fail the
    // test.
    EXPECT_EQ(ReadFileByLine(folder + L"\\missing.txt", [](const std::string&) { FAIL(); }), -1);
    driver::removeTree(folder);
}

}  // namespace
