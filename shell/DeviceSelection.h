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

    const std::vector<DeviceItem>& inputItems() const { return m_inputs; }
    const std::vector<DeviceItem>& outputItems() const { return m_outputs; }
    int selectedInputItem() const { return itemOf(m_inputs, m_inputId); }   // -1: none
    int selectedOutputItem() const { return itemOf(m_outputs, m_outputId); }

    void selectInput(int item);
    void selectOutput(int item);

    int inputId() const { return m_inputId; }
    int outputId() const { return m_outputId; }
    // The names to remember for the chosen ids ("" when none).
    std::string inputName() const { return nameOf(m_inputs, m_inputId); }
    std::string outputName() const { return nameOf(m_outputs, m_outputId); }

private:
    static int itemOf(const std::vector<DeviceItem>& items, int device);
    static std::string nameOf(const std::vector<DeviceItem>& items, int device);

    std::vector<DeviceItem> m_inputs, m_outputs;
    int m_inputId, m_outputId;
};

}  // namespace shell
