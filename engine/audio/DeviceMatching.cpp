/*
 * Builds index-aligned name tables of input and output devices and resolves the saved names to
 * device indices; with the USB preference, a direction left unmatched takes the first "USB Audio"
 * device and keeps its full name.
 */
#include "engine/audio/DeviceMatching.h"

#include <algorithm>
#include <string_view>

namespace engine {

bool SameDeviceName(const std::string& a, const std::string& b) {
    constexpr size_t kCompared = 30;
    // substr clamps to the string's length, so names under 30 characters must match in full and
    // longer ones only on their first 30.
    return std::string_view(a).substr(0, kCompared) == std::string_view(b).substr(0, kCompared);
}

DeviceTables MatchDevices(std::span<const AudioDeviceInfo> devices, const DeviceChoice& choice) {
    DeviceTables tables;
    tables.inputName = choice.inputName;
    tables.outputName = choice.outputName;
    // Devices beyond the name slots are never looked at.
    const size_t count = std::min(devices.size(), kDeviceNameSlots);
    for (size_t d = 0; d < count; ++d) {
        const AudioDeviceInfo& device = devices[d];
        if (device.maxInputChannels > 0) {
            tables.inputNames[d] = device.name;
            // Each match overwrites the id, so among duplicates the last matching index wins.
            if (SameDeviceName(choice.inputName, device.name)) {
                tables.inputFound = true;
                tables.inputId = static_cast<int>(d);
            }
        }
        if (device.maxOutputChannels > 0) {
            tables.outputNames[d] = device.name;
            if (SameDeviceName(choice.outputName, device.name)) {
                tables.outputFound = true;
                tables.outputId = static_cast<int>(d);
            }
        }
    }
    if (!choice.preferUsbAudio) return tables;
    for (size_t d = 0; d < count; ++d) {
        const AudioDeviceInfo& device = devices[d];
        if (device.name.find("USB Audio") == std::string::npos) continue;
        if (device.maxInputChannels > 0 && !tables.inputFound) {
            tables.inputFound = true;
            tables.inputId = static_cast<int>(d);
            tables.inputName = device.name;
        }
        if (device.maxOutputChannels > 0 && !tables.outputFound) {
            tables.outputFound = true;
            tables.outputId = static_cast<int>(d);
            tables.outputName = device.name;
        }
        // Only the first device whose name contains "USB Audio" is considered; the loop stops
        // there even when it matched neither direction.
        break;
    }
    return tables;
}

}  // namespace engine
