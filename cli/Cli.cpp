/*
 * Runs abrivo-cli behind main. runCli parses the options and answers --help or --version;
 * otherwise it hands off to batch mode for --jsonl, or to runSingle for one summary. runSingle
 * takes the title and article from a built-in sample, or from --title, a title file, a file or
 * standard input, each decoded to UTF-8. It then summarises them and builds the whole output,
 * re-encoded if asked, before writing any of it. Failures go to err with the exit statuses of
 * Cli.h, and an out-of-memory error that nothing below caught ends here.
 */
#include "cli/Cli.h"

#include <abrivo/abrivo.h>

#include <istream>
#include <new>
#include <ostream>

#include "Samples.h"
#include "cli/Batch.h"
#include "cli/Encodings.h"
#include "cli/Input.h"
#include "cli/Options.h"
#include "frontend/SummaryJson.h"

namespace abrivo::cli {
namespace {

constexpr std::string_view kStdinName = "<stdin>";

// One input as UTF-8, or an error message naming it.
struct Decoded {
  std::string bytes;
  std::string error;
};

// The name prefixes the message, so the user sees which input failed, as in "--title: not valid
// GBK at byte 7".
Decoded decode(std::string text, std::optional<Charset> encoding, std::string_view name) {
  std::string whyNot;
  auto utf8 = decodeInput(std::move(text), encoding, &whyNot);
  if (!utf8) return {{}, std::string(name) + ": " + whyNot};
  return {std::move(*utf8), {}};
}

// path "-" is standard input.
Decoded readAndDecode(const std::string& path, std::istream& in, const Options& o, bool oneLine) {
  const bool fromStdin = path == "-";
  const std::string name = fromStdin ? std::string(kStdinName) : path;
  ReadResult read = fromStdin ? readStream(in, o.maxBytes) : readFile(path, o.maxBytes);
  if (!read.error.empty()) return {{}, "cannot read " + name + ": " + read.error};
  Decoded decoded = decode(std::move(read.bytes), o.encoding, name);
  // A title loses only one final line break (\r\n, \n or \r); line breaks inside it are kept.
  if (oneLine) decoded.bytes.resize(withoutFinalLineBreak(decoded.bytes).size());
  return decoded;
}

int runSingle(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  abrivo::Request request;
  request.setLength(o.length);
  request.method = o.method;
  if (o.sample) {
    const samples::SamplePair pair = samples::sample(o.sample);
    request.title = pair.title;
    request.article = pair.article;
  } else {
    Decoded title;
    // An oversized --title is refused under the same --max-bytes limit as files, before any
    // decoding.
    if (o.title && o.title->size() > o.maxBytes)
      title.error = "--title: " + tooLargeMessage(o.maxBytes);
    else if (o.title)
      title = decode(*o.title, o.encoding, "--title");
    // A title file, when given, replaces the --title result, error included.
    if (o.titleFile) title = readAndDecode(*o.titleFile, in, o, true);
    Decoded content;
    // The content is read only when the title succeeded, so the title's error is the one reported.
    if (title.error.empty()) content = readAndDecode(o.file.value_or("-"), in, o, false);
    if (const std::string& e = title.error.empty() ? content.error : title.error; !e.empty()) {
      err << "abrivo-cli: " << e << '\n';
      return kExitInputError;
    }
    request.title = std::move(title.bytes);
    request.article = std::move(content.bytes);
  }

  std::string whyNot;
  std::string nothing;  // why there is no summary
  std::optional<std::string> output;
  try {
    // The summary's own copies go before the output is encoded, and UTF-8
    // needs no encoding: peak memory stays a small multiple of the input.
    std::string text;
    {
      const abrivo::Summary summary = abrivo::summarise(request);
      // Clearing the request frees its article copy while the summary still exists, keeping fewer
      // copies of the text alive at once.
      request = {};
      nothing = summary.reason;
      text = o.format == Format::Text ? summary.summary : frontend::summaryJson(summary);
      text += '\n';
    }
    if (o.outputEncoding == Charset::Utf8)
      output = std::move(text);
    else
      output = encodeOutput(text, o.outputEncoding, &whyNot, o.format == Format::Json);
  } catch (const std::invalid_argument& e) {
    // An invalid_argument thrown anywhere in the block is reported with its message, like an
    // encoding failure.
    whyNot = e.what();
  }
  if (!output) {
    err << "abrivo-cli: " << whyNot << '\n';
    return kExitInputError;
  }
  out << *output << std::flush;
  if (!out) {
    err << "abrivo-cli: cannot write the output\n";
    return kExitInputError;
  }
  // A reason means there was no summary: what output there was is already written, and status 3
  // tells the caller why.
  if (!nothing.empty()) {
    err << "nothing to summarise: " << nothing << '\n';
    return kExitNothingToSummarise;
  }
  return kExitOk;
}

}  // namespace

std::string versionText() {
  return "abrivo-cli " ABRIVO_VERSION "\n";
}

int runCli(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
           std::ostream& err) {
  const ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    err << "abrivo-cli: " << parsed.error << "\nTry 'abrivo-cli --help' for more information.\n";
    return kExitUsage;
  }
  const Options& o = parsed.options;
  if (o.help || o.version) {
    out << (o.help ? helpText() : versionText()) << std::flush;
    if (!out) {
      err << "abrivo-cli: cannot write the output\n";
      return kExitInputError;
    }
    return kExitOk;
  }
  try {
    // A record that does not fit in memory is reported in its place; this
    // catches only what is left, in single mode the whole run.
    return o.jsonl ? runBatch(in, out, err, o) : runSingle(o, in, out, err);
  } catch (const std::bad_alloc&) {
    err << "abrivo-cli: out of memory\n";
    return kExitInputError;
  }
}

}  // namespace abrivo::cli
