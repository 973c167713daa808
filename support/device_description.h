// Raw-input device names: a readable one-line summary, and which names are kept for later runs.
// Stateless; any thread.
#pragma once

#include <string>

// "Vendor ID: 0x..  Prod. ID: 0x..  Interface: ..  Dev. GUID: {..}  " with the pieces found in
// the name, or "No valid device info found".
std::string parseDeviceString(const std::string& name);

// A device name or monitor device id is kept for later runs only when longer than 8 characters.
bool isStorableDeviceId(const std::string& id);
