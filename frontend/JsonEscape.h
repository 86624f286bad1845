// JSON strings written directly: the text between quotes, with the escapes
// that nlohmann::json's dump writes (ensure_ascii off) and each invalid
// UTF-8 sequence replaced by U+FFFD as its replace handler does, byte for
// byte, without building a json value first.
#pragma once

#include <string>
#include <string_view>

namespace abrivo::frontend {

// Appends text as a JSON string, quotes included, to out.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace abrivo::frontend
