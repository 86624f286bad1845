// The line-break halves of text/Encoding.h, shared by the iconv and the
// browser builds of the conversions.
//
// Tested by tests/encoding_test.cpp.
#include <cstring>

#include "text/Encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace abrivo {
namespace {

// The index of the first NUL, CR or LF at or after i; text.size() when none.
std::size_t nextBreakOrNul(std::string_view text, std::size_t i) {
  const char* d = text.data();
  const std::size_t n = text.size();
#if defined(__SSE2__)
  const __m128i nul = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(x, nul),
                                     _mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf)));
    const int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  while (i < n && d[i] != '\0' && d[i] != '\r' && d[i] != '\n') ++i;
  return i;
}

}  // namespace

std::string toEngineLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t j = nextBreakOrNul(text, i);
    out.append(text, i, j - i);
    if (j == text.size()) break;
    if (text[j] != '\0') out += "\r\n";
    i = j + 1;
    if (text[j] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
  return out;
}

std::string fromEngineLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const void* hit = std::memchr(text.data() + i, '\r', text.size() - i);
    const std::size_t j =
        hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
    out.append(text, i, j - i);
    if (j == text.size()) break;
    // A CR right before an LF is dropped; any other stays.
    if (j + 1 >= text.size() || text[j + 1] != '\n') out += '\r';
    i = j + 1;
  }
  return out;
}

}  // namespace abrivo
