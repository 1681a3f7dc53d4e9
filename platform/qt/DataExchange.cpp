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

template <typename Number, typename Parser>
void DataExchange::number(int id, Number& value, std::string_view format, Parser parse, const char* refusal) {
    if (!active(id)) return;
    if (!saving()) {
        m_bar.setText(id, formatNumber(format, value));
    } else if (auto parsed = parse(m_bar.text(id))) {
        value = *parsed;
    } else {
        fail(id, refusal);
    }
}

void DataExchange::text(int id, double& value, std::string_view format) {
    number(id, value, format, parseDouble, "Please enter a number.");
}

void DataExchange::text(int id, int& value, std::string_view format) {
    number(id, value, format, parseInt, "Please enter an integer.");
}

void DataExchange::check(int id, int& flag) {
    if (!active(id)) return;
    if (saving())
        flag = m_bar.isChecked(id) ? 1 : 0;
    else
        m_bar.setCheck(id, flag != 0);
}

void DataExchange::range(int id, double value, double minimum, double maximum) {
    if (!active(id) || !saving() || (value >= minimum && value <= maximum)) return;
    fail(id,
         "Please enter a number between " + formatNumber("%g", minimum) + " and " + formatNumber("%g", maximum) + ".");
}

bool ControlHost::updateData(bool save, const std::function<void(DataExchange&)>& exchange) {
    if (m_exchanging) return false;
    m_exchanging = true;
    DataExchange dx(*this, save ? DataExchange::Direction::Save : DataExchange::Direction::Show);
    exchange(dx);
    m_exchanging = false;
    return !dx.failed();
}

}  // namespace platform
