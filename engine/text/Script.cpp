#include "text/Script.h"

#include <cstddef>
#include <string>

#include "text/Encoding.h"

namespace abrivo {

namespace {

bool isAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool isIdeograph(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool ideographsOutnumberLetters(std::string_view gb) {
  // One pass over the bytes counts the letters and the characters of more
  // than one byte. Only when those outnumber the letters can the ideographs
  // do so, and only then is the text decoded to tell ideographs apart.
  std::size_t letters = 0, wide = 0;
  for (std::size_t i = 0; i < gb.size();) {
    // The rest of the text, were it all wide characters, could add at most
    // half its bytes (rounded up) to them: past that the answer is known.
    if (i % 64 == 0 && letters >= wide + (gb.size() - i + 1) / 2) return false;
    const auto lead = static_cast<unsigned char>(gb[i]);
    if (lead < 0x80) {
      letters += isAsciiLetter(lead);
      i += 1;
    } else {
      ++wide;
      i += i + 1 < gb.size() && gb[i + 1] >= '0' && gb[i + 1] <= '9' ? 4 : 2;
    }
  }
  if (wide <= letters) return false;

  // Decoded, the text is valid UTF-8 (a byte that does not decode becomes
  // U+FFFD), so the lead byte gives each character's length.
  const std::string utf8 = gb18030ToUtf8Lenient(gb);
  std::size_t ideographs = 0;
  letters = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (size == 1) {
      letters += isAsciiLetter(lead);
    } else {
      char32_t c = lead & (0x7F >> size);
      for (std::size_t k = 1; k < size && i + k < utf8.size(); ++k)
        c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      ideographs += isIdeograph(c);
    }
    i += size;
  }
  return ideographs > letters;
}

}  // namespace abrivo
