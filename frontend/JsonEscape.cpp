// Tested by tests/frontend/json_escape_test.cpp against nlohmann::json's dump.
#include "frontend/JsonEscape.h"

#include <array>
#include <cstdint>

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

// The size of the well-formed UTF-8 sequence at text[i] (lead byte 0x80 or
// more), or, negated, how many bytes make the longest start of one there
// before a byte that cannot follow (0 when the lead byte itself cannot
// start a sequence, the size reached when the text ends first).
int sequenceAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  int size = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  for (int k = 1; k < size; ++k) {
    if (i + k >= text.size()) return -k;
    const unsigned b = byte(i + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return -k;
  }
  return size;
}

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
    const int size = sequenceAt(text, i);
    if (size > 0) {
      i += static_cast<std::size_t>(size);
      continue;
    }
    out.append(text, run, i - run);
    out.append(kReplacement);
    if (i + static_cast<std::size_t>(-size) >= text.size() && size < 0) {
      // The text ends inside the sequence: one replacement for all of it.
      run = i = text.size();
      break;
    }
    // A bad lead byte goes; after a good start, the byte that broke it is
    // read again as the start of what follows.
    i += size == 0 ? 1 : static_cast<std::size_t>(-size);
    run = i;
  }
  out.append(text, run, i - run);
  out += '"';
}

}  // namespace abrivo::frontend
