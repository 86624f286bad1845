// Tested by tests/term_counting_test.cpp.
#include "terms/TermIndex.h"

#include <algorithm>
#include <array>

#include "text/TextOps.h"

namespace abrivo {

CharIndex::CharIndex(std::string_view t) : text(t) {
  // At most one character a byte below 0x80 and one a pair of the others:
  // the vectors are sized once, to within the few four-byte characters.
  std::size_t ascii = 0;
  for (const char c : t) ascii += static_cast<unsigned char>(c) < 0x80;
  const std::size_t most = ascii + (t.size() - ascii + 1) / 2;
  offsets.reserve(most + 1);
  codes.reserve(most);
  blocked.reserve(most);
  for (std::size_t i = 0; i < t.size();) {
    const std::size_t n = charSize(t, i);
    const auto b0 = static_cast<unsigned char>(t[i]);
    offsets.push_back(static_cast<std::uint32_t>(i));
    if (n > 1) {
      std::uint32_t code = 0;
      for (std::size_t k = 0; k < n; ++k) code = (code << 8) | static_cast<unsigned char>(t[i + k]);
      codes.push_back(code);
      narrowCodes = narrowCodes && code <= 0xFFFF;
      blocked.push_back(0);
    } else {
      codes.push_back(b0);
      blocked.push_back(b0 == ' ' || b0 >= 0x80);
    }
    i += n;
  }
  offsets.push_back(static_cast<std::uint32_t>(t.size()));
}

}  // namespace abrivo
