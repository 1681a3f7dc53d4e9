#include "platform/qt/DataExchange.h"

#include "platform/core/MessageService.h"
#include "platform/core/NumberText.h"

namespace platform {

void DataExchange::fail(int id, const std::string& message) {
    m_failed = true;
    showMessage(message, MsgButtons::Ok, MsgIcon::Warning);
    m_bar.setFocus(id);
    m_bar.selectAllText(id);
}

void DataExchange::text(int id, double& value, std::string_view format) {
    if (!active(id)) return;
    if (!saving()) {
        m_bar.setText(id, formatNumber(format, value));
    } else if (auto parsed = parseDouble(m_bar.text(id))) {
        value = *parsed;
    } else {
        fail(id, "Please enter a number.");
    }
}

void DataExchange::text(int id, int& value, std::string_view format) {
    if (!active(id)) return;
    if (!saving()) {
        m_bar.setText(id, formatNumber(format, value));
    } else if (auto parsed = parseInt(m_bar.text(id))) {
        value = *parsed;
    } else {
        fail(id, "Please enter an integer.");
    }
}

void DataExchange::text(int id, std::string& value) {
    if (!active(id)) return;
    if (saving()) value = m_bar.text(id);
    else m_bar.setText(id, value);
}

void DataExchange::range(int id, double value, double minimum, double maximum) {
    if (!active(id) || !saving() || (value >= minimum && value <= maximum)) return;
    fail(id, "Please enter a number between " + formatNumber("%g", minimum) + " and " + formatNumber("%g", maximum) + ".");
}

void DataExchange::range(int id, int value, int minimum, int maximum) {
    if (!active(id) || !saving() || (value >= minimum && value <= maximum)) return;
    fail(id, "Please enter an integer between " + std::to_string(minimum) + " and " + std::to_string(maximum) + ".");
}

void DataExchange::maxChars(int id, const std::string& value, int maximum) {
    if (!active(id)) return;
    if (!saving()) m_bar.setTextLimit(id, maximum);
    else if (static_cast<int>(value.size()) > maximum)
        fail(id, "Please enter no more than " + std::to_string(maximum) + " characters.");
}

void DataExchange::check(int id, int& value) {
    if (!active(id)) return;
    if (saving()) value = m_bar.isChecked(id) ? 1 : 0;
    else m_bar.setCheck(id, value != 0);
}

}  // namespace platform
