#pragma once
// Our texts are UTF-8 std::strings; Qt's are QStrings. The two conversions
// every Qt-side class needs.

#include <QString>

#include <string>
#include <string_view>

namespace platform {

inline QString qtString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string stdString(const QString& text) { return text.toStdString(); }

}  // namespace platform
