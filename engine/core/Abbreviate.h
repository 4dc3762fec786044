#pragma once
// Names from scripts and content echoed in messages: a megabyte id would make a megabyte log line.
#include <string>
#include <string_view>

namespace Engine {

// `text` itself when it has at most `most` bytes; otherwise its first `most` bytes (cut on a UTF-8
// character boundary), an ellipsis and its length: "kkkk… (4194304 bytes)".
std::string Abbreviated(std::string_view text, size_t most = 200);

}  // namespace Engine
