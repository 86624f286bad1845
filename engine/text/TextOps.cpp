// Tested by tests/text_ops_test.cpp.
#include "text/TextOps.h"

#include <locale.h>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#endif

namespace abrivo {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool matchesAt(std::string_view t, std::size_t i, std::string_view sub, bool foldCase) {
  if (!foldCase) {
    if (sub.size() > 16) return std::memcmp(t.data() + i, sub.data(), sub.size()) == 0;
    for (std::size_t k = 0; k < sub.size(); ++k)
      if (t[i + k] != sub[k]) return false;
    return true;
  }
  for (std::size_t k = 0; k < sub.size(); ++k) {
    if (foldAscii(static_cast<unsigned char>(t[i + k])) !=
        foldAscii(static_cast<unsigned char>(sub[k])))
      return false;
  }
  return true;
}

// From i, the start of a step, the first step at or after j. Eight bytes at
// a time where all are below 0x80 (one-byte characters) or all are 0x80 or
// more (two-byte characters in pairs; a four-byte sequence holds digits and
// so never passes this way), one character at a time elsewhere.
std::size_t stepTo(std::string_view t, std::size_t i, std::size_t j) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  while (i + 8 <= j) {
    std::uint64_t block;
    std::memcpy(&block, t.data() + i, sizeof block);
    const std::uint64_t high = block & kHigh;
    i += (high == 0 || high == kHigh) ? 8 : charSize(t, i);
  }
  while (i < j) i += charSize(t, i);
  return i;
}

// The first step at or after j, given i, a step at or before j, found by
// looking back from j rather than walking forward from i. A byte below 0x80
// other than a digit always ends a character (a digit may be the second byte
// of a four-byte sequence), and from a step, bytes of 0x80 or more form
// two-byte characters in pairs; so the parity of the run of such bytes just
// before j tells whether j is a step. A digit just before the run ends a
// character too, unless it is the second byte of a four-byte sequence whose
// fourth byte is a digit: that needs the run to be one byte followed by a
// digit at j, or empty. Only then are the steps walked instead.
std::size_t stepAt(std::string_view t, std::size_t i, std::size_t j) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const auto high = [t](std::size_t k) { return static_cast<unsigned char>(t[k]) >= 0x80; };
  std::size_t p = j;
#if defined(__SSE2__)
  // Sixteen bytes at a time; the sign bits show where the last low byte is.
  while (p >= i + 16) {
    const auto block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + p - 16));
    const auto low = ~static_cast<unsigned>(_mm_movemask_epi8(block)) & 0xFFFFu;
    if (low != 0) {
      p = p - 16 + static_cast<std::size_t>(32 - __builtin_clz(low));
      break;
    }
    p -= 16;
  }
#endif
  while (p >= i + 8) {
    std::uint64_t block;
    std::memcpy(&block, t.data() + p - 8, sizeof block);
    if ((block & kHigh) != kHigh) break;
    p -= 8;
  }
  while (p > i && high(p - 1)) --p;
  const auto digit = [t](std::size_t k) { return t[k] >= '0' && t[k] <= '9'; };
  if (p > i && digit(p - 1) && (p == j || (p + 1 == j && j < t.size() && digit(j))))
    return stepTo(t, i, j);
  if ((j - p) % 2 == 0) return j;
  return j - 1 + charSize(t, j - 1);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Whether the processor has AVX2, for the wider candidate search.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// How often a byte turns up in news text, roughly: the search for a pattern
// looks for its two least common bytes first.
constexpr std::array<std::uint8_t, 256> kCommonness = [] {
  std::array<std::uint8_t, 256> rank{};
  for (int c = 0; c < 256; ++c) rank[c] = c >= 0x80 ? 3 : (c >= 'a' && c <= 'z') ? 4 : 2;
  for (const char c : std::string_view("etaoinshr")) rank[static_cast<unsigned char>(c)] = 6;
  rank[0xA1] = rank[0xA3] = 8;  // lead bytes of GBK punctuation
  rank[' '] = 9;
  return rank;
}();

// Byte-exact occurrences of a pattern, wherever they start. A pattern of two
// or more bytes is looked for by the two bytes of it that are least common,
// sixteen starts at a time where SSE2 is there.
class OccurrenceFinder {
 public:
  OccurrenceFinder(std::string_view sub, bool foldCase) : m_sub(sub), m_fold(foldCase) {
    // The least common position in m_a, the next in m_b (m_a again for a
    // pattern of one byte).
    unsigned rankA = 256, rankB = 256;
    for (std::size_t k = 0; k < sub.size(); ++k) {
      const unsigned rank = kCommonness[static_cast<unsigned char>(sub[k])];
      if (rank < rankA) {
        m_b = m_a;
        rankB = rankA;
        m_a = k;
        rankA = rank;
      } else if (rank < rankB) {
        m_b = k;
        rankB = rank;
      }
    }
    if (sub.size() == 1) m_b = m_a;
    // Folding: a letter is compared with bit 0x20 set on both sides, which
    // finds both cases (and a few other bytes, turned away by the full
    // comparison).
    const auto anchor = [&](std::size_t k, char& value, char& mask) {
      const auto raw = static_cast<unsigned char>(sub[k]);
      const unsigned char c = m_fold ? foldAscii(raw) : raw;
      mask = m_fold && c >= 'a' && c <= 'z' ? 0x20 : 0;
      value = static_cast<char>(c | static_cast<unsigned char>(mask));
    };
    anchor(m_a, m_va, m_ma);
    anchor(m_b, m_vb, m_mb);
  }

  // The first start at or after p where sub occurs; npos when none.
  std::size_t next(std::string_view t, std::size_t p) const {
    const std::size_t m = m_sub.size();
    const std::size_t n = t.size();
    if (p + m > n) return npos;
    const char* d = t.data();
    if (m == 1 && m_ma == 0) {
      const void* hit = std::memchr(d + p, m_sub[0], n - p);
      return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - d) : npos;
    }
    const std::size_t last = n - m;  // the last possible start
#if defined(__SSE2__)
    if (last - p >= 15) return (m_ma | m_mb) ? scan<true>(t, p, last) : scan<false>(t, p, last);
#endif
    if (m_ma == 0) {
      while (p <= last) {
        const void* hit = std::memchr(d + p + m_a, m_va, last + 1 - p);
        if (!hit) return npos;
        const std::size_t j = static_cast<std::size_t>(static_cast<const char*>(hit) - d) - m_a;
        if (matchesAt(t, j, m_sub, m_fold)) return j;
        p = j + 1;
      }
      return npos;
    }
    for (; p <= last; ++p) {
      if ((d[p + m_a] | m_ma) == m_va && (d[p + m_b] | m_mb) == m_vb &&
          matchesAt(t, p, m_sub, m_fold))
        return p;
    }
    return npos;
  }

 private:
#if defined(__SSE2__)
  // Sixteen starts at a time from p (at least sixteen before last); the last
  // block overlaps the one before it, its starts already seen masked off.
  template <bool kMasked>
  std::size_t scan(std::string_view t, std::size_t p, std::size_t last) const {
    const char* d = t.data();
    const __m128i va = _mm_set1_epi8(m_va);
    const __m128i vb = _mm_set1_epi8(m_vb);
    const __m128i ma = _mm_set1_epi8(m_ma);
    const __m128i mb = _mm_set1_epi8(m_mb);
    const auto candidates = [&](std::size_t q) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + q + m_a));
      __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + q + m_b));
      if constexpr (kMasked) {
        x = _mm_or_si128(x, ma);
        y = _mm_or_si128(y, mb);
      }
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(y, vb))));
    };
#if defined(__x86_64__) && defined(__GNUC__)
    if (kHasAvx2 && last - p >= 31) {
      const std::size_t found = scanAvx2(t, p, last, kMasked);
      if (found != npos) return found;
    }
#endif
    for (; p + 15 < last; p += 16) {
      for (unsigned mask = candidates(p); mask != 0; mask &= mask - 1) {
        const std::size_t j = p + static_cast<std::size_t>(__builtin_ctz(mask));
        if (matchesAt(t, j, m_sub, m_fold)) return j;
      }
    }
    const std::size_t q = last - 15;
    for (unsigned mask = candidates(q) & (~0u << (p - q)); mask != 0; mask &= mask - 1) {
      const std::size_t j = q + static_cast<std::size_t>(__builtin_ctz(mask));
      if (matchesAt(t, j, m_sub, m_fold)) return j;
    }
    return npos;
  }

#if defined(__x86_64__) && defined(__GNUC__)
  // The same thirty-two starts at a time, where the processor has AVX2.
  // Returns the first occurrence, or npos with p moved to the first start
  // not yet looked at.
  __attribute__((target("avx2"))) std::size_t scanAvx2(std::string_view t, std::size_t& p,
                                                       std::size_t last, bool masked) const {
    const char* d = t.data();
    const __m256i va = _mm256_set1_epi8(m_va);
    const __m256i vb = _mm256_set1_epi8(m_vb);
    const __m256i ma = _mm256_set1_epi8(masked ? m_ma : 0);
    const __m256i mb = _mm256_set1_epi8(masked ? m_mb : 0);
    for (; p + 31 < last; p += 32) {
      const __m256i x =
          _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + p + m_a)), ma);
      const __m256i y =
          _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + p + m_b)), mb);
      auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
          _mm256_and_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(y, vb))));
      for (; mask != 0; mask &= mask - 1) {
        const std::size_t j = p + static_cast<std::size_t>(__builtin_ctz(mask));
        if (matchesAt(t, j, m_sub, m_fold)) return j;
      }
    }
    return npos;
  }
#endif
#endif

  std::string_view m_sub;
  bool m_fold;
  std::size_t m_a = 0;  // the positions in sub searched for first
  std::size_t m_b = 0;
  char m_va = 0, m_ma = 0;  // their bytes and masks (see above)
  char m_vb = 0, m_mb = 0;
};

// The first occurrence that starts on a step at or after i, a step.
std::size_t nextStepMatch(std::string_view t, std::size_t i, const OccurrenceFinder& finder) {
  for (std::size_t p = i;;) {
    const std::size_t j = finder.next(t, p);
    if (j == npos) return npos;
    i = stepAt(t, i, j);
    if (i == j) return j;
    p = i;
  }
}

// The first exact match of sub (non-empty) that starts on a step at or
// after i, a step; npos when none. memchr finds the first byte, which suits
// the many searches of short texts for a few bytes.
std::size_t nextExactMatch(std::string_view t, std::size_t i, std::string_view sub) {
  const std::size_t n = t.size();
  const std::size_t m = sub.size();
  std::size_t p = i;
  while (p + m <= n) {
    const void* hit = std::memchr(t.data() + p, sub[0], n - m + 1 - p);
    if (!hit) return npos;
    const auto j = static_cast<std::size_t>(static_cast<const char*>(hit) - t.data());
    if (std::memcmp(t.data() + j + 1, sub.data() + 1, m - 1) != 0) {
      p = j + 1;
      continue;
    }
    i = stepAt(t, i, j);
    if (i == j) return j;
    p = i;
  }
  return npos;
}

bool hasAsciiLetter(std::string_view s) {
  for (const char c : s) {
    const unsigned char f = foldAscii(static_cast<unsigned char>(c));
    if (f >= 'a' && f <= 'z') return true;
  }
  return false;
}

// Patterns up to this many bytes are compared in place at every step, which
// costs at most this much per byte of text. A longer one (an English term is
// a word of any length) goes through a Knuth-Morris-Pratt automaton, so that
// searching a long text for a long term stays linear.
constexpr std::size_t kShortPattern = 16;

// The searches for one pattern: matches start on character steps, ASCII case
// folded or not.
class Matcher {
 public:
  Matcher(std::string_view sub, bool foldCase) : m_sub(sub), m_fold(foldCase) {
    // Folding changes nothing for a pattern without ASCII letters.
    if (sub.size() <= kShortPattern && foldCase && hasAsciiLetter(sub)) m_finder.emplace(sub, true);
    if (sub.size() <= kShortPattern) return;
    m_pattern.reserve(sub.size());
    for (const char c : sub) m_pattern.push_back(static_cast<char>(byte(c)));
    // m_border[k]: length of the longest proper border of the first k + 1 bytes.
    m_border.assign(sub.size(), 0);
    for (std::size_t k = 1, b = 0; k < sub.size(); ++k) {
      while (b > 0 && m_pattern[k] != m_pattern[b]) b = m_border[b - 1];
      if (m_pattern[k] == m_pattern[b]) ++b;
      m_border[k] = b;
    }
  }

  // The first match at a step at or after i (i being a step); npos when none.
  std::size_t first(std::string_view t, std::size_t i) const {
    if (m_finder) return nextStepMatch(t, i, *m_finder);
    if (m_border.empty()) return nextExactMatch(t, i, m_sub);
    return scan(t, i, false);
  }

  // The last match at a step from the start of t; npos when none.
  std::size_t last(std::string_view t) const {
    if (!m_border.empty()) return scan(t, 0, true);
    std::size_t found = npos;
    for (std::size_t i = first(t, 0); i != npos; i = first(t, i + charSize(t, i))) found = i;
    return found;
  }

 private:
  unsigned char byte(char c) const {
    const auto b = static_cast<unsigned char>(c);
    return m_fold ? foldAscii(b) : b;
  }

  // One pass over t from byte i that sees every occurrence, overlapping ones
  // included, and keeps those that start on a step.
  std::size_t scan(std::string_view t, std::size_t i, bool wantLast) const {
    const std::size_t m = m_pattern.size();
    std::size_t step = i;  // the first step not before any start still to come
    std::size_t matched = 0;
    std::size_t found = npos;
    for (std::size_t p = i; p < t.size(); ++p) {
      const char c = static_cast<char>(byte(t[p]));
      while (matched > 0 && m_pattern[matched] != c) matched = m_border[matched - 1];
      if (m_pattern[matched] == c) ++matched;
      if (matched < m) continue;
      const std::size_t start = p + 1 - m;
      step = stepTo(t, step, start);
      if (step == start) {
        if (!wantLast) return start;
        found = start;
      }
      matched = m_border[m - 1];
    }
    return found;
  }

  std::string_view m_sub;
  bool m_fold;
  std::optional<OccurrenceFinder> m_finder;  // for short patterns with case folded
  std::string m_pattern;                     // folded when m_fold; only for long patterns
  std::vector<std::size_t> m_border;
};

// Full-width forms of GBK folded to ASCII, read one byte at a time, so that a
// number is read only as far as it goes.
class FoldedReader {
 public:
  explicit FoldedReader(std::string_view t) : m_t(t) {}

  int peek() {
    if (m_pos >= m_t.size()) return -1;
    const auto b0 = static_cast<unsigned char>(m_t[m_pos]);
    if (b0 < 0x80 || m_pos + 1 >= m_t.size()) {
      m_step = 1;
      return b0;
    }
    m_step = 2;
    const auto b1 = static_cast<unsigned char>(m_t[m_pos + 1]);
    if (b0 == 0xA3 && b1 >= 0xA1 && b1 <= 0xFE) return b1 - 0x80;
    if (b0 == 0xA1 && b1 == 0xA1) return ' ';
    if (b0 == 0xA1 && b1 == 0xAB) return '~';
    if (b0 == 0xA1 && (b1 == 0xEE || b1 == 0xEF)) return '*';
    return 0x100;  // any other two-byte character: never part of a number
  }
  void next() { m_pos += m_step; }

  // Appends the next character to out and steps past it when it is one of
  // chars (ASCII); true when it was.
  bool takeOneOf(std::string_view chars, std::string& out) {
    const int c = peek();
    if (c < 0 || c >= 0x80 || chars.find(static_cast<char>(c)) == std::string_view::npos)
      return false;
    out.push_back(static_cast<char>(c));
    next();
    return true;
  }
  // Appends the digits that follow to out; true when there was one.
  bool takeDigits(std::string& out) {
    bool any = false;
    while (peek() >= '0' && peek() <= '9') {
      out.push_back(static_cast<char>(peek()));
      next();
      any = true;
    }
    return any;
  }

 private:
  std::string_view m_t;
  std::size_t m_pos = 0;
  std::size_t m_step = 1;
};

bool isSpace(int c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

int clampToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(x);
}

}  // namespace

int textLength(std::string_view t) {
  return t.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(t.size());
}

int textSize(std::string_view t) {
  // Only a lead byte followed by a digit can start a four-byte sequence; a
  // text without one is all bytes of two-byte and one-byte characters.
  bool maybe = false;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen pairs at a time: bytes of 0x81 or more, and digits after them.
  const __m128i lead = _mm_set1_epi8(static_cast<char>(0x81));
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8('9');
  for (; i + 17 <= t.size() && !maybe; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i + 1));
    const __m128i isLead = _mm_cmpeq_epi8(_mm_max_epu8(a, lead), a);
    const __m128i isDigit = _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(b, zero), b),
                                          _mm_cmpeq_epi8(_mm_min_epu8(b, nine), b));
    maybe = _mm_movemask_epi8(_mm_and_si128(isLead, isDigit)) != 0;
  }
#endif
  for (; i + 1 < t.size() && !maybe; ++i)
    maybe = static_cast<unsigned char>(t[i]) >= 0x81 && t[i + 1] >= '0' && t[i + 1] <= '9';
  if (!maybe) return textLength(t);
  // Eight bytes all below 0x80 or all of 0x80 or more, from a step, hold no
  // four-byte sequence (it mixes both); elsewhere the characters are walked.
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  std::size_t fourByte = 0;
  for (i = 0; i < t.size();) {
    if (i + 8 <= t.size()) {
      std::uint64_t block;
      std::memcpy(&block, t.data() + i, sizeof block);
      const std::uint64_t high = block & kHigh;
      if (high == 0 || high == kHigh) {
        i += 8;
        continue;
      }
    }
    const std::size_t n = charSize(t, i);
    fourByte += n == 4;
    i += n;
  }
  const std::size_t size = std::min(t.size(), i) - 2 * fourByte;
  return size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

Text concatText(std::string_view a, std::string_view b) {
  Text r;
  r.reserve(a.size() + b.size());
  r.append(a).append(b);
  return r;
}

Text leftText(std::string_view t, int n) {
  if (n <= 0) return {};
  return Text(t.substr(0, std::min<std::size_t>(static_cast<std::size_t>(n), t.size())));
}

Text rightText(std::string_view t, int n) {
  if (n <= 0) return {};
  const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(n), t.size());
  return Text(t.substr(t.size() - k));
}

int findText(std::string_view t, std::string_view sub, std::optional<int> start, bool ignoreCase) {
  std::size_t b = 0;
  if (start && *start > 1) b = static_cast<std::size_t>(*start) - 1;
  if (b >= t.size()) return -1;  // empty region
  if (sub.empty()) return 1;
  // The common case, a short pattern that folding leaves as it is, without
  // building a Matcher: the search it would make.
  const std::size_t i = sub.size() <= kShortPattern && !(ignoreCase && hasAsciiLetter(sub))
                            ? nextExactMatch(t, b, sub)
                            : Matcher(sub, ignoreCase).first(t, b);
  return i == npos ? -1 : static_cast<int>(i + 1);
}

struct TextFinder::Prepared {
  explicit Prepared(std::string_view text) : sub(text), matcher(sub, true) {}
  const std::string sub;
  const Matcher matcher;  // refers to sub
};

TextFinder::TextFinder(std::string_view sub) : m_prepared(std::make_unique<Prepared>(sub)) {}
TextFinder::~TextFinder() = default;
TextFinder::TextFinder(TextFinder&&) noexcept = default;
TextFinder& TextFinder::operator=(TextFinder&&) noexcept = default;

bool TextFinder::foundIn(std::string_view t) const {
  if (t.empty()) return false;
  if (m_prepared->sub.empty()) return true;
  return m_prepared->matcher.first(t, 0) != npos;
}

int findTextReverse(std::string_view t, std::string_view sub, std::optional<int> start,
                    bool ignoreCase) {
  std::size_t limit = t.size();
  if (start) {
    const std::size_t b = *start > 1 ? static_cast<std::size_t>(*start) - 1 : 0;
    limit = std::min(b, t.size());
  }
  if (sub.empty()) return limit > 0 ? 1 : -1;
  // A match must end within the first `limit` bytes; stepping in the prefix
  // sees the same character steps as stepping in the whole text.
  const std::size_t last = Matcher(sub, ignoreCase).last(t.substr(0, limit));
  return last == npos ? -1 : static_cast<int>(last + 1);
}

namespace {

// The replacement loop from the first match i on; limit < 0 is no limit.
Text replaceFrom(std::string_view t, std::size_t i, const Matcher& matcher, std::string_view find,
                 std::string_view replacement, long long limit) {
  Text result;
  result.reserve(t.size() + (replacement.size() > find.size() ? t.size() / 4 : 0));
  std::size_t copied = 0;
  while (i != npos) {
    result.append(t.substr(copied, i - copied));
    result.append(replacement);
    copied = i + find.size();
    if (limit > 0 && --limit == 0) break;
    i = matcher.first(t, copied);
  }
  result.append(t.substr(copied));
  return result;
}

}  // namespace

Text replaceText(std::string_view t, std::string_view find, std::string_view replacement,
                 std::optional<int> start, std::optional<int> count, bool caseSensitive) {
  std::size_t b = 0;
  if (start && *start > 1) b = static_cast<std::size_t>(*start) - 1;
  if (t.empty() || find.empty() || (count && *count == 0) || b >= t.size()) return Text(t);
  const long long limit = (count && *count > 0) ? *count : -1;
  const Matcher matcher(find, !caseSensitive);
  const std::size_t i = matcher.first(t, b);
  if (i == npos) return Text(t);
  return replaceFrom(t, i, matcher, find, replacement, limit);
}

void replaceAll(Text& t, std::string_view find, std::string_view replacement) {
  if (t.empty() || find.empty()) return;
  const Matcher matcher(find, false);
  const std::size_t i = matcher.first(t, 0);
  if (i != npos) t = replaceFrom(t, i, matcher, find, replacement, -1);
}

void replaceAllFast(Text& t, std::string_view find, std::string_view replacement, Text& scratch) {
  if (t.empty() || find.empty()) return;
  const OccurrenceFinder finder(find, false);
  std::size_t i = nextStepMatch(t, 0, finder);
  if (i == npos) return;
  const std::size_t n = t.size();
  const std::size_t m = find.size();
  std::size_t copied = 0;
  if (replacement.size() <= m) {
    // Writing never overtakes reading: the search and the step walk only
    // look at bytes from `copied` on.
    char* d = t.data();
    std::size_t w = 0;
    while (i != npos) {
      if (w != copied) std::memmove(d + w, d + copied, i - copied);
      w += i - copied;
      if (!replacement.empty()) std::memcpy(d + w, replacement.data(), replacement.size());
      w += replacement.size();
      copied = i + m;
      i = nextStepMatch(t, copied, finder);
    }
    std::memmove(d + w, d + copied, n - copied);
    t.resize(w + n - copied);
    return;
  }
  scratch.clear();
  scratch.reserve(n + n / 4);
  while (i != npos) {
    scratch.append(t, copied, i - copied);
    scratch.append(replacement);
    copied = i + m;
    i = nextStepMatch(t, copied, finder);
  }
  scratch.append(t, copied, n - copied);
  t.swap(scratch);
}

std::size_t stepFrom(std::string_view t, std::size_t i, std::size_t j) {
  return stepTo(t, i, j);
}

TextList splitText(std::string_view t, std::string_view delimiter, std::optional<int> maxPieces) {
  TextList pieces;
  if (t.empty() || (maxPieces && *maxPieces <= 0)) return pieces;
  if (delimiter.empty()) {
    pieces.emplace_back(t);
    return pieces;
  }
  long long left = maxPieces ? *maxPieces : -1;
  std::size_t pieceStart = 0;
  const Matcher matcher(delimiter, false);
  for (std::size_t i = matcher.first(t, 0); i != npos; i = matcher.first(t, pieceStart)) {
    pieces.emplace_back(t.substr(pieceStart, i - pieceStart));
    pieceStart = i + delimiter.size();
    if (left > 0 && --left == 0) return pieces;
  }
  if (pieceStart < t.size()) pieces.emplace_back(t.substr(pieceStart));
  return pieces;
}

void forEachPiece(std::string_view t, std::string_view delimiter,
                  const std::function<void(std::string_view)>& piece) {
  if (t.empty()) return;
  if (delimiter.empty()) {
    piece(t);
    return;
  }
  std::size_t pieceStart = 0;
  const Matcher matcher(delimiter, false);
  for (std::size_t i = matcher.first(t, 0); i != npos; i = matcher.first(t, pieceStart)) {
    piece(t.substr(pieceStart, i - pieceStart));
    pieceStart = i + delimiter.size();
  }
  if (pieceStart < t.size()) piece(t.substr(pieceStart));
}

Text toText(int n) {
  return std::to_string(n);
}

Text toText(double x) {
  // A whole number of up to 13 digits is written as the integer it is; this
  // is what weights and scores mostly are.
  if (x == std::trunc(x) && std::fabs(x) < 1e13 && !(x == 0 && std::signbit(x)))
    return std::to_string(static_cast<long long>(x));
  char buf[64];
#ifdef __EMSCRIPTEN__
  // The browser build's C++ library has no to_chars for doubles; its printf
  // always writes the C locale's form.
  const int n = std::snprintf(buf, sizeof buf, "%.13g", x);
  return Text(buf, static_cast<std::size_t>(n));
#else
  // to_chars with a precision writes exactly what printf's "%.13g" writes in
  // the C locale, whatever locale the program runs in.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 13);
  return Text(buf, r.ptr);
#endif
}

double toNumber(std::string_view t) {
  // Plain decimal integers, as toText writes counts and whole weights, are
  // read directly; anything else goes the long way.
  if (!t.empty() && t.size() <= 15) {
    std::size_t i = t[0] == '-' ? 1 : 0;
    long long value = 0;
    while (i < t.size() && isDigit(static_cast<unsigned char>(t[i])))
      value = value * 10 + (t[i++] - '0');
    if (i == t.size() && i > (t[0] == '-' ? 1u : 0u))
      return t[0] == '-' ? -static_cast<double>(value) : static_cast<double>(value);
  }
  FoldedReader in(t);
  while (isSpace(in.peek())) in.next();
  std::string num;
  in.takeOneOf("+-", num);
  bool digits = in.takeDigits(num);
  if (in.takeOneOf(".", num)) digits = in.takeDigits(num) || digits;
  if (!digits) return 0.0;
  if (in.peek() == 'e' || in.peek() == 'E') {
    std::string exp = "e";
    in.next();
    in.takeOneOf("+-", exp);
    if (in.takeDigits(exp)) num += exp;
  }
  // strtod in the C locale: the program's locale must not change the decimal
  // point, and overflow gives infinity as the C library defines it.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(num.c_str(), nullptr, cLocale);
}

double cellValue(double x) {
  if (std::fabs(x) < 1e12 && x == std::floor(x)) return x;  // written and read back whole
  return toNumber(toText(x));
}

std::int64_t toWideInt(std::string_view t) {
  FoldedReader in(t);
  while (isSpace(in.peek())) in.next();
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.peek() == '-';
    in.next();
  }
  // Digits stop counting once the value is beyond the range either way.
  constexpr std::uint64_t kBeyond = std::uint64_t{1} << 63;
  std::uint64_t value = 0;
  while (isDigit(in.peek())) {
    if (value <= kBeyond)
      value = std::min(value * 10 + static_cast<std::uint64_t>(in.peek() - '0'), kBeyond + 1);
    in.next();
  }
  if (negative) return value >= kBeyond ? INT64_MIN : -static_cast<std::int64_t>(value);
  return value >= kBeyond ? INT64_MAX : static_cast<std::int64_t>(value);
}

int toInt(std::string_view t) {
  const std::int64_t value = toWideInt(t);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int toInt(double x) {
  return clampToInt(std::trunc(x));
}

int floorToInt(double x) {
  if (std::isnan(x)) return 0;
  double i = 0.0;
  const double f = std::modf(x, &i);
  if (std::fabs(f) > 0.999999999999) x = (i >= 0.0) ? i + 1.0 : i - 1.0;
  return clampToInt(std::floor(x));
}

}  // namespace abrivo
