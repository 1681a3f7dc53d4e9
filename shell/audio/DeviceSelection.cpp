/*
 * Builds the dialog's two device lists from name tables indexed by library device index, and maps
 * between list positions and device ids. The constructor keeps a stored id only when its list
 * holds that device, and otherwise takes the given default. Selection by position ignores a
 * position outside the list, so a bad pick keeps the id already chosen.
 */
#include "shell/audio/DeviceSelection.h"

namespace shell {
namespace {

std::vector<DeviceItem> ItemsOf(std::span<const std::string> names) {
    std::vector<DeviceItem> items;
    // A device with an empty name is left out, so positions and device indices can differ: names
    // {"A", "", "B"} give the items (0, "A") and (2, "B").
    for (size_t d = 0; d < names.size(); ++d)
        if (!names[d].empty()) items.push_back({static_cast<int>(d), names[d]});
    return items;
}

}  // namespace

DeviceSelection::DeviceSelection(std::span<const std::string> inputNames, std::span<const std::string> outputNames,
                                 int inputId, int outputId, int defaultInput, int defaultOutput)
    : m_inputs(ItemsOf(inputNames)), m_outputs(ItemsOf(outputNames)), m_inputId(inputId), m_outputId(outputId) {
    if (ItemOf(m_inputs, m_inputId) < 0) m_inputId = defaultInput;
    if (ItemOf(m_outputs, m_outputId) < 0) m_outputId = defaultOutput;
}

int DeviceSelection::ItemOf(const std::vector<DeviceItem>& items, int device) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].device == device) return static_cast<int>(i);
    return -1;
}

std::string DeviceSelection::NameOf(const std::vector<DeviceItem>& items, int device) {
    const int item = ItemOf(items, device);
    return item < 0 ? std::string() : items[static_cast<size_t>(item)].name;
}

void DeviceSelection::SelectInput(int item) {
    if (item >= 0 && item < static_cast<int>(m_inputs.size())) m_inputId = m_inputs[static_cast<size_t>(item)].device;
}

void DeviceSelection::SelectOutput(int item) {
    if (item >= 0 && item < static_cast<int>(m_outputs.size()))
        m_outputId = m_outputs[static_cast<size_t>(item)].device;
}

}  // namespace shell
