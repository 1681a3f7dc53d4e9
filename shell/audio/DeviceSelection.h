#pragma once
// The choices of the "Audio Device Selection" dialog: one list of input
// devices and one of output devices, each item remembering its library device
// index (a device with inputs and outputs appears in both lists), and the ids
// the selections stand for. A stored id with no device of that direction
// starts as the default device.

#include <span>
#include <string>
#include <vector>

namespace shell {

struct DeviceItem {
    int device;
    std::string name;
};

class DeviceSelection {
public:
    DeviceSelection(std::span<const std::string> inputNames, std::span<const std::string> outputNames, int inputId,
                    int outputId, int defaultInput, int defaultOutput);

    const std::vector<DeviceItem>& InputItems() const { return m_inputs; }
    const std::vector<DeviceItem>& OutputItems() const { return m_outputs; }
    int SelectedInputItem() const { return ItemOf(m_inputs, m_inputId); }  // -1: none
    int SelectedOutputItem() const { return ItemOf(m_outputs, m_outputId); }

    void SelectInput(int item);
    void SelectOutput(int item);

    int InputId() const { return m_inputId; }
    int OutputId() const { return m_outputId; }
    // The names to remember for the chosen ids ("" when none).
    std::string InputName() const { return NameOf(m_inputs, m_inputId); }
    std::string OutputName() const { return NameOf(m_outputs, m_outputId); }

private:
    static int ItemOf(const std::vector<DeviceItem>& items, int device);
    static std::string NameOf(const std::vector<DeviceItem>& items, int device);

    std::vector<DeviceItem> m_inputs, m_outputs;
    int m_inputId, m_outputId;
};

}  // namespace shell
