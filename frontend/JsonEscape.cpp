// Tested by tests/frontend/json_escape_test.cpp against nlohmann::json's dump.
#include "frontend/JsonEscape.h"

#include <algorithm>
#include <array>

#include "frontend/JsonLine.h"

namespace abrivo::frontend {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// For each byte below 0x80: 0 when it stands for itself, else the letter of
// its short escape, or 'u' for \u00XX.
constexpr std::array<char, 128> kEscape = [] {
  std::array<char, 128> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = 'u';
  table['\b'] = 'b';
  table['\t'] = 't';
  table['\n'] = 'n';
  table['\f'] = 'f';
  table['\r'] = 'r';
  table['"'] = '"';
  table['\\'] = '\\';
  return table;
}();

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t run = 0;  // start of the bytes not yet appended
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      const char escape = kEscape[c];
      if (escape == 0) {
        ++i;
        continue;
      }
      out.append(text, run, i - run);
      if (escape == 'u') {
        constexpr char kHex[] = "0123456789abcdef";
        const char code[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(code, sizeof code);
      } else {
        out += '\\';
        out += escape;
      }
      run = ++i;
      continue;
    }
    // Three bytes of U+1000..U+CFFF or U+E000..U+FFFF (no overlong form, no
    // surrogate) stand for themselves.
    if (c >= 0xE1 && c != 0xED && c <= 0xEF && i + 2 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
      i += 3;
      continue;
    }
    std::size_t prefix = 0;
    const std::size_t size = utf8Sequence(text.substr(i), &prefix);
    if (size > 0) {
      i += size;
      continue;
    }
    // One replacement for a bad lead byte, or for the start of a sequence
    // up to the byte that broke it (read again as the start of what
    // follows) or to the end of the text.
    out.append(text, run, i - run);
    out.append(kReplacement);
    i += std::max<std::size_t>(prefix, 1);
    run = i;
  }
  out.append(text, run, i - run);
  out += '"';
}

}  // namespace abrivo::frontend
