#pragma once
// Which devices the program uses: saved names are matched on their first 30
// characters, the input name among input devices and the output name among
// output devices (a later match wins); the test-system edition then prefers
// a "USB Audio" interface for a direction still unmatched.

#include "engine/audio/AudioBackend.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

constexpr int kNoDevice = 55;  // the id of a direction with no device chosen
constexpr size_t kDeviceNameSlots = 1000;
constexpr size_t kMaxDeviceInfos = 99;

struct DeviceChoice {
    std::string inputName, outputName;
    bool preferUsbAudio = false;  // the test-system edition
};

struct DeviceTables {
    // Names by device index, "" where the device has no channels that way.
    std::vector<std::string> inputNames = std::vector<std::string>(kDeviceNameSlots);
    std::vector<std::string> outputNames = std::vector<std::string>(kDeviceNameSlots);
    int inputId = kNoDevice, outputId = kNoDevice;
    bool inputFound = false, outputFound = false;
    std::string inputName, outputName;  // the names to keep (the USB preference may set them)
};

bool SameDeviceName(const std::string& a, const std::string& b);

DeviceTables MatchDevices(std::span<const AudioDeviceInfo> devices, const DeviceChoice& choice);

}  // namespace engine
