/*
 * Checks parseDeviceString, which turns a device name into one line of labelled pieces (vendor ID,
 * product ID, interface, device GUID), using names shaped as Wine and Windows report them. Each
 * piece found is followed by two spaces, and a name with none of them gives a fixed message
 * instead.
 */
#include "support/device_description.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Names as Wine reports its mouse, keyboard and HID devices, and one shaped like a composite
// USB device on Windows (with an interface number).
const std::string WINE_MOUSE =
    "\\\\?\\HID#VID_845E&PID_0001#0&0000&0&0#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
const std::string WINE_KEYBOARD =
    "\\\\?\\HID#VID_845E&PID_0002#0&0000&0&0#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";
const std::string WINE_HID =
    "\\\\?\\HID#VID_845E&PID_0002#0&0000&0&0#{4d1e55b2-f16f-11cf-88cb-001111000030}";
const std::string COMPOSITE =
    "\\\\?\\HID#VID_046D&PID_C52B&MI_01&Col01#8&2a3b4c5d&0&0000#"
    "{378de44c-56ef-11d1-bc8c-00a0c91405dd}";

TEST(ParseDeviceString, ListsTheFoundPiecesInOrder) {
    // Each pair is a name and the exact text expected. The "{ABC}VID_1" case shows the pieces come
    // out in a fixed order, vendor before GUID, whatever their order in the name; "PID_00ff" shows
    // the digits keep the case they were given in.
    const std::vector<std::tuple<std::string, std::string>> cases = {
        {WINE_MOUSE,
         "Vendor ID: 0x845E  Prod. ID: 0x0001  Dev. GUID: {378de44c-56ef-11d1-bc8c-00a0c91405dd} "
         " "},
        {WINE_KEYBOARD,
         "Vendor ID: 0x845E  Prod. ID: 0x0002  Dev. GUID: {884b96c3-56ef-11d1-bc8c-00a0c91405dd} "
         " "},
        {WINE_HID,
         "Vendor ID: 0x845E  Prod. ID: 0x0002  Dev. GUID: {4d1e55b2-f16f-11cf-88cb-001111000030} "
         " "},
        {COMPOSITE,
         "Vendor ID: 0x046D  Prod. ID: 0xC52B  Interface: 01  "
         "Dev. GUID: {378de44c-56ef-11d1-bc8c-00a0c91405dd}  "},
        {"PID_00ff", "Prod. ID: 0x00ff  "},
        {"{ABC}VID_1", "Vendor ID: 0x1  Dev. GUID: {ABC}  "},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(parseDeviceString(name), expected) << name;
    }
}

TEST(ParseDeviceString, WithoutKnownPiecesSaysSo) {
    // Lowercase prefixes, a name without any known prefix, braces around "xyz", and prefixes with
    // nothing after them all count as no piece found.
    for (const std::string& name :
         {std::string(""), std::string("\\\\?\\ACPI#PNP0303#4&1"), std::string("vid_845e&pid_0001"),
          std::string("{xyz}"), std::string("VID_&PID_#{}")}) {
        EXPECT_EQ(parseDeviceString(name), "No valid device info found") << name;
    }
}

}  // namespace
