/*
 * Checks that one line is a single JSON value in one recursive-descent pass and, for a top-level
 * object, records each member's decoded key, its kind and the slice of the line that holds its
 * value. Reader keeps only the text and a position. Each read method consumes bytes from m_pos,
 * and any fault throws Failure with the position at that moment. parseJsonLine turns a Failure
 * into a JsonLineError, while readMembersOfPrefix swallows it and keeps the members read so far.
 * Values are not converted while reading: decodeJsonString, jsonInteger and compactJson work later
 * on the stored slices and rely on the reader having checked them.
 */
#include "frontend/JsonLine.h"

#include <charconv>
#include <cstring>

namespace abrivo::frontend {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Only the four JSON whitespace bytes count; compactJson and idOfPrefix use the same test.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Returns -1 for a byte that is not a hex digit; readHex4 checks for that, while hex4 relies on
// the reader having checked already.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A failed read: the offset of the byte that stopped it.
struct Failure {
  std::size_t offset;
  bool tooDeep;
};

// Member text views point into m_t, so the line passed in must outlive the JsonLine that is built
// from it.
class Reader {
 public:
  explicit Reader(std::string_view text) : m_t(text) {}

  JsonLine readLine() {
    if (m_t.starts_with(kUtf8Bom)) m_pos = kUtf8Bom.size();
    skipSpace();
    JsonLine line;
    line.kind = readValue(0, &line.members);
    skipSpace();
    // Anything but whitespace after the value fails at its first byte; for example, "{} x" fails
    // at offset 3.
    if (m_pos != m_t.size()) fail();
    return line;
  }

  // The members of a top-level object as far as they can be read: up to the
  // end of the text or the first fault.
  std::vector<JsonMember> readMembersOfPrefix() {
    std::vector<JsonMember> members;
    if (m_t.starts_with(kUtf8Bom)) m_pos = kUtf8Bom.size();
    skipSpace();
    if (peek() != '{') return members;
    try {
      // Depth 1 is what readValue would pass for a top-level object (0 + 1). A member is pushed
      // only after its value has been read whole, so a value cut off by the end of the text is
      // dropped, but a number that merely reaches the end is kept.
      readObject(1, &members);
    } catch (const Failure&) {
    }
    return members;
  }

 private:
  // The offset is m_pos when this is called, so callers move m_pos onto the offending byte first.
  [[noreturn]] void fail(bool tooDeep = false) { throw Failure{m_pos, tooDeep}; }

  // The end of the text reads as '\0', which matches no expected token, so running out fails the
  // same way as a wrong byte.
  char peek() const { return m_pos < m_t.size() ? m_t[m_pos] : '\0'; }
  bool atEnd() const { return m_pos >= m_t.size(); }

  void skipSpace() {
    while (m_pos < m_t.size() && isSpace(m_t[m_pos])) ++m_pos;
  }

  void expect(char c) {
    if (atEnd() || m_t[m_pos] != c) fail();
    ++m_pos;
  }

  // Reads one value at the given depth of enclosing arrays and objects. The
  // members of an object are kept when members is not null.
  JsonKind readValue(int depth, std::vector<JsonMember>* members) {
    if (atEnd()) fail();
    switch (m_t[m_pos]) {
      case '{':
        readObject(depth + 1, members);
        return JsonKind::Object;
      case '[':
        readArray(depth + 1);
        return JsonKind::Array;
      case '"':
        readString();
        return JsonKind::String;
      case 't':
        readWord("true");
        return JsonKind::True;
      case 'f':
        readWord("false");
        return JsonKind::False;
      case 'n':
        readWord("null");
        return JsonKind::Null;
      default:
        readNumber();
        return JsonKind::Number;
    }
  }

  void readObject(int depth, std::vector<JsonMember>* members) {
    // The check runs before the '{' is consumed, so the error offset points at the bracket that
    // goes too deep.
    if (depth > kMaxJsonNesting) fail(true);
    ++m_pos;  // '{'
    skipSpace();
    if (peek() == '}') {
      ++m_pos;
      return;
    }
    for (;;) {
      if (peek() != '"') fail();
      const std::size_t keyStart = m_pos;
      readString();
      // The key slice includes both quotes, which is what decodeJsonString expects. Duplicate keys
      // are all kept, in order.
      const std::string_view key = m_t.substr(keyStart, m_pos - keyStart);
      skipSpace();
      expect(':');
      skipSpace();
      const std::size_t valueStart = m_pos;
      // Nested values get nullptr, so only the top-level object's members are collected.
      const JsonKind kind = readValue(depth, nullptr);
      if (members) {
        members->push_back(
            {decodeJsonString(key), kind, m_t.substr(valueStart, m_pos - valueStart)});
      }
      skipSpace();
      // After a comma the loop requires a '"', so a trailing comma as in {"a":1,} fails at the
      // '}'.
      if (peek() == ',') {
        ++m_pos;
        skipSpace();
        continue;
      }
      expect('}');
      return;
    }
  }

  void readArray(int depth) {
    if (depth > kMaxJsonNesting) fail(true);
    ++m_pos;  // '['
    skipSpace();
    if (peek() == ']') {
      ++m_pos;
      return;
    }
    for (;;) {
      // A trailing comma in an array fails here, because readNumber cannot start at ']'.
      readValue(depth, nullptr);
      skipSpace();
      if (peek() == ',') {
        ++m_pos;
        skipSpace();
        continue;
      }
      expect(']');
      return;
    }
  }

  void readWord(std::string_view word) {
    for (const char c : word) expect(c);
  }

  void readDigits() {
    if (!isDigit(peek())) fail();
    while (isDigit(peek())) ++m_pos;
  }

  // Follows the JSON grammar: an optional minus, then a single 0 or a run of digits, with no '+'
  // sign or leading '.'. In "01" only the "0" is read, so the '1' fails in the caller. Any number
  // of digits is accepted, since digits are only scanned.
  void readNumber() {
    if (peek() == '-') ++m_pos;
    if (peek() == '0') {
      ++m_pos;
    } else {
      readDigits();
    }
    if (peek() == '.') {
      ++m_pos;
      readDigits();
    }
    if (peek() == 'e' || peek() == 'E') {
      ++m_pos;
      if (peek() == '+' || peek() == '-') ++m_pos;
      readDigits();
    }
  }

  // Four hex digits after "\u".
  unsigned readHex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = hexValue(peek());
      // A missing fourth digit is also caught here, because peek returns '\0' at the end of the
      // text.
      if (digit < 0) fail();
      value = value * 16 + static_cast<unsigned>(digit);
      ++m_pos;
    }
    return value;
  }

  void readEscape() {
    ++m_pos;  // '\\'
    switch (peek()) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        ++m_pos;
        return;
      case 'u':
        break;
      default:
        fail();
    }
    ++m_pos;
    const unsigned unit = readHex4();
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      --m_pos;  // a low surrogate alone: its last digit is the fault
      fail();
    }
    // Units outside D800..DBFF are complete characters in themselves.
    if (unit < 0xD800 || unit > 0xDBFF) return;
    expect('\\');
    expect('u');
    const unsigned low = readHex4();
    if (low < 0xDC00 || low > 0xDFFF) {
      --m_pos;
      fail();
    }
  }

  // One UTF-8 character of two or more bytes; the lead byte is at m_pos.
  void readMultiByte() {
    std::size_t prefix = 0;
    const std::size_t size = utf8Sequence(m_t.substr(m_pos), &prefix);
    if (size == 0) {
      // With prefix 0 the offset stays on the lead byte; otherwise it lands on the byte that broke
      // the sequence, or on the end of the text.
      m_pos += prefix;  // the first byte that fits no sequence
      fail();
    }
    m_pos += size;
  }

  void readString() {
    ++m_pos;  // '"'
    const auto byte = [this](std::size_t k) { return static_cast<unsigned char>(m_t[k]); };
    for (;;) {
      // Plain ASCII and well-formed three-byte characters (U+1000..U+CFFF,
      // U+E000..U+FFFF) in a tight loop; everything else below.
      while (m_pos + 2 < m_t.size()) {
        const unsigned c = byte(m_pos);
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
          ++m_pos;
        } else if (c >= 0xE1 && c <= 0xEF && c != 0xED && (byte(m_pos + 1) & 0xC0) == 0x80 &&
                   (byte(m_pos + 2) & 0xC0) == 0x80) {
          m_pos += 3;
        } else {
          break;
        }
      }
      // An unterminated string fails at offset m_t.size().
      if (atEnd()) fail();
      const auto c = static_cast<unsigned char>(m_t[m_pos]);
      if (c == '"') {
        ++m_pos;
        return;
      }
      if (c == '\\') {
        readEscape();
      } else if (c < 0x20) {
        fail();
      } else if (c < 0x80) {
        ++m_pos;
      } else {
        readMultiByte();
      }
    }
  }

  std::string_view m_t;
  std::size_t m_pos = 0;
};

// Encodes a code point up to U+10FFFF; for example, U+1F600 becomes F0 9F 98 80.
void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Precondition: four hex digits start at at. No check is made here.
unsigned hex4(std::string_view text, std::size_t at) {
  unsigned value = 0;
  for (std::size_t i = at; i < at + 4; ++i)
    value = value * 16 + static_cast<unsigned>(hexValue(text[i]));
  return value;
}

}  // namespace

std::optional<JsonLine> parseJsonLine(std::string_view line, JsonLineError* error) {
  try {
    return Reader(line).readLine();
  } catch (const Failure& failure) {
    if (error) *error = {failure.offset, failure.tooDeep};
    return std::nullopt;
  }
}

std::optional<std::string> idOfPrefix(std::string_view prefix) {
  // The kind is set to Object so that findMember can search the members; a prefix that does not
  // start with '{' gives no members.
  const JsonLine line{JsonKind::Object, Reader(prefix).readMembersOfPrefix()};
  const JsonMember* id = findMember(line, "id");
  if (!id) return std::nullopt;
  // A value is whole only when something follows it: a number at the very
  // end may go on after the prefix.
  std::size_t end = static_cast<std::size_t>(id->text.data() - prefix.data()) + id->text.size();
  while (end < prefix.size() && isSpace(prefix[end])) ++end;
  // Any value that reaches the very end gives nullopt, even a finished string. For example,
  // {"id":12 gives nullopt, while {"id":12, gives "12".
  if (end >= prefix.size()) return std::nullopt;
  return compactJson(id->text);
}

const JsonMember* findMember(const JsonLine& line, std::string_view key) {
  // The search runs from the back, so the last of several duplicates is found.
  for (auto it = line.members.rbegin(); it != line.members.rend(); ++it) {
    if (it->key == key) return &*it;
  }
  return nullptr;
}

// Precondition: text is a whole string token as the reader accepted it, quotes included.
std::string decodeJsonString(std::string_view text) {
  // text holds the quotes; escapes are known to be well formed.
  std::string out;
  out.reserve(text.size());
  const std::size_t end = text.size() - 1;  // the closing quote
  for (std::size_t i = 1; i < end; ++i) {
    // The run up to the next escape goes in whole.
    const void* escape = std::memchr(text.data() + i, '\\', end - i);
    const std::size_t at =
        escape ? static_cast<std::size_t>(static_cast<const char*>(escape) - text.data()) : end;
    out.append(text, i, at - i);
    if (at == end) break;
    i = at;
    // i now sits on the escape letter, and the loop's ++i steps past the last byte this escape
    // used.
    const char e = text[++i];
    switch (e) {
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        unsigned code = hex4(text, i + 1);
        i += 4;
        if (code >= 0xD800 && code <= 0xDBFF) {
          // After i += 4, i is on the high unit's last digit, so i + 3 skips the '\' and 'u' to
          // reach the low unit. For example, D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600.
          const unsigned low = hex4(text, i + 3);
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          i += 6;
        }
        appendUtf8(out, code);
        break;
      }
      default:  // '"', '\\' and '/' stand for themselves
        out += e;
    }
  }
  return out;
}

std::optional<std::int64_t> jsonInteger(std::string_view text) {
  // Whole values written as 1.0 or 1e2 are refused too. from_chars reports anything past int64,
  // such as 9223372036854775808, as an error.
  if (text.find_first_of(".eE") != std::string_view::npos) return std::nullopt;
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string compactJson(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false;
  bool escaped = false;
  // A backslash inside a string marks the next byte as escaped, so an escaped quote does not end
  // the string; whitespace inside strings is kept. For example, [1, "a b"] becomes [1,"a b"].
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (isSpace(c)) {
      continue;
    } else if (c == '"') {
      inString = true;
    }
    out += c;
  }
  return out;
}

std::size_t utf8Sequence(std::string_view text, std::size_t* prefix) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = text.empty() ? 0 : byte(0);
  if (lead < 0x80) return text.empty() ? 0 : 1;
  std::size_t size = 0;
  // E0 requires A0 or more to exclude overlong forms, ED at most 9F to exclude surrogates, F0 90
  // or more, and F4 at most 8F to stay within U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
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
  }
  for (std::size_t i = 1; i < size; ++i) {
    // A byte past the end counts as a break, so a truncated "\xE2\x82" gives prefix 2, while
    // "\xE2\x41" gives prefix 1.
    if (i >= text.size() || byte(i) < (i == 1 ? low : 0x80) || byte(i) > (i == 1 ? high : 0xBF)) {
      size = 0;
      if (prefix) *prefix = i;
      return 0;
    }
  }
  // C0, C1, F5..FF and bare continuation bytes leave size at 0 and get prefix 0.
  if (size == 0 && prefix) *prefix = 0;
  return size;
}

}  // namespace abrivo::frontend
