// Writes the tables of the GB18030 codec in text/Encoding.cpp, taken from
// the C library's iconv on the build machine, so that the codec converts
// exactly as iconv does there. Run at build time:
//
//   make-gb18030-tables OUTPUT.inc
//
// It probes every BMP code point, every two-byte sequence and every
// four-byte sequence, and fails (exit 1) when iconv behaves in a way the
// codec does not model: a single byte of 0x80 or more that decodes, a
// two-byte sequence outside lead 0x81..0xFE and trail 0x40..0xFE other than
// 0x7F, a code point above U+FFFF in the four-byte area of the BMP, a
// mapping that does not convert back to itself, or a supplementary code
// point off its linear place that is not one of the few two-byte ones.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "make-gb18030-tables: %s\n", what.c_str());
  std::exit(1);
}

class Iconv {
 public:
  Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
    if (m_cd == reinterpret_cast<iconv_t>(-1))
      fail(std::string("no iconv from ") + from + " to " + to);
  }
  ~Iconv() { iconv_close(m_cd); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // The whole of in converted, or false.
  bool convert(const std::string& in, std::string& out) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[64];
    char* dst = buf;
    std::size_t dstLeft = sizeof buf;
    if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return false;
    if (iconv(m_cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return false;
    out.assign(buf, static_cast<std::size_t>(dst - buf));
    return srcLeft == 0;
  }

 private:
  iconv_t m_cd;
};

std::string utf32(std::uint32_t c) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[k] = static_cast<char>((c >> (8 * k)) & 0xFF);
  return s;
}

// The code point of one UTF-32LE character, or -1.
long codePoint(const std::string& s) {
  if (s.size() != 4) return -1;
  std::uint32_t c = 0;
  for (int k = 3; k >= 0; --k) c = (c << 8) | static_cast<unsigned char>(s[k]);
  return c;
}

constexpr std::uint32_t kFourByteCount = 126 * 10 * 126 * 10;
constexpr std::uint32_t kSupplementaryStart = 189000;  // linear index of 0x90308130

std::uint32_t linearOf(const std::string& g) {
  const auto b = [&](int k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(g[k]));
  };
  return (((b(0) - 0x81) * 10 + (b(1) - 0x30)) * 126 + (b(2) - 0x81)) * 10 + (b(3) - 0x30);
}

std::string fourBytes(std::uint32_t linear) {
  std::string g(4, '\0');
  g[3] = static_cast<char>(0x30 + linear % 10);
  linear /= 10;
  g[2] = static_cast<char>(0x81 + linear % 126);
  linear /= 126;
  g[1] = static_cast<char>(0x30 + linear % 10);
  g[0] = static_cast<char>(0x81 + linear / 10);
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) fail("usage: make-gb18030-tables OUTPUT.inc");
  Iconv encode("GB18030", "UTF-32LE");
  Iconv decode("UTF-32LE", "GB18030");
  Iconv decodeGbk("UTF-32LE", "GBK");
  std::string out;

  for (int b = 0x80; b <= 0xFF; ++b)
    if (decode.convert(std::string(1, static_cast<char>(b)), out))
      fail("a single byte of 0x80 or more decodes");

  // Two-byte sequences: lead 0x81..0xFE, trail 0x40..0xFE without 0x7F.
  std::vector<std::uint32_t> decode2(126 * 191, 0);
  std::vector<std::uint8_t> gbk(126 * 191, 0);
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      if (trail >= 0x30 && trail <= 0x39) continue;  // a four-byte sequence
      const std::string g{static_cast<char>(lead), static_cast<char>(trail)};
      const bool inRange = trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
      if (!decode.convert(g, out)) {
        if (inRange && decodeGbk.convert(g, out)) fail("a GBK pair that GB18030 lacks");
        continue;
      }
      const long c = codePoint(out);
      if (!inRange || c <= 0 || c > 0x10FFFF) fail("a two-byte sequence the codec does not model");
      decode2[(lead - 0x81) * 191 + (trail - 0x40)] = static_cast<std::uint32_t>(c);
      gbk[(lead - 0x81) * 191 + (trail - 0x40)] = decodeGbk.convert(g, out) ? 1 : 0;
    }
  }

  // Four-byte sequences: BMP code points up to the supplementary start.
  std::vector<std::uint32_t> decode4(kSupplementaryStart, 0);  // code point + 1, 0 for none
  for (std::uint32_t linear = 0; linear < kFourByteCount; ++linear) {
    const bool ok = decode.convert(fourBytes(linear), out);
    const long c = ok ? codePoint(out) : -1;
    if (linear < kSupplementaryStart) {
      if (ok && (c < 0 || c > 0xFFFF)) fail("a four-byte BMP sequence off the BMP");
      if (ok) decode4[linear] = static_cast<std::uint32_t>(c) + 1;
    } else if (linear < kSupplementaryStart + 0x100000) {
      if (!ok || c != static_cast<long>(0x10000 + linear - kSupplementaryStart))
        fail("a supplementary code point off its linear place");
    } else if (ok) {
      fail("a four-byte sequence past U+10FFFF decodes");
    }
  }

  // Every BMP code point: one byte (ASCII), two bytes or four.
  std::vector<std::uint16_t> encode2(0x10000, 0);
  std::vector<std::uint32_t> encode4(0x10000, 0);  // linear index + 1, 0 for none
  for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (!encode.convert(utf32(c), out)) continue;
    if (out.size() == 1) {
      if (static_cast<unsigned char>(out[0]) != c) fail("a one-byte code that is not ASCII");
    } else if (out.size() == 2) {
      const auto lead = static_cast<unsigned char>(out[0]);
      const auto trail = static_cast<unsigned char>(out[1]);
      if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F ||
          decode2[(lead - 0x81) * 191 + (trail - 0x40)] != c)
        fail("a two-byte code that does not decode back");
      encode2[c] = static_cast<std::uint16_t>(lead << 8 | trail);
    } else if (out.size() == 4) {
      const std::uint32_t linear = linearOf(out);
      if (linear >= kSupplementaryStart || decode4[linear] != c + 1)
        fail("a four-byte code that does not decode back");
      encode4[c] = linear + 1;
    } else {
      fail("a code of neither one, two nor four bytes");
    }
  }
  // Supplementary code points: four bytes in linear order, but for a few
  // that have two-byte codes.
  std::vector<std::pair<std::uint32_t, std::uint16_t>> twoByteSupplementary;
  for (std::uint32_t c = 0x10000; c <= 0x10FFFF; ++c) {
    if (!encode.convert(utf32(c), out)) fail("a supplementary code point that does not encode");
    if (out.size() == 2) {
      const auto lead = static_cast<unsigned char>(out[0]);
      const auto trail = static_cast<unsigned char>(out[1]);
      if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F ||
          decode2[(lead - 0x81) * 191 + (trail - 0x40)] != c)
        fail("a two-byte code that does not decode back");
      twoByteSupplementary.emplace_back(c, static_cast<std::uint16_t>(lead << 8 | trail));
    } else if (out.size() != 4 || linearOf(out) != kSupplementaryStart + c - 0x10000) {
      fail("a supplementary code point off its linear place");
    }
  }
  // Every decoding has to be the inverse of an encoding.
  for (std::uint32_t i = 0; i < decode2.size(); ++i) {
    if (!decode2[i]) continue;
    const std::uint32_t code = (i / 191 + 0x81) << 8 | (i % 191 + 0x40);
    bool back = decode2[i] <= 0xFFFF && encode2[decode2[i]] == code;
    for (const auto& [c, two] : twoByteSupplementary)
      back = back || (c == decode2[i] && two == code);
    if (!back) fail("a two-byte sequence that a code point does not encode to");
  }
  for (std::uint32_t linear = 0; linear < kSupplementaryStart; ++linear)
    if (decode4[linear] && encode4[decode4[linear] - 1] != linear + 1)
      fail("a four-byte sequence that a code point does not encode to");

  // The four-byte BMP mapping as runs: from code point `first`, `count`
  // code points map to consecutive linear indices from `linear`.
  struct Run {
    std::uint32_t first, linear, count;
  };
  std::vector<Run> runs;
  for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
    if (!encode4[c]) continue;
    const std::uint32_t linear = encode4[c] - 1;
    if (!runs.empty() && runs.back().first + runs.back().count == c &&
        runs.back().linear + runs.back().count == linear)
      ++runs.back().count;
    else
      runs.push_back({c, linear, 1});
  }
  // Runs ordered by linear index, for decoding.
  std::vector<Run> byLinear = runs;
  for (std::size_t i = 1; i < byLinear.size(); ++i)
    for (std::size_t k = i; k > 0 && byLinear[k - 1].linear > byLinear[k].linear; --k)
      std::swap(byLinear[k - 1], byLinear[k]);

  std::FILE* f = std::fopen(argv[1], "w");
  if (!f) fail(std::string("cannot write ") + argv[1]);
  std::fprintf(f, "// Made by make-gb18030-tables from this machine's iconv; do not edit.\n");
  const auto array = [&](const char* type, const char* name, const auto& v) {
    std::fprintf(f, "constexpr std::%s %s[%zu] = {", type, name, v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      std::fprintf(f, "%s%u,", i % 16 ? "" : "\n", static_cast<unsigned>(v[i]));
    std::fprintf(f, "\n};\n");
  };
  array("uint32_t", "kDecode2", decode2);
  array("uint16_t", "kEncode2", encode2);
  std::fprintf(f, "constexpr std::uint8_t kGbk2[%zu] = {", gbk.size());
  for (std::size_t i = 0; i < gbk.size(); ++i) std::fprintf(f, "%s%u,", i % 32 ? "" : "\n", gbk[i]);
  std::fprintf(f, "\n};\n");
  const auto runArray = [&](const char* name, const std::vector<Run>& v) {
    std::fprintf(f, "constexpr FourByteRun %s[%zu] = {\n", name, v.size());
    for (const Run& r : v) std::fprintf(f, "{%u, %u, %u},\n", r.first, r.linear, r.count);
    std::fprintf(f, "};\n");
  };
  runArray("kRunsByCodePoint", runs);
  runArray("kRunsByLinear", byLinear);
  std::fprintf(f, "constexpr SupplementaryCode kTwoByteSupplementary[%zu] = {\n",
               twoByteSupplementary.size());
  for (const auto& [c, two] : twoByteSupplementary) std::fprintf(f, "{%u, %u},\n", c, two);
  std::fprintf(f, "};\n");
  if (std::fclose(f) != 0) fail(std::string("cannot write ") + argv[1]);
  return 0;
}
