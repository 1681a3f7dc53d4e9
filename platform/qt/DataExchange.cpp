/*
 * Each exchange call first records its value for undo, then does nothing once a failure has
 * occurred or its control is missing, and otherwise formats the value into the control or parses
 * it back out. ControlHost::updateData runs one exchange at a time and, after a failed save,
 * restores the recorded values.
 */
#include "platform/qt/DataExchange.h"

#include "platform/core/MessageService.h"
#include "platform/core/NumberText.h"
#include "platform/core/Utf8.h"

namespace platform {
namespace {

constexpr const char* kNotANumber = "Please enter a number.";

// Characters as the user sees them: code points, not bytes.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    // Each pass takes one code point off the front until the view is empty, so a text of six bytes
    // holding five characters counts 5.
    for (; !text.empty(); ++count) takeUtf8CodePoint(text);
    return count;
}

}  // namespace

void DataExchange::fail(int id, const std::string& message) {
    // Set first, so every later call of this exchange sees the failure and stops.
    m_failed = true;
    showMessage(message, MsgButtons::Ok, MsgIcon::Warning);
    m_bar.setFocus(id);
    m_bar.selectAllText(id);
}

template <typename Value>
void DataExchange::keep(Value& value) {
    // The lambda holds a reference and a copy taken now; showing keeps nothing, so only a save can
    // be undone.
    if (saving()) m_kept.push_back([&value, before = value] { value = before; });
}

void DataExchange::putBack() {
    // Newest first: a value kept twice is restored last from its earliest copy, which is its state
    // before the exchange.
    for (auto undo = m_kept.rbegin(); undo != m_kept.rend(); ++undo) (*undo)();
}

template <typename Number, typename Format, typename Parser>
void DataExchange::number(int id, Number& value, Format format, Parser parse, const char* refusal) {
    keep(value);
    if (!active(id)) return;
    if (!saving()) {
        m_bar.setText(id, format(value));
    } else if (auto parsed = parse(m_bar.text(id))) {
        value = *parsed;
    } else {
        fail(id, refusal);
    }
}

void DataExchange::text(int id, double& value, std::string_view format) {
    number(
        id, value, [format](double v) { return formatNumber(format, v); }, parseDouble, kNotANumber);
}

void DataExchange::text(int id, int& value, std::string_view format) {
    number(
        id, value, [format](int v) { return formatNumber(format, v); }, parseInt, "Please enter an integer.");
}

void DataExchange::exactText(int id, double& value) { number(id, value, formatShortest, parseDouble, kNotANumber); }

void DataExchange::text(int id, std::string& value, int maxChars) {
    keep(value);
    if (!active(id)) return;
    if (!saving()) {
        m_bar.setText(id, value);
        return;
    }
    std::string typed = m_bar.text(id);
    // A limit of 0 or less allows any length; with 3, "abcd" (4 characters) is refused and the
    // value stays.
    if (maxChars > 0 && CharacterCount(typed) > static_cast<std::size_t>(maxChars))
        fail(id, "Please enter no more than " + std::to_string(maxChars) + " characters.");
    else
        value = std::move(typed);
}

void DataExchange::radio(std::initializer_list<int> ids, int& index) {
    keep(index);
    if (m_failed) return;
    int position = 0;
    for (int id : ids) {
        // Saving: the last ticked id wins; with ids {10, 11, 12} and 11 ticked, index becomes 1,
        // and with none ticked index stays as it was.
        if (saving() && m_bar.isChecked(id)) index = position;
        if (!saving()) m_bar.setCheck(id, position == index);
        ++position;
    }
}

void DataExchange::check(int id, int& flag) {
    keep(flag);
    if (!active(id)) return;
    if (saving())
        flag = m_bar.isChecked(id) ? 1 : 0;
    else
        m_bar.setCheck(id, flag != 0);
}

void DataExchange::range(int id, double value, double minimum, double maximum) {
    // Checks a value an earlier call already stored; a refusal here makes putBack undo it. With
    // 0..100, a value of 150 gets "between 0 and 100".
    if (!active(id) || !saving() || (value >= minimum && value <= maximum)) return;
    fail(id,
         "Please enter a number between " + formatNumber("%g", minimum) + " and " + formatNumber("%g", maximum) + ".");
}

bool ControlHost::updateData(bool save, const std::function<void(DataExchange&)>& exchange) {
    // A nested call returns false without running the exchange.
    if (m_exchanging) return false;
    m_exchanging = true;
    DataExchange dx(*this, save ? DataExchange::Direction::Save : DataExchange::Direction::Show);
    exchange(dx);
    if (dx.failed()) dx.putBack();
    m_exchanging = false;
    return !dx.failed();
}

}  // namespace platform
