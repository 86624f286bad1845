// The Unicode boundary: nothing a user types is lost, bad bytes are reported
// or shown as U+FFFD, line breaks reach the engine as "\r\n".
#include "abrivo/internal/text/Encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace abrivo {
namespace {

TEST(Encoding, RoundTripsCharactersOutsideGbk) {
  const std::string text =
      "的 e \xF0\x9F\x98\x80 \xF0\xA0\x80\x80 \xE2\x82\xAC";  // emoji, ext-B, euro
  const auto gb = utf8ToGb18030(text);
  ASSERT_TRUE(gb);
  EXPECT_EQ(gb->substr(0, 2), "\xB5\xC4");
  EXPECT_EQ(gb18030ToUtf8(*gb), text);
}

TEST(Encoding, StrictConversionReportsOffsetOfFirstBadByte) {
  ConversionError error{};
  EXPECT_FALSE(utf8ToGb18030("ab\xC3(", &error));
  EXPECT_EQ(error.offset, 2u);
  EXPECT_FALSE(utf8ToGb18030("abc\xE4\xB8", &error)) << "truncated sequence at the end";
  EXPECT_EQ(error.offset, 3u);
  EXPECT_FALSE(gb18030ToUtf8("a\xB5", &error));
  EXPECT_EQ(error.offset, 1u);
  EXPECT_TRUE(isValidGbk("a\xB5\xC4"));
  EXPECT_FALSE(isValidGbk("ab\x81\x30\x81\x30", &error)) << "a four-byte GB18030 character";
  EXPECT_EQ(error.offset, 2u);
}

// GBK as the engine steps over it: ASCII, or a lead byte of 0x81..0xFE and a
// trail byte. iconv reads a lone 0x80 as the euro sign; the engine would take
// it for a lead byte and swallow the byte after it.
TEST(Encoding, GbkHoldsOnlyCharactersTheEngineStepsOver) {
  const struct {
    std::string text;
    std::optional<std::size_t> badAt;
  } cases[] = {
      {"a\xB5\xC4", std::nullopt},
      {"\x81\x40\xB5\x80", std::nullopt},
      {"\x80", 0},
      {"ab\x80\xB5\xC4", 2},
      {"\xB5\xC4\x80"
       "a",
       2},
      {"\xFF\xA1", 0},
      {"\xB5\x7F", 0},
      {"\xB5\xFF", 0},
      {"\xB5\x30", 0},
      {"\xB5", 0},
  };
  for (const auto& c : cases) {
    ConversionError error{};
    EXPECT_EQ(isValidGbk(c.text, &error), !c.badAt) << ::testing::PrintToString(c.text);
    if (c.badAt) {
      EXPECT_EQ(error.offset, *c.badAt) << ::testing::PrintToString(c.text);
    }
  }
}

TEST(Encoding, LenientDecodingShowsReplacementCharacter) {
  EXPECT_EQ(gb18030ToUtf8Lenient("a\xFF"
                                 "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(gb18030ToUtf8Lenient("a\xB5"), "a\xEF\xBF\xBD");
  EXPECT_EQ(gb18030ToUtf8Lenient(""), "");
  EXPECT_EQ(gb18030ToUtf8(utf8ToGb18030Lenient("x\xC3(")), "x\xEF\xBF\xBD(");
}

TEST(Encoding, LineBreaksAndNul) {
  EXPECT_EQ(toEngineLineBreaks("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(toEngineLineBreaks(std::string("a\0b", 3)), "ab");
  EXPECT_EQ(toEngineLineBreaks("\r\r\n"), "\r\n\r\n");
  EXPECT_EQ(fromEngineLineBreaks("a\r\nb\rc"), "a\nb\rc");
}

// Long texts go through the block search: each result must be what a byte
// at a time gives, wherever the breaks fall.
TEST(Encoding, LineBreaksOfLongTexts) {
  std::mt19937 rng(3);
  const char alphabet[] = {'a', '\0', '\r', '\n', '\xB5', ' '};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int k = round; k > 0; --k)
      text += alphabet[(rng() % (round % 3 == 0 ? 6 : 2) + (k % 7 ? 0 : 2)) % 6];
    std::string engine;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\0') continue;
      if (text[i] != '\r' && text[i] != '\n') {
        engine += text[i];
        continue;
      }
      engine += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    ASSERT_EQ(toEngineLineBreaks(text), engine) << "round " << round;
    std::string back;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) back += text[i];
    ASSERT_EQ(fromEngineLineBreaks(text), back) << "round " << round;
  }
}

}  // namespace
}  // namespace abrivo

namespace abrivo {
namespace {

// The conversions as iconv does them, one call per text: the reference that
// the table-driven codec is held to.
class IconvReference {
 public:
  IconvReference(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~IconvReference() { iconv_close(m_cd); }
  IconvReference(const IconvReference&) = delete;
  IconvReference& operator=(const IconvReference&) = delete;

  // What converts before the first bad sequence, and where that is.
  std::size_t convert(std::string_view in, std::string& out) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    while (srcLeft > 0) {
      char buf[256];
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      const std::size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, static_cast<std::size_t>(dst - buf));
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - srcLeft;
  }
  std::optional<std::string> strict(std::string_view in, std::size_t* offset = nullptr) {
    std::string out;
    const std::size_t done = convert(in, out);
    if (offset) *offset = done;
    if (done < in.size()) return std::nullopt;
    return out;
  }
  std::string lenient(std::string_view in, std::string_view replacement) {
    std::string out;
    while (!in.empty()) {
      const std::size_t done = convert(in, out);
      if (done >= in.size()) break;
      out.append(replacement);
      in.remove_prefix(done + 1);
    }
    return out;
  }

 private:
  iconv_t m_cd;
};

std::string utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Every BMP character and every 7th supplementary one, both ways: the same
// bytes as iconv, and the same refusals.
TEST(Gb18030Codec, EveryCharacterConvertsAsIconvDoes) {
  IconvReference encode("GB18030", "UTF-8");
  IconvReference decode("UTF-8", "GB18030");
  int compared = 0;
  for (char32_t c = 1; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 7) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string utf8 = utf8Of(c);
    const auto expected = encode.strict(utf8);
    const auto gb = utf8ToGb18030(utf8);
    ASSERT_EQ(gb, expected) << "U+" << std::hex << static_cast<std::uint32_t>(c);
    if (gb) {
      ASSERT_EQ(gb18030ToUtf8(*gb), decode.strict(*gb))
          << "U+" << std::hex << static_cast<std::uint32_t>(c);
      ++compared;
    }
  }
  EXPECT_GT(compared, 60000);
}

// Every two-byte sequence and every four-byte one of the BMP area, and a
// sample of the rest: decoded as iconv decodes them, GBK checked as iconv's
// GBK takes them.
TEST(Gb18030Codec, EverySequenceDecodesAsIconvDoes) {
  IconvReference decode("UTF-8", "GB18030");
  IconvReference gbk("UTF-8", "GBK");
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const std::string g{static_cast<char>(lead), static_cast<char>(trail)};
      ConversionError error{};
      ASSERT_EQ(gb18030ToUtf8(g, &error), decode.strict(g)) << std::hex << lead << " " << trail;
      const bool iconvGbk = lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail != 0x7F &&
                            trail != 0xFF && gbk.strict(g).has_value();
      ASSERT_EQ(isValidGbk(g), iconvGbk) << std::hex << lead << " " << trail;
    }
  }
  for (int b0 = 0x81; b0 <= 0xFE; ++b0) {
    for (int b1 = 0x30; b1 <= 0x39; ++b1) {
      for (int b2 = 0x80; b2 <= 0xFF; ++b2) {
        for (int b3 = 0x2F; b3 <= 0x3A; ++b3) {
          if (b0 > 0x84 && (b2 + b3) % 5 != 0) continue;  // past the BMP: a sample
          const std::string g{static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2),
                              static_cast<char>(b3)};
          std::size_t expectedOffset = 0;
          const auto expected = decode.strict(g, &expectedOffset);
          ConversionError error{};
          const auto actual = gb18030ToUtf8(g, &error);
          ASSERT_EQ(actual, expected) << std::hex << b0 << " " << b1 << " " << b2 << " " << b3;
          if (!actual) {
            ASSERT_EQ(error.offset, expectedOffset);
          }
        }
      }
    }
  }
}

// Long valid texts go through the conversions in several pieces, characters
// of every size falling on the seams.
TEST(Gb18030Codec, LongTextsConvertAsIconvDoes) {
  IconvReference encode("GB18030", "UTF-8");
  IconvReference decode("UTF-8", "GB18030");
  const std::string pieces[] = {"a",    "\xE7\x9A\x84", "\xC3\xA9",        "\xF0\x9F\x98\x80",
                                "\r\n", "hello ",       "\xF0\xA0\x82\x87"};
  std::mt19937 rng(4);
  for (int round = 0; round < 20; ++round) {
    std::string text;
    while (text.size() < 20000) text += pieces[rng() % std::size(pieces)];
    const auto gb = utf8ToGb18030(text);
    ASSERT_EQ(gb, encode.strict(text)) << round;
    ASSERT_EQ(gb18030ToUtf8(*gb), decode.strict(*gb)) << round;
    ASSERT_EQ(gb18030ToUtf8(*gb), text) << round;
  }
}

// Random mixtures of valid and broken text: strict results, error offsets
// and lenient results all as iconv's.
TEST(Gb18030Codec, RandomTextsConvertAsIconvDoes) {
  IconvReference encode("GB18030", "UTF-8");
  IconvReference decode("UTF-8", "GB18030");
  const std::string replacementGb = *encode.strict("\xEF\xBF\xBD");
  const std::vector<std::string> pieces = {"a",
                                           "hello world ",
                                           "\r\n",
                                           "\xE7\x9A\x84",
                                           "\xE4\xB8\xAD\xE6\x96\x87",
                                           "\xC3\xA9",
                                           "\xF0\x9F\x98\x80",
                                           "\xEF\xBF\xBF",
                                           "\xED\xA0\x80",
                                           "\xC0\x80",
                                           "\xE4\xB8",
                                           "\x80",
                                           "\xFF",
                                           "\xF4\x90\x80\x80",
                                           "\xB5\xC4",
                                           "\x81\x30\x81\x30",
                                           "\x84\x31\xA4\x37",
                                           "\x81\x7F",
                                           "\xFE\x51",
                                           "\x81",
                                           "\x30"};
  std::mt19937 rng(18030);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Every fiftieth text is long enough to be converted in several pieces.
    for (int k = round % 50 == 0 ? 4000 : round % 40; k >= 0; --k)
      text += pieces[rng() % pieces.size()];
    for (const bool toGb : {true, false}) {
      IconvReference& reference = toGb ? encode : decode;
      std::size_t expectedOffset = 0;
      const auto expected = reference.strict(text, &expectedOffset);
      ConversionError error{};
      const auto actual = toGb ? utf8ToGb18030(text, &error) : gb18030ToUtf8(text, &error);
      ASSERT_EQ(actual, expected) << round << (toGb ? " to GB18030" : " to UTF-8");
      if (!actual) {
        ASSERT_EQ(error.offset, expectedOffset) << round;
      }
      ASSERT_EQ(toGb ? utf8ToGb18030Lenient(text) : gb18030ToUtf8Lenient(text),
                reference.lenient(text, toGb ? replacementGb : "\xEF\xBF\xBD"))
          << round << (toGb ? " to GB18030, lenient" : " to UTF-8, lenient");
    }
  }
}

}  // namespace
}  // namespace abrivo
