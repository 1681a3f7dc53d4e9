#pragma once
// Data exchange between the controls of a bar or dialog and plain values (no
// Qt): showing writes formatted text into the controls; saving reads it back,
// checks it, and on the first failure tells the user through the message
// service, puts the focus on the control and stops (later calls do nothing).
// A save stores every value or none: each value handed to a saving exchange
// is kept as it was, and a failed save puts them all back (putBack), so what
// the exchange stored or adjusted before the failure does not stay either.
// Every value handed to a saving exchange must outlive it: the put-back runs
// after the exchange function has returned.

#include "platform/qt/ControlHost.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DataExchange {
public:
    enum class Direction { Show, Save };

    DataExchange(ControlHost& host, Direction direction) : m_bar(host), m_direction(direction) {}

    bool saving() const { return m_direction == Direction::Save; }
    bool failed() const { return m_failed; }

    // Numbers as text: shown with `format` ("%5.0f", "%0.1f", "%5.0d"); saved
    // when the whole text is a number, else "Please enter a number." (or
    // "Please enter an integer.") and the value stays as it was.
    void text(int id, double& value, std::string_view format = "%.15g");
    void text(int id, int& value, std::string_view format = "%d");
    // A number shown in the fewest digits that read back as the same double:
    // a box the user leaves alone saves its value unchanged.
    void exactText(int id, double& value);
    // Texts: saved when no longer than `maxChars` characters (0: any length),
    // else "Please enter no more than N characters." and the value stays.
    void text(int id, std::string& value, int maxChars = 0);

    // Check boxes: ticked is 1, clear is 0.
    void check(int id, int& flag);
    // A group of radio buttons: `index` is the position in `ids` of the ticked one.
    void radio(std::initializer_list<int> ids, int& index);

    // Saving only: a value outside min..max is refused with the range message.
    void range(int id, double value, double minimum, double maximum);

    // Every value handed to this saving exchange as it was before (a failed save stores nothing).
    void putBack();

private:
    // Saving: `value` as it is now, for putBack (the first keeping of a value wins).
    template <typename Value>
    void keep(Value& value);
    bool active(int id) const { return !m_failed && m_bar.hasControl(id); }
    template <typename Number, typename Format, typename Parser>
    void number(int id, Number& value, Format format, Parser parse, const char* refusal);
    void fail(int id, const std::string& message);

    ControlHost& m_bar;
    Direction m_direction;
    bool m_failed = false;
    std::vector<std::function<void()>> m_kept;  // in the order kept
};

}  // namespace platform
