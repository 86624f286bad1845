#include "news/Sentences.h"

#include <algorithm>
#include <array>

namespace abrivo::news {

char32_t decodeAt(std::string_view text, std::size_t i, std::size_t* size) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  std::size_t n = 1;
  char32_t c = b;
  if (b >= 0xF0) {
    n = 4;
    c = b & 0x07;
  } else if (b >= 0xE0) {
    n = 3;
    c = b & 0x0F;
  } else if (b >= 0xC0) {
    n = 2;
    c = b & 0x1F;
  }
  if (i + n > text.size()) n = 1;  // cut sequence: one byte, never read past the end
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (byte(i + k) & 0x3F);
  *size = n;
  return n == 1 ? char32_t(b) : c;
}

bool isSpace(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || c == 0x3000;
}

namespace {

bool isAsciiAlnum(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A letter or ideograph: what makes a span a sentence ("1." alone is a
// list number, not a sentence).
bool isContent(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isIdeograph(c) ||
         (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xFF21 && c <= 0xFF3A) ||
         (c >= 0xFF41 && c <= 0xFF5A);
}

// A bullet after whitespace starts an item of a list run into one line.
bool startsItem(std::string_view text, std::size_t begin, std::size_t i, char32_t c) {
  return c == 0x2022 && i > begin && isSpace(static_cast<unsigned char>(text[i - 1]));
}

char32_t at(std::string_view text, std::size_t i, std::size_t* size) {
  return decodeAt(text, i, size);
}

// Collects trimmed spans that hold content.
class SpanSink {
 public:
  SpanSink(std::string_view text, std::vector<SentenceSpan>& out) : m_text(text), m_out(out) {}

  void add(std::size_t begin, std::size_t end, int paragraph) {
    std::size_t n = 0;
    while (begin < end && isSpace(at(m_text, begin, &n))) begin += n;
    while (end > begin) {
      std::size_t k = end - 1;
      while (k > begin && (static_cast<unsigned char>(m_text[k]) & 0xC0) == 0x80) --k;
      if (!isSpace(at(m_text, k, &n))) break;
      end = k;
    }
    bool content = false;
    for (std::size_t i = begin; i < end && !content; i += n) content = isContent(at(m_text, i, &n));
    if (content) m_out.push_back({begin, end, paragraph});
  }

 private:
  std::string_view m_text;
  std::vector<SentenceSpan>& m_out;
};

// --- English ----------------------------------------------------------------

// Words that a full stop follows without ending the sentence: titles, month
// and other short forms that a name or a number follows.
constexpr std::array<std::string_view, 44> kAbbreviations = {
    "mr",   "mrs",  "ms",  "dr",  "prof", "sr",   "jr",   "st",  "gen",    "sen", "rep",
    "gov",  "lt",   "col", "sgt", "capt", "cmdr", "adm",  "maj", "rev",    "hon", "pres",
    "supt", "insp", "det", "mt",  "ft",   "no",   "nos",  "vs",  "approx", "jan", "feb",
    "mar",  "apr",  "jun", "jul", "aug",  "sep",  "sept", "oct", "nov",    "dec", "fig",
};

// Capitalised words that start a sentence after a short form such as "U.S.".
constexpr std::array<std::string_view, 30> kSentenceStarters = {
    "the",   "he",     "she",   "it",    "they", "we",  "i",     "but", "and",   "in",
    "this",  "that",   "these", "those", "his",  "her", "their", "its", "there", "when",
    "after", "before", "if",    "as",    "a",    "an",  "on",    "at",  "some",  "our",
};

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool contains(const auto& list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// "U.S", "a.m", "D.C": single letters joined by full stops (the last one
// excluded).
bool isDottedShortForm(std::string_view token) {
  if (token.size() < 3 || token.size() % 2 == 0) return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const char c = token[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (i % 2 == 0 ? !letter : c != '.') return false;
  }
  return true;
}

bool isTerminatorEn(char32_t c) {
  return c == '.' || c == '!' || c == '?' || c == 0x2026;
}

bool isCloserEn(char32_t c) {
  return c == '"' || c == 0x201D || c == 0x2019 || c == '\'' || c == ')' || c == ']';
}

bool opensSentenceEn(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '"' || c == 0x201C ||
         c == 0x2018 || c == '(' || c == '[' || c == '\'' || c == '`';
}

// Whether a single full stop at dot, followed by a sentence opening at next,
// ends the sentence.
bool fullStopEnds(std::string_view text, std::size_t blockBegin, std::size_t dot, std::size_t next,
                  std::size_t blockEnd) {
  std::size_t start = dot;
  while (start > blockBegin && !isSpace(static_cast<unsigned char>(text[start - 1]))) --start;
  std::string_view token = text.substr(start, dot - start);
  while (!token.empty() &&
         (token[0] == '(' || token[0] == '"' || token[0] == '[' || token[0] == '\''))
    token.remove_prefix(1);
  if (token.size() == 1 && token[0] >= 'A' && token[0] <= 'Z') return false;  // an initial
  const std::string lower = lowerAscii(token);
  if (contains(kAbbreviations, lower)) return false;
  if (isDottedShortForm(token)) {
    // "U.S. officials" never reaches here (lower case); "in the U.S. The
    // talks" does, and a common sentence opening decides.
    std::size_t end = next;
    while (end < blockEnd && isAsciiAlnum(static_cast<unsigned char>(text[end]))) ++end;
    return contains(kSentenceStarters, lowerAscii(text.substr(next, end - next)));
  }
  return true;
}

// The end of a dateline that opens a paragraph, such as "LONDON, England
// (CNN) -- " or "WASHINGTON (AP) — ": a source in brackets within the first
// words, then a dash. It names where the report comes from and is no part of
// the first sentence. Returns begin when there is none.
std::size_t skipDateline(std::string_view text, std::size_t begin, std::size_t end) {
  constexpr std::size_t kLongest = 80;
  const std::string_view head = text.substr(begin, std::min(end - begin, kLongest));
  const std::size_t open = head.find('(');
  const std::size_t close = head.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2 ||
      close - open > 30 || !(head[open + 1] >= 'A' && head[open + 1] <= 'Z'))
    return begin;
  // A place: words of letters, commas, hyphens and apostrophes.
  for (const char c : head.substr(0, open)) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && c != ' ' && c != ',' && c != '-' && c != '\'') return begin;
  }
  std::size_t k = close + 1;
  while (k < head.size() && head[k] == ' ') ++k;
  const std::string_view rest = head.substr(k);
  std::size_t dash = 0;
  if (rest.starts_with("--"))
    dash = 2;
  else if (rest.starts_with("\u2014") || rest.starts_with("\u2013"))
    dash = 3;
  else if (rest.starts_with("-"))
    dash = 1;
  if (dash == 0 || k + dash >= head.size() || head[k + dash] != ' ') return begin;
  // Something must follow it.
  std::size_t n = 0;
  for (std::size_t i = begin + k + dash; i < end; i += n)
    if (isContent(at(text, i, &n))) return begin + k + dash;
  return begin;
}

void splitEnglishBlock(std::string_view text, std::size_t begin, std::size_t end, int paragraph,
                       SpanSink& sink) {
  begin = skipDateline(text, begin, end);
  bool straightQuote = false;
  int curlyQuotes = 0;
  std::size_t start = begin;
  std::size_t n = 0;
  for (std::size_t i = begin; i < end;) {
    const char32_t c = at(text, i, &n);
    if (c == '"') straightQuote = !straightQuote;
    if (c == 0x201C) ++curlyQuotes;
    if (c == 0x201D && curlyQuotes > 0) --curlyQuotes;
    if (startsItem(text, begin, i, c)) {
      sink.add(start, i, paragraph);
      start = i;
      straightQuote = false;
      curlyQuotes = 0;
    }
    if (!isTerminatorEn(c)) {
      i += n;
      continue;
    }
    const std::size_t dot = i;
    std::size_t k = i;
    int terminators = 0;
    while (k < end && isTerminatorEn(at(text, k, &n))) {
      k += n;
      ++terminators;
    }
    while (k < end) {
      const char32_t closer = at(text, k, &n);
      if (!isCloserEn(closer)) break;
      if (closer == '"') straightQuote = false;
      if (closer == 0x201D && curlyQuotes > 0) --curlyQuotes;
      k += n;
    }
    i = k;
    if (straightQuote || curlyQuotes > 0 || k >= end || !isSpace(at(text, k, &n))) continue;
    std::size_t next = k;
    while (next < end && isSpace(at(text, next, &n))) next += n;
    if (next >= end) continue;
    // A full stop standing apart, as tokenised text writes it ("said . he"),
    // ends a sentence whatever follows.
    const bool detached = dot > begin && isSpace(static_cast<unsigned char>(text[dot - 1]));
    const char32_t opening = at(text, next, &n);
    if (!opensSentenceEn(opening) && !(detached && isContent(opening))) continue;
    if (terminators == 1 && text[dot] == '.' && !fullStopEnds(text, begin, dot, next, end))
      continue;
    sink.add(start, k, paragraph);
    start = next;
    i = next;
  }
  sink.add(start, end, paragraph);
}

// --- Chinese ----------------------------------------------------------------

bool isTerminatorZh(char32_t c) {
  return c == 0x3002 || c == 0xFF01 || c == 0xFF1F || c == 0xFF1B;  // 。！？；
}

bool isOpenQuoteZh(char32_t c) {
  return c == 0x201C || c == 0x300C || c == 0x300E;  // “「『
}

bool isCloseQuoteZh(char32_t c) {
  return c == 0x201D || c == 0x300D || c == 0x300F;  // ”」』
}

bool isCloserZh(char32_t c) {
  return isCloseQuoteZh(c) || c == 0x2019 || c == 0xFF09 || c == ')' || c == 0x3011 || c == '"';
}

void splitChineseLine(std::string_view text, std::size_t begin, std::size_t end, int paragraph,
                      SpanSink& sink) {
  int quotes = 0;
  bool straightQuote = false;
  std::size_t start = begin;
  std::size_t n = 0;
  for (std::size_t i = begin; i < end;) {
    const char32_t c = at(text, i, &n);
    if (isOpenQuoteZh(c)) ++quotes;
    if (isCloseQuoteZh(c) && quotes > 0) --quotes;
    if (c == '"') straightQuote = !straightQuote;
    if (startsItem(text, begin, i, c)) {
      sink.add(start, i, paragraph);
      start = i;
      quotes = 0;
      straightQuote = false;
    }
    // ASCII ! ? ; end a sentence only before a space, a non-ASCII character
    // or the line end, so that addresses such as "a.cn/x?id=1" stay whole.
    const bool ascii = c == '!' || c == '?' || c == ';';
    bool ends = isTerminatorZh(c);
    if (ascii) {
      std::size_t m = 0;
      ends = i + 1 >= end || isSpace(static_cast<unsigned char>(text[i + 1])) ||
             at(text, i + 1, &m) >= 0x80;
    }
    i += n;
    if (!ends) continue;
    while (i < end) {
      const char32_t t = at(text, i, &n);
      if (!isTerminatorZh(t) && t != '!' && t != '?' && t != ';') break;
      i += n;
    }
    while (i < end) {
      const char32_t closer = at(text, i, &n);
      if (!isCloserZh(closer)) break;
      if (isCloseQuoteZh(closer) && quotes > 0) --quotes;
      if (closer == '"') straightQuote = false;
      i += n;
    }
    if (quotes > 0 || straightQuote) continue;
    sink.add(start, i, paragraph);
    start = i;
  }
  sink.add(start, end, paragraph);
}

// The last and first non-space characters of a line, for joining wrapped
// English lines.
char32_t lastChar(std::string_view text, std::size_t begin, std::size_t end) {
  while (end > begin && isSpace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (end == begin) return 0;
  std::size_t k = end - 1;
  while (k > begin && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) --k;
  std::size_t n = 0;
  return at(text, k, &n);
}

char32_t firstChar(std::string_view text, std::size_t begin, std::size_t end) {
  std::size_t n = 0;
  while (begin < end && isSpace(at(text, begin, &n))) begin += n;
  return begin < end ? at(text, begin, &n) : 0;
}

}  // namespace

std::vector<SentenceSpan> splitSentences(std::string_view text, Language language) {
  std::vector<SentenceSpan> out;
  SpanSink sink(text, out);
  int paragraph = -1;
  std::size_t blockBegin = 0;
  std::size_t blockEnd = 0;
  bool open = false;  // an English block is waiting for its possible continuation
  const auto flush = [&] {
    if (open) splitEnglishBlock(text, blockBegin, blockEnd, paragraph, sink);
    open = false;
  };
  for (std::size_t lineBegin = 0; lineBegin <= text.size();) {
    std::size_t lineEnd = text.find('\n', lineBegin);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const char32_t first = firstChar(text, lineBegin, lineEnd);
    if (first != 0) {
      if (language == Language::Chinese) {
        splitChineseLine(text, lineBegin, lineEnd, ++paragraph, sink);
      } else {
        // A line that breaks a sentence: it ends in a word, a comma or a
        // hyphen, and the next line goes on in lower case.
        const char32_t last = open ? lastChar(text, blockBegin, blockEnd) : 0;
        const bool continues =
            open && (isContent(last) || last == ',' || last == '-') && first >= 'a' && first <= 'z';
        if (continues) {
          blockEnd = lineEnd;
        } else {
          flush();
          blockBegin = lineBegin;
          blockEnd = lineEnd;
          ++paragraph;
          open = true;
        }
      }
    } else {
      flush();
    }
    lineBegin = lineEnd + 1;
  }
  flush();
  return out;
}

std::string spanText(std::string_view text, const SentenceSpan& span) {
  std::string out;
  out.reserve(span.end - span.begin);
  bool space = false;
  std::size_t n = 0;
  for (std::size_t i = span.begin; i < span.end; i += n) {
    const char32_t c = at(text, i, &n);
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      space = true;
      continue;
    }
    if (space) out += ' ';
    space = false;
    out.append(text.substr(i, n));
  }
  return out;
}

}  // namespace abrivo::news
