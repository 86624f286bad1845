/*
 * Converts between the user's encodings and the UTF-8 the library works in, and turns failures
 * into one-line messages with a byte offset. decodeInput either lets the byte order mark or a
 * UTF-8-then-GB18030 attempt decide, or decodes strictly from the named encoding. encodeOutput
 * converts a result into the output charset. In JSON mode it loops, escaping each character the
 * charset lacks and resuming after it.
 */
#include "cli/Encodings.h"

#include <cstdio>

namespace abrivo::cli {
namespace {

std::string notValid(std::string_view encoding, std::size_t offset) {
  return "not valid " + std::string(encoding) + " at byte " + std::to_string(offset);
}

// "U+1F600 (😀)"; a control character is named by its code point alone.
std::string describeCharacter(char32_t c, std::string_view character) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  // Code points below U+00A0 (ASCII and the C0 and C1 controls) and U+FFFD are shown by number
  // only.
  const bool printable = c >= 0xA0 && c != 0xFFFD;
  return printable ? std::string(code) + " (" + std::string(character) + ")" : std::string(code);
}

}  // namespace

std::optional<std::string> decodeInput(std::string bytes, std::optional<Charset> encoding,
                                       std::string* whyNot) {
  ConversionError error{};
  if (!encoding) {
    // The mark is read before the bytes are moved away, so a failure can name the encoding it
    // declared.
    const auto mark = detectByteOrderMark(bytes);
    if (auto decoded = decodeAutomatically(std::move(bytes), &error)) {
      return std::move(decoded->utf8);
    }
    if (whyNot) {
      *whyNot = mark
                    ? notValid(charsetName(mark->charset), error.offset)
                    : notValid("UTF-8", error.offset) + ", nor GB18030 (name the encoding with -e)";
    }
    return std::nullopt;
  }
  std::size_t skipped = 0;
  // The dropped mark's 3 bytes are added back to an error offset: a failure at byte 4 after the
  // mark is reported at byte 7.
  if (encoding == Charset::Utf8 && bytes.starts_with("\xEF\xBB\xBF")) {
    skipped = 3;
    bytes.erase(0, skipped);
  }
  auto text = decodeToUtf8(std::move(bytes), *encoding, &error);
  if (!text && whyNot) *whyNot = notValid(charsetName(*encoding), error.offset + skipped);
  return text;
}

std::optional<std::string> encodeOutput(std::string_view utf8, Charset charset, std::string* whyNot,
                                        bool jsonEscapes) {
  std::string out;
  for (;;) {
    ConversionError error{};
    if (auto encoded = encodeFromUtf8(utf8, charset, &error)) {
      // out holds the prefix encoded around earlier escapes; when nothing was escaped, the encoded
      // text returns without a copy.
      if (out.empty()) return encoded;
      return out + *encoded;
    }
    // A failure past the end, or at bytes that are themselves bad UTF-8, is blamed on the text
    // rather than on the charset.
    if (error.offset >= utf8.size() || firstInvalidUtf8(utf8.substr(error.offset, 4)) == 0) {
      if (whyNot) *whyNot = "the output is not valid UTF-8";  // not from the library
      return std::nullopt;
    }
    const char32_t c = codePointAt(utf8, error.offset);
    // Byte length from the code point: U+00E9 takes 2, U+4E2D 3, U+1F600 4.
    const std::size_t size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (!jsonEscapes) {
      if (whyNot) {
        *whyNot = "the output holds " + describeCharacter(c, utf8.substr(error.offset, size)) +
                  ", which " + std::string(charsetName(charset)) +
                  " lacks; choose another --output-encoding";
      }
      return std::nullopt;
    }
    // Everything before the character encodes; the character itself becomes
    // a \u escape (two for a character beyond the BMP), the same JSON string.
    out += *encodeFromUtf8(utf8.substr(0, error.offset), charset);
    const auto escape = [&](unsigned unit) {
      char text[16];
      std::snprintf(text, sizeof text, "\\u%04x", unit);
      out += text;
    };
    if (c < 0x10000) {
      escape(c);
    } else {
      escape(0xD800 + ((c - 0x10000) >> 10));
      escape(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    // The loop restarts on the text after the escaped character, so each one needs another pass
    // over the remainder.
    utf8.remove_prefix(error.offset + size);
  }
}

}  // namespace abrivo::cli
