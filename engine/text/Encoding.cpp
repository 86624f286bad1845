// Tested by tests/encoding_test.cpp.
#include "text/Encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace abrivo {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // Converts in, appending to out. Returns the number of input bytes consumed
  // before a bad sequence (in.size() when all of it converted).
  std::size_t convert(std::string_view in, std::string& out) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // reset shift state
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[4096];
    while (srcLeft > 0) {
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      const std::size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, static_cast<std::size_t>(dst - buf));
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) break;  // EILSEQ or EINVAL
    }
    char* dst = buf;
    std::size_t dstLeft = sizeof buf;
    iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    return in.size() - srcLeft;
  }

 private:
  iconv_t m_cd;
};

std::optional<std::string> convertStrict(const char* to, const char* from, std::string_view in,
                                         ConversionError* error) {
  Converter c(to, from);
  std::string out;
  out.reserve(in.size() + in.size() / 2);
  const std::size_t done = c.ok() ? c.convert(in, out) : 0;
  if (done == in.size() && c.ok()) return out;
  if (error) error->offset = done;
  return std::nullopt;
}

// --- The GB18030 codec, from tables that the build takes from iconv ------

struct FourByteRun {
  std::uint32_t first;   // code point
  std::uint32_t linear;  // its four-byte index
  std::uint32_t count;
};
struct SupplementaryCode {
  std::uint32_t codePoint;
  std::uint16_t code;
};

#include "Gb18030Tables.inc"

constexpr std::uint32_t kSupplementaryStart = 189000;  // the index of 0x90308130
constexpr std::uint32_t kNoCharacter = 0xFFFFFFFF;

// The four-byte index of a BMP code point (byCodePoint), or the code point
// of a four-byte index below kSupplementaryStart; kNoCharacter for none.
std::uint32_t fromRuns(std::uint32_t key, bool byCodePoint) {
  const FourByteRun* runs = byCodePoint ? kRunsByCodePoint : kRunsByLinear;
  std::size_t low = 0;
  std::size_t high = byCodePoint ? std::size(kRunsByCodePoint) : std::size(kRunsByLinear);
  while (low < high) {  // the last run that starts at or before key
    const std::size_t mid = (low + high) / 2;
    if ((byCodePoint ? runs[mid].first : runs[mid].linear) <= key)
      low = mid + 1;
    else
      high = mid;
  }
  if (low == 0) return kNoCharacter;
  const FourByteRun& run = runs[low - 1];
  const std::uint32_t from = byCodePoint ? run.first : run.linear;
  if (key - from >= run.count) return kNoCharacter;
  return (byCodePoint ? run.linear : run.first) + (key - from);
}

// The code point of the GB18030 character at in[i] and its size; size 0
// when no character starts there.
struct Decoded {
  std::uint32_t codePoint;
  std::size_t size;
};
Decoded decodeGb18030At(std::string_view in, std::size_t i) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned>(static_cast<unsigned char>(in[k]));
  };
  const unsigned b0 = byte(i);
  if (b0 < 0x80) return {b0, 1};
  if (b0 == 0x80 || b0 == 0xFF || i + 1 >= in.size()) return {0, 0};
  const unsigned b1 = byte(i + 1);
  if (b1 >= 0x30 && b1 <= 0x39) {
    if (i + 3 >= in.size()) return {0, 0};
    const unsigned b2 = byte(i + 2);
    const unsigned b3 = byte(i + 3);
    if (b2 < 0x81 || b2 > 0xFE || b3 < 0x30 || b3 > 0x39) return {0, 0};
    const std::uint32_t linear =
        (((b0 - 0x81) * 10 + (b1 - 0x30)) * 126 + (b2 - 0x81)) * 10 + (b3 - 0x30);
    if (linear >= kSupplementaryStart) {
      if (linear - kSupplementaryStart >= 0x100000) return {0, 0};
      return {0x10000 + linear - kSupplementaryStart, 4};
    }
    const std::uint32_t c = fromRuns(linear, false);
    return c == kNoCharacter ? Decoded{0, 0} : Decoded{c, 4};
  }
  if (b1 < 0x40 || b1 == 0x7F || b1 == 0xFF) return {0, 0};
  const std::uint32_t c = kDecode2[(b0 - 0x81) * 191 + (b1 - 0x40)];
  return c == 0 ? Decoded{0, 0} : Decoded{c, 2};
}

std::size_t writeUtf8(std::uint32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | c >> 6);
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | c >> 12);
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | c >> 18);
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// The GB18030 bytes of code point c written to out; 0 when it has none.
std::size_t writeGb18030(std::uint32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  std::uint32_t linear;
  if (c <= 0xFFFF) {
    if (const std::uint16_t code = kEncode2[c]) {
      out[0] = static_cast<char>(code >> 8);
      out[1] = static_cast<char>(code & 0xFF);
      return 2;
    }
    linear = fromRuns(c, true);
    if (linear == kNoCharacter) return 0;
  } else {
    for (const SupplementaryCode& two : kTwoByteSupplementary) {
      if (two.codePoint == c) {
        out[0] = static_cast<char>(two.code >> 8);
        out[1] = static_cast<char>(two.code & 0xFF);
        return 2;
      }
    }
    linear = kSupplementaryStart + (c - 0x10000);
  }
  out[3] = static_cast<char>(0x30 + linear % 10);
  linear /= 10;
  out[2] = static_cast<char>(0x81 + linear % 126);
  linear /= 126;
  out[1] = static_cast<char>(0x30 + linear % 10);
  out[0] = static_cast<char>(0x81 + linear / 10);
  return 4;
}

std::size_t utf8SequenceAt(std::string_view text, std::size_t i);

// The code point of the valid UTF-8 sequence of size bytes at in[i].
std::uint32_t utf8CodePoint(std::string_view in, std::size_t i, std::size_t size) {
  constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  std::uint32_t c = static_cast<unsigned char>(in[i]) & kLeadMask[size];
  for (std::size_t k = 1; k < size; ++k)
    c = (c << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
  return c;
}

// Converts in, appending to out, up to the first character that does not
// convert; returns its offset (in.size() when there is none). The input goes
// in pieces of kPiece bytes, and out grows by twice a piece (no character
// more than doubles) before each, so that the loop writes through a pointer
// and no result is sized for the whole text. ASCII and the common characters
// (two-byte GBK, three-byte UTF-8) take short paths.
constexpr std::size_t kPiece = 4096;

// Copies the run of ASCII at in[i] (before end) to w, eight bytes at a time
// where it can; returns where the run stops.
std::size_t copyAscii(std::string_view in, std::size_t i, std::size_t end, char*& w) {
  while (i + 8 <= end) {
    std::uint64_t block;
    std::memcpy(&block, in.data() + i, sizeof block);
    if (block & 0x8080808080808080ULL) break;
    std::memcpy(w, &block, sizeof block);
    w += 8;
    i += 8;
  }
  while (i < end && static_cast<unsigned char>(in[i]) < 0x80) *w++ = in[i++];
  return i;
}

// Converts in piece by piece, appending to out: ASCII is copied here, and
// step(i, w) writes the character that starts at in[i] through w and returns
// its size in the input, or 0 where the input cannot be converted. Returns
// how much of in was converted.
template <typename Step>
std::size_t convertPieces(std::string_view in, std::string& out, Step step) {
  std::size_t used = out.size();
  std::size_t i = 0;
  while (i < in.size()) {
    const std::size_t end = std::min(in.size(), i + kPiece);
    out.resize(used + 2 * (end - i) + 4);
    char* const start = out.data() + used;
    char* w = start;
    while (i < end) {
      if (static_cast<unsigned char>(in[i]) < 0x80) {
        *w++ = in[i++];
        if (i < end && static_cast<unsigned char>(in[i]) < 0x80) i = copyAscii(in, i, end, w);
        continue;
      }
      const std::size_t size = step(i, w);
      if (size == 0) {
        out.resize(used + static_cast<std::size_t>(w - start));
        return i;
      }
      i += size;
    }
    used += static_cast<std::size_t>(w - start);
    out.resize(used);
  }
  return i;
}

std::size_t gb18030ToUtf8Into(std::string_view in, std::string& out) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
  return convertPieces(in, out, [&](std::size_t i, char*& w) -> std::size_t {
    const unsigned b0 = byte(i);
    if (b0 != 0x80 && b0 != 0xFF && i + 1 < in.size()) {
      const unsigned b1 = byte(i + 1);
      if (b1 >= 0x40 && b1 <= 0xFE && b1 != 0x7F) {
        const std::uint32_t c = kDecode2[(b0 - 0x81) * 191 + (b1 - 0x40)];
        if (c >= 0x800 && c < 0x10000) {
          w[0] = static_cast<char>(0xE0 | c >> 12);
          w[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
          w[2] = static_cast<char>(0x80 | (c & 0x3F));
          w += 3;
          return 2;
        }
      }
    }
    const Decoded d = decodeGb18030At(in, i);
    if (d.size != 0) w += writeUtf8(d.codePoint, w);
    return d.size;
  });
}

std::size_t utf8ToGb18030Into(std::string_view in, std::string& out) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
  return convertPieces(in, out, [&](std::size_t i, char*& w) -> std::size_t {
    const unsigned b0 = byte(i);
    // Three bytes of U+1000..U+CFFF or U+E000..U+FFFF: no overlong form,
    // no surrogate.
    if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && i + 2 < in.size()) {
      const unsigned b1 = byte(i + 1);
      const unsigned b2 = byte(i + 2);
      if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
        const std::uint32_t c = (b0 & 0x0F) << 12 | (b1 & 0x3F) << 6 | (b2 & 0x3F);
        if (const std::uint16_t code = kEncode2[c]) {
          w[0] = static_cast<char>(code >> 8);
          w[1] = static_cast<char>(code & 0xFF);
          w += 2;
          return 3;
        }
      }
    }
    const std::size_t size = utf8SequenceAt(in, i);
    const std::size_t written = size == 0 ? 0 : writeGb18030(utf8CodePoint(in, i, size), w);
    if (written == 0) return 0;
    w += written;
    return size;
  });
}

using Into = std::size_t (*)(std::string_view, std::string&);

std::optional<std::string> codecStrict(Into into, std::string_view in, ConversionError* error) {
  std::string out;
  out.reserve(in.size() + in.size() / 2);
  const std::size_t done = into(in, out);
  if (done == in.size()) return out;
  if (error) error->offset = done;
  return std::nullopt;
}

// Converts what converts; every byte that does not becomes the encoded
// replacement character.
std::string codecLenient(Into into, std::string_view in, std::string_view replacement) {
  std::string out;
  out.reserve(in.size() + in.size() / 2);
  while (!in.empty()) {
    const std::size_t done = into(in, out);
    if (done >= in.size()) break;
    out.append(replacement);
    in.remove_prefix(done + 1);
  }
  return out;
}

}  // namespace

std::optional<std::string> utf8ToGb18030(std::string_view utf8, ConversionError* error) {
  return codecStrict(utf8ToGb18030Into, utf8, error);
}

std::optional<std::string> gb18030ToUtf8(std::string_view gb, ConversionError* error) {
  return codecStrict(gb18030ToUtf8Into, gb, error);
}

bool isValidGbk(std::string_view text, ConversionError* error) {
  // iconv's GBK takes a few single bytes of 0x80 and above (0x80 as the euro
  // sign), which the engine would step over as the lead byte of a two-byte
  // character. Only ASCII and lead byte 0x81..0xFE with a trail byte of
  // 0x40..0xFE other than 0x7F can be GBK.
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    if (lead == 0x80 || lead == 0xFF || trail < 0x40 || trail == 0x7F || trail == 0xFF) break;
    i += 2;
  }
  // Of those, the pairs that GBK has.
  for (std::size_t k = 0; k < i;) {
    const auto lead = static_cast<unsigned char>(text[k]);
    if (lead < 0x80) {
      ++k;
      continue;
    }
    if (!kGbk2[(lead - 0x81) * 191 + (static_cast<unsigned char>(text[k + 1]) - 0x40)]) {
      i = k;
      break;
    }
    k += 2;
  }
  if (i == text.size()) return true;
  if (error) error->offset = i;
  return false;
}

std::string gb18030ToUtf8Lenient(std::string_view gb) {
  return codecLenient(gb18030ToUtf8Into, gb, kReplacementUtf8);
}

std::string utf8ToGb18030Lenient(std::string_view utf8) {
  constexpr std::string_view kReplacementGb18030 = "\x84\x31\xA4\x37";  // U+FFFD
  return codecLenient(utf8ToGb18030Into, utf8, kReplacementGb18030);
}

}  // namespace abrivo

namespace abrivo {
namespace {

// The length of the UTF-8 sequence starting at text[i] when it is valid
// (the well-formed table of the Unicode standard), else 0.
std::size_t utf8SequenceAt(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t size = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() - i < size) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < size; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return size;
}

// The number of GB18030 characters in gb, which is valid GB18030.
std::size_t gb18030CharacterCount(std::string_view gb) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < gb.size(); ++count) {
    if (static_cast<unsigned char>(gb[i]) < 0x80)
      i += 1;
    else if (i + 1 < gb.size() && gb[i + 1] >= '0' && gb[i + 1] <= '9')
      i += 4;
    else
      i += 2;
  }
  return count;
}

}  // namespace

std::string_view charsetName(Charset charset) {
  switch (charset) {
    case Charset::Utf16Le:
      return "UTF-16LE";
    case Charset::Utf16Be:
      return "UTF-16BE";
    case Charset::Gbk:
      return "GBK";
    case Charset::Gb18030:
      return "GB18030";
    case Charset::Big5Hkscs:
      return "Big5-HKSCS";
    case Charset::Utf8:
      break;
  }
  return "UTF-8";
}

std::optional<std::size_t> firstInvalidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t size = utf8SequenceAt(text, i);
    if (size == 0) return i;
    i += size;
  }
  return std::nullopt;
}

std::optional<ByteOrderMark> detectByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return ByteOrderMark{Charset::Utf8, 3};
  if (bytes.starts_with("\xFF\xFE")) return ByteOrderMark{Charset::Utf16Le, 2};
  if (bytes.starts_with("\xFE\xFF")) return ByteOrderMark{Charset::Utf16Be, 2};
  return std::nullopt;
}

namespace {

// iconv's name of a charset that iconv converts without further checks
// (iconv takes names in either case); nullptr for the others.
const char* plainIconvName(Charset charset) {
  const bool plain =
      charset == Charset::Utf16Le || charset == Charset::Utf16Be || charset == Charset::Big5Hkscs;
  return plain ? charsetName(charset).data() : nullptr;
}

// The text itself when it is valid UTF-8; else the offset of the first bad byte.
std::optional<std::string> checkedUtf8(std::string_view text, ConversionError* error) {
  if (const auto bad = firstInvalidUtf8(text)) {
    if (error) error->offset = *bad;
    return std::nullopt;
  }
  return std::string(text);
}

}  // namespace

std::optional<std::string> decodeToUtf8(std::string bytes, Charset charset,
                                        ConversionError* error) {
  if (const char* name = plainIconvName(charset)) return convertStrict("UTF-8", name, bytes, error);
  switch (charset) {
    case Charset::Utf8:
      if (firstInvalidUtf8(bytes)) return checkedUtf8(bytes, error);
      return bytes;
    case Charset::Gbk:
      if (!isValidGbk(bytes, error)) return std::nullopt;
      return gb18030ToUtf8(bytes, error);
    default:
      return gb18030ToUtf8(bytes, error);
  }
}

std::optional<DecodedText> decodeAutomatically(std::string bytes, ConversionError* error) {
  if (const auto mark = detectByteOrderMark(bytes)) {
    bytes.erase(0, mark->size);
    auto text = decodeToUtf8(std::move(bytes), mark->charset, error);
    if (!text) {
      if (error) error->offset += mark->size;
      return std::nullopt;
    }
    return DecodedText{std::move(*text), mark->charset, true};
  }
  const auto bad = firstInvalidUtf8(bytes);
  if (!bad) return DecodedText{std::move(bytes), Charset::Utf8, false};
  if (auto text = gb18030ToUtf8(bytes))
    return DecodedText{std::move(*text), Charset::Gb18030, false};
  if (error) error->offset = *bad;
  return std::nullopt;
}

std::optional<std::string> encodeFromUtf8(std::string_view utf8, Charset charset,
                                          ConversionError* error) {
  if (const char* name = plainIconvName(charset)) return convertStrict(name, "UTF-8", utf8, error);
  switch (charset) {
    case Charset::Utf8:
      return checkedUtf8(utf8, error);
    case Charset::Gbk: {
      auto gb = utf8ToGb18030(utf8, error);
      ConversionError gbError{};
      if (!gb || isValidGbk(*gb, &gbError)) return gb;
      // The character GBK lacks: as many characters into utf8 as it is into gb.
      if (error) {
        std::size_t offset = 0;
        const std::string_view before = std::string_view(*gb).substr(0, gbError.offset);
        for (std::size_t n = gb18030CharacterCount(before); n > 0; --n) {
          const std::size_t size = utf8SequenceAt(utf8, offset);
          offset += size > 0 ? size : 1;
        }
        error->offset = offset;
      }
      return std::nullopt;
    }
    default:
      return utf8ToGb18030(utf8, error);
  }
}

char32_t codePointAt(std::string_view utf8, std::size_t offset) {
  if (offset >= utf8.size()) return 0xFFFD;
  const std::size_t size = utf8SequenceAt(utf8, offset);
  if (size == 0) return 0xFFFD;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[offset + k]); };
  constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = byte(0) & kLeadMask[size];
  for (std::size_t k = 1; k < size; ++k) c = (c << 6) | (byte(k) & 0x3F);
  return c;
}

}  // namespace abrivo
