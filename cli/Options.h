// The command line of abrivo-cli: what the user asked for, or why the request
// is not understood (a usage error, exit status 2).
#pragma once

#include <abrivo/abrivo.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "abrivo/internal/text/Encoding.h"

namespace abrivo::cli {

// The largest article, headline or record read, unless --max-bytes says.
inline constexpr std::size_t kDefaultMaxBytes = std::size_t{64} << 20;

enum class Format { Text, Json };

struct Options {
  bool help = false;
  bool version = false;
  bool jsonl = false;
  std::optional<std::string> file;  // the article; none or "-" for standard input
  std::optional<std::string> title;
  std::optional<std::string> titleFile;
  abrivo::Length length;  // -l 0 unless a length option says otherwise
  // How the sentences are chosen (--method); a record's "method" may choose
  // otherwise for that record.
  abrivo::Method method = abrivo::Method::Classic;
  int sample = 0;  // 1..3, or 0 for none
  // The input's encoding; none: a byte order mark, else UTF-8, else GB18030.
  std::optional<Charset> encoding;
  Charset outputEncoding = Charset::Utf8;
  Format format = Format::Text;
  std::size_t maxBytes = kDefaultMaxBytes;  // --max-bytes
  int jobs = 1;                             // --jobs: worker threads of --jsonl, 0 for all cores
};

struct ParsedOptions {
  Options options;
  std::string error;  // a one-line usage error; empty when the line parsed
};

// Parses the arguments that follow the program name.
ParsedOptions parseOptions(std::span<const std::string_view> args);

// The text of --help, made from the same declarations as the parser.
std::string helpText();

// The length index a text names: an integer from -1 to 3, nothing else.
std::optional<int> parseLength(std::string_view text);

// A count of characters or sentences: an integer from 1 to INT_MAX.
std::optional<int> parseCount(std::string_view text);

// A share in percent: a decimal number above 0 and at most 100, without an
// exponent or sign ("10", "0.5", "12.25").
std::optional<double> parseRatio(std::string_view text);

}  // namespace abrivo::cli
