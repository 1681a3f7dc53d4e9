#pragma once
// Line ends of texts the user edits: the records and their files keep
// "\r\n", whatever an edit control or a keyboard gives.

#include <string>
#include <string_view>

namespace platform {

// `text` with every line end ("\r\n", "\n" or "\r" alone) written as "\r\n".
std::string withCrLf(std::string_view text);

}  // namespace platform
