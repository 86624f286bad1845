// The encodings of abrivo-cli: the user's input encoding into UTF-8 for the
// library, and UTF-8 results into the output encoding (--output-encoding).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "abrivo/internal/text/Encoding.h"

namespace abrivo::cli {

// Input bytes in the given encoding as UTF-8, checked strictly, or nullopt
// and why not (a message without the input's name, e.g. "not valid GBK at
// byte 7"). UTF-8 drops a leading byte order mark; without an encoding a byte
// order mark (UTF-8, UTF-16LE, UTF-16BE) decides, else UTF-8, else GB18030.
// Line breaks are left alone.
std::optional<std::string> decodeInput(std::string bytes, std::optional<Charset> encoding,
                                       std::string* whyNot);

// UTF-8 output in the output encoding, or nullopt and why not: the first
// character the encoding lacks, by its code point. Never replaces one. With
// jsonEscapes (utf8 is JSON, whose non-ASCII characters are all inside
// strings) such a character is written as a \u escape instead, which JSON
// reads as the same character.
std::optional<std::string> encodeOutput(std::string_view utf8, Charset charset, std::string* whyNot,
                                        bool jsonEscapes = false);

}  // namespace abrivo::cli
