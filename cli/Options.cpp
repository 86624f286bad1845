/*
 * Turns the program's arguments into Options, and builds the --help text, both from the one set of
 * CLI11 declarations in Declared. parseOptions lets CLI11 sort the arguments into options. It then
 * refuses leftovers and flags given values, applies each value through applyValue in the order
 * given, and refuses two different length options. Last, it checks the combination of options.
 * Every failure becomes a one-line message in ParsedOptions.error. The length, count and ratio
 * parsers are public as well.
 */
#include "cli/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "frontend/Record.h"

namespace abrivo::cli {
namespace {

// The largest --jobs value applyValue accepts; the range starts at 0, which Options documents as
// one thread per core.
constexpr std::uint64_t kMaxJobs = 1024;

// Folds only the ASCII letters A to Z, so "UTF-8" equals "utf-8", while every other byte,
// multibyte text included, must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An encoding of the output; the input may also be "auto". big5 is
// Big5-HKSCS.
std::optional<Charset> parseEncoding(std::string_view text) {
  if (equalsIgnoringCase(text, "utf-8")) return Charset::Utf8;
  if (equalsIgnoringCase(text, "gbk")) return Charset::Gbk;
  if (equalsIgnoringCase(text, "gb18030")) return Charset::Gb18030;
  if (equalsIgnoringCase(text, "big5")) return Charset::Big5Hkscs;
  return std::nullopt;
}

std::optional<Format> parseFormat(std::string_view text) {
  if (text == "text") return Format::Text;
  if (text == "json") return Format::Json;
  return std::nullopt;
}

std::optional<int> parseSample(std::string_view text) {
  // Exactly one character from '1' to '3', so "01" and "3 " are refused.
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '3') return text[0] - '0';
  return std::nullopt;
}

// A whole number of at most max, nothing else.
std::optional<std::uint64_t> parseWholeNumber(std::string_view text, std::uint64_t max) {
  std::uint64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  // Refuses empty text, a sign (from_chars reads none into an unsigned), spaces or trailing
  // characters (ptr short of end), a value beyond uint64 (result_out_of_range), and anything above
  // max.
  if (text.empty() || ec != std::errc() || ptr != end || n > max) return std::nullopt;
  return n;
}

// A byte count of at least 1, with an optional K, M or G for 2^10, 2^20 or
// 2^30.
std::optional<std::size_t> parseByteCount(std::string_view text) {
  int shift = 0;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K':
        shift = 10;
        break;
      case 'M':
        shift = 20;
        break;
      case 'G':
        shift = 30;
        break;
    }
  }
  // Only uppercase suffixes count, so "3k" fails as a number; a lone "K" leaves empty text, which
  // is refused.
  if (shift) text.remove_suffix(1);
  // The limit is shifted down first, so the shift below cannot overflow: with a 64-bit size_t,
  // "3K" checks 3 against 2^54-1 and gives 3 << 10 = 3072.
  const auto n = parseWholeNumber(text, std::numeric_limits<std::size_t>::max() >> shift);
  // Zero is refused with or without a suffix, so "0M" fails.
  if (!n || *n == 0) return std::nullopt;
  return static_cast<std::size_t>(*n << shift);
}

// The length options, of which one at most may be given.
bool isLengthOption(std::string_view name) {
  return name == "length" || name == "chars" || name == "sentences" || name == "ratio";
}

constexpr const char* kUsage = R"(Usage: abrivo-cli [OPTIONS] [FILE]
       abrivo-cli --jsonl [LENGTH OPTION] [-j N] < records.jsonl
)";

constexpr const char* kDescription =
    R"(Writes an extractive summary of a Chinese or English news article. FILE is the
article; without FILE, or with FILE "-", the article is read from standard input.)";

// Help text only: it describes the JSON result and the exit statuses, and changing it changes
// nothing the program does.
constexpr const char* kFooter =
    R"(The summary keeps at least one sentence, and keeps the article's order.

JSON result (-f json, and each --jsonl result after its "id"):
  {"language": "zh" | "en" | null, "summary": "...",
   "reason": "...",   only when there is no summary, and then why: "neither
                      Chinese nor English text found" or "no sentence long
                      enough to summarise"
   "keywords": [up to three terms], "keyword_line": "关键词： ...",
   "status": "原文1133字，摘要177字",
   "sizes": {"article": 1133, "summary": 177},
   "terms": [{"term": "...", "weight": 16}, ...],
   "sentences": [{"text": "...", "rank": 1, "position": 23,
                  "selected": true}, ...]}
Sizes count Chinese characters, or bytes of English. Terms are in table
order; sentences in rank order, with "position" 0 for the article's first
sentence and "selected" when the summary holds them.

Output line breaks are "\n". Each record runs on a fresh engine. A record that
does not fit in memory gives an error line too; a single article exits 1.

A text is Chinese when it holds "的" or more ideographs than ASCII letters,
else English when it holds an "e" or "E", else neither.

Exit status: 0 on success; 3 when a single article gives no summary, with
"nothing to summarise: " and the reason on standard error (the output is
written as usual; --jsonl records say it in "reason"); 1 when the input
cannot be read or is not valid in its encoding, the output encoding lacks a
character of the output, memory runs out or the output cannot be written; 2
on a usage error; 130 or 143 after SIGINT or SIGTERM, with only whole result
lines written; 4 after SIGINT or SIGTERM when a write stayed blocked for half
a second: the last line is cut.)";

// The help: the usage, the description, the groups of options as CLI11
// lays them out, and the footer.
class HelpFormatter final : public CLI::Formatter {
 public:
  // The help starts with kUsage in place of a usage line made by CLI11.
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    std::string groups = make_groups(app, mode);
    // Erases one newline at a time until no three remain in a row, so any longer run between
    // groups ends as a single blank line.
    for (std::size_t at; (at = groups.find("\n\n\n")) != std::string::npos;) groups.erase(at, 1);
    return std::string(kUsage) + "\n" + make_description(app) + groups + make_footer(app);
  }

  // "-t, --title", and a long name alone in the column of long names.
  std::string make_option_name(const CLI::Option* option, bool positional) const override {
    if (positional) return CLI::Formatter::make_option_name(option, positional);
    const std::vector<std::string>& shorts = option->get_snames();
    // Four spaces line a long-only name up with those after a one-letter "-t, ", so "--jsonl"
    // prints as "    --jsonl". Every non-positional option declared here has a long name.
    return (shorts.empty() ? "    " : "-" + shorts.front() + ", ") + "--" +
           option->get_lnames().front();
  }
};

// The command line as CLI11 declarations: the parser and the help text both
// come from them. Values are kept as given and checked by applyValue, in the
// order they were given.
struct Declared {
  CLI::App app{kDescription, "abrivo-cli"};
  // Kept so that parseOptions can tell the flags and FILE apart from the valued options in
  // parse_order.
  CLI::Option* help;
  CLI::Option* version;
  CLI::Option* jsonl;
  CLI::Option* file;

  Declared() {
    app.set_help_flag();  // parsed like any flag, so that errors come first
    app.allow_extras();   // reported by parseOptions in its own words
    app.formatter(std::make_shared<HelpFormatter>());
    app.get_formatter()->column_width(26);
    app.footer(kFooter);
    // Declares a valued option with no CLI11 type check, so every value reaches applyValue as
    // text; group sets its heading in the help.
    const auto value = [&](const char* names, const char* type, const char* description,
                           const char* group = "Options") {
      return app.add_option(names)
          ->description(description)
          ->type_name(type)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
          ->group(group);
    };
    // The one positional argument; a second one is left over and refused by parseOptions as "more
    // than one FILE given".
    file =
        app.add_option("FILE")->description("the article (default: standard input)")->type_name("");
    value("-t,--title", "TEXT", "the headline (default: none)");
    value("--title-file", "FILE", "read the headline from FILE (a final line break is dropped)");
    value("-e,--encoding", "ENC",
          "encoding of the input (FILE, --title, --title-file):\n"
          "auto (default): a byte order mark (UTF-8, UTF-16LE,\n"
          "  UTF-16BE), else UTF-8, else GB18030 (GBK included)\n"
          "utf-8, gbk, gb18030, or big5 (Big5-HKSCS)");
    value("--output-encoding", "ENC",
          "encoding of the output: utf-8 (default), gbk,\n"
          "gb18030 or big5; a character it lacks is an error\n"
          "(JSON writes it as a \\u escape instead)");
    value("-f,--format", "FMT",
          "text: the summary alone, followed by a newline (default)\n"
          "json: the result as one JSON object on one line");
    // A flag, not a valued option; a value given to it is caught after parsing by the check of its
    // results.
    jsonl = app.add_flag("--jsonl")
                ->description(("batch mode: read JSON Lines records from standard input,\n"
                               "each {\"content\": ..., \"id\": ..., \"title\": ...} with\n"
                               "\"content\" required and at most one of \"length\",\n"
                               "\"chars\", \"sentences\" and \"ratio\"; write one result per\n"
                               "record, in input order, with \"id\" first. A bad record\n"
                               "gives {\"id\": ..., \"line\": N, \"error\": ...}, N its line\n"
                               "number, and the batch goes on; blank lines are\n"
                               "skipped. Always UTF-8. A length option sets the\n"
                               "length of records without one."))
                ->group("Options");
    value("-j,--jobs", "N",
          "with --jsonl: summarise N records at once on N threads,\n"
          "0 for one per core (default 1); the output is the same");
    value("--max-bytes", "N",
          "refuse an article, headline or record larger than N\n"
          "bytes (K, M or G multiply by 1024, 1024^2 or 1024^3;\n"
          "default 64M): exit 1, or in --jsonl an error line for\n"
          "the record and the batch goes on");
    value("--sample", "N",
          "summarise built-in headline and article N (1, 2 or 3)\n"
          "instead of FILE and the title");
    help = app.add_flag("-h,--help")->description("show this help and exit")->group("Options");
    version = app.add_flag("--version")->description("show the version and exit")->group("Options");

    // The shared heading of the four length options. At most one of them is allowed, and
    // parseOptions enforces that, not CLI11.
    const char* length = "Length (one of these; default -l 0)";
    value("-l,--length", "N",
          "index of the length list: 0 to 3 for 200, 300, 400 or\n"
          "500 characters, -1 for none selected",
          length);
    value("--chars", "N",
          "at most N Chinese characters, or 2N bytes of English;\n"
          "--chars 200, 300, 400, 500 equal -l 0, 1, 2, 3",
          length);
    value("--sentences", "N", "the N best sentences (all when the text has fewer)", length);
    value("--ratio", "P", "at most P % of the article's size (0 < P <= 100)", length);
    value("--method", "M",
          "classic (the default) or news: sentences that are\n"
          "exact spans of the article, ranked by place, terms\n"
          "and headline, without repeats; a record's \"method\"\n"
          "chooses for that record",
          "Method");
  }
};

// Applies one option and its value; returns a usage error or "".
std::string applyValue(Options& o, std::string_view name, std::string_view value) {
  // Quotes the value as given: "invalid length '7'".
  const auto bad = [&](std::string_view what) {
    return "invalid " + std::string(what) + " '" + std::string(value) + "'";
  };
  if (name == "title") {
    // --title and --title-file share this check, so either one given twice, or both together, is
    // refused.
    if (o.title || o.titleFile) return "give the title only once";
    o.title = std::string(value);
  } else if (name == "title-file") {
    if (o.title || o.titleFile) return "give the title only once";
    o.titleFile = std::string(value);
  } else if (name == "length") {
    const auto n = parseLength(value);
    if (!n) return bad("length") + " (expected -1, 0, 1, 2 or 3)";
    o.length = Length::list(*n);
  } else if (name == "chars" || name == "sentences") {
    const auto n = parseCount(value);
    if (!n) return bad(name) + " (expected a whole number from 1)";
    o.length = name == "chars" ? Length::chars(*n) : Length::sentences(*n);
  } else if (name == "ratio") {
    const auto p = parseRatio(value);
    if (!p) return bad("ratio") + " (expected a number above 0 and at most 100)";
    o.length = Length::ratio(*p);
  } else if (name == "encoding") {
    // auto clears an earlier choice, so "-e gbk -e auto" ends with detection.
    if (equalsIgnoringCase(value, "auto")) {
      o.encoding.reset();
    } else {
      const auto e = parseEncoding(value);
      if (!e) return bad("encoding") + " (expected auto, utf-8, gbk, gb18030 or big5)";
      o.encoding = *e;
    }
  } else if (name == "output-encoding") {
    // Unlike the input encoding, the output encoding has no auto.
    const auto e = parseEncoding(value);
    if (!e) return bad("output encoding") + " (expected utf-8, gbk, gb18030 or big5)";
    o.outputEncoding = *e;
  } else if (name == "format") {
    const auto f = parseFormat(value);
    if (!f) return bad("format") + " (expected text or json)";
    o.format = *f;
  } else if (name == "jobs") {
    // Accepts 0 to kMaxJobs; a negative count fails, as no sign is read into the unsigned.
    const auto n = parseWholeNumber(value, kMaxJobs);
    if (!n) return bad("number of jobs") + " (expected 0 to " + std::to_string(kMaxJobs) + ")";
    o.jobs = static_cast<int>(*n);
  } else if (name == "max-bytes") {
    const auto n = parseByteCount(value);
    if (!n) return bad("byte count") + " (expected a whole number above 0, with K, M or G)";
    o.maxBytes = *n;
  } else if (name == "method") {
    const auto m = frontend::methodNamed(value);
    if (!m) return bad("method") + " (expected classic or news)";
    o.method = *m;
  } else if (name == "sample") {
    const auto s = parseSample(value);
    if (!s) return bad("sample") + " (expected 1, 2 or 3)";
    o.sample = *s;
  }
  return {};
}

// The combinations that make no sense together.
std::string checkCombination(const Options& o, bool explicitFormat) {
  const bool hasFile = o.file.has_value();
  const bool hasTitle = o.title || o.titleFile;
  if (o.jsonl) {
    if (hasFile || hasTitle || o.sample)
      return "--jsonl reads its records from standard input only";
    // An unset input encoding counts as UTF-8, so -e auto and -e utf-8 both pass with --jsonl.
    if (o.encoding.value_or(Charset::Utf8) != Charset::Utf8 || o.outputEncoding != Charset::Utf8)
      return "--jsonl input and output are always UTF-8";
    // Only an explicit format other than json is refused; without -f, the default Text becomes
    // Json after these checks.
    if (explicitFormat && o.format != Format::Json) return "--jsonl always writes JSON";
  }
  // 1 is the default, so only -j 1 passes without --jsonl; -j 0 does not.
  if (o.jobs != 1 && !o.jsonl) return "--jobs works with --jsonl only";
  if (o.sample && (hasFile || hasTitle)) return "--sample replaces FILE and the title";
  // A missing FILE means standard input too, so --title-file - without FILE is refused just as
  // with FILE -.
  if (o.titleFile == "-" && o.file.value_or("-") == "-") {
    return "standard input cannot hold both the title and the article";
  }
  return {};
}

}  // namespace

namespace {

// A whole number as an int, nothing else.
std::optional<int> parseInt(std::string_view text) {
  // Takes a leading '-' but not '+' or spaces; a value outside int fails with result_out_of_range.
  int n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return n;
}

}  // namespace

std::optional<int> parseLength(std::string_view text) {
  const auto n = parseInt(text);
  // The accepted indexes are whatever Length::list(n).inRange() allows.
  if (!n || !Length::list(*n).inRange()) return std::nullopt;
  return n;
}

std::optional<int> parseCount(std::string_view text) {
  const auto n = parseInt(text);
  if (!n || !Length::chars(*n).inRange()) return std::nullopt;
  return n;
}

std::optional<double> parseRatio(std::string_view text) {
  // from_chars also reads "inf" and "nan"; a share starts with a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  double p = 0;
  const char* end = text.data() + text.size();
  // The fixed format reads no exponent, so "1e2" stops at the 'e' and ptr != end refuses it.
  const auto [ptr, ec] = std::from_chars(text.data(), end, p, std::chars_format::fixed);
  if (ec != std::errc() || ptr != end || !Length::ratio(p).inRange()) return std::nullopt;
  return p;
}

ParsedOptions parseOptions(std::span<const std::string_view> args) {
  ParsedOptions result;
  Options& o = result.options;
  // Every failure returns result with error set; any options applied before the failure stay in
  // it.
  const auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };

  Declared declared;
  // "--name=" gives the option an empty value, which CLI11 would take for a
  // missing one; CLI11 reads arguments from the back.
  std::vector<std::string> reversed;
  for (auto arg = args.rbegin(); arg != args.rend(); ++arg) {
    // Only a long option ending in "=" is split. ["--title=", "a.txt"] becomes ["a.txt", "",
    // "--title"], which CLI11 reads as --title with the value "" followed by FILE. "--=" and
    // "--title=x" pass unchanged.
    if (arg->starts_with("--") && arg->size() > 3 && arg->ends_with("=")) {
      reversed.emplace_back();
      reversed.emplace_back(arg->substr(0, arg->size() - 1));
    } else {
      reversed.emplace_back(*arg);
    }
  }
  try {
    declared.app.parse(reversed);
  } catch (const CLI::ArgumentMismatch&) {
    // An option's value is taken whatever it looks like, so only the last
    // argument can lack one.
    return fail("option '" + std::string(args.back()) + "' needs a value");
  } catch (const CLI::ParseError& e) {
    // Any other parse error keeps CLI11's own message.
    return fail(e.what());
  }

  // The first "--" left over is skipped. Before it, a word that starts with a dash is an unknown
  // option (a lone "-" is not). Anything else, or anything after it, is a second FILE.
  bool afterDashes = false;
  for (const std::string& extra : declared.app.remaining()) {
    if (extra == "--" && !afterDashes) {
      afterDashes = true;
      continue;
    }
    if (!afterDashes && extra.size() > 1 && extra[0] == '-')
      return fail("unknown option '" + extra + "'");
    return fail("more than one FILE given");
  }
  // Each result of a flag must read "true"; any other result is refused as a value given to the
  // flag. The flag is set when it appears at least once.
  for (const auto& [flag, set] :
       {std::pair{declared.help, &o.help}, std::pair{declared.version, &o.version},
        std::pair{declared.jsonl, &o.jsonl}}) {
    for (const std::string& value : flag->results())
      if (value != "true") return fail("option '" + flag->get_name() + "' takes no value");
    *set = flag->count() > 0;
  }

  // The values in the order they were given, so that the first bad one is
  // the one reported.
  bool explicitFormat = false;
  std::string lengthOption;  // the length option given, if any
  // How many values of each option have been taken, so the k-th appearance of an option in
  // parse_order reads its k-th result.
  std::map<const CLI::Option*, std::size_t> seen;
  for (const CLI::Option* option : declared.app.parse_order()) {
    // The flags were handled above and carry no value to apply.
    if (option == declared.help || option == declared.version || option == declared.jsonl) continue;
    const std::string& value = option->results().at(seen[option]++);
    // FILE is stored as given, "-" included, without applyValue.
    if (option == declared.file) {
      o.file = value;
      continue;
    }
    // The long name without dashes ("title" for "-t,--title"), which is what applyValue and
    // isLengthOption compare against.
    const std::string name = option->get_single_name();
    if (name == "format") explicitFormat = true;
    // The same length option may repeat, and the last value wins. Two different ones fail: "-l 1
    // --chars 300" is refused.
    if (isLengthOption(name)) {
      if (!lengthOption.empty() && lengthOption != name) {
        return fail("--" + lengthOption + " and --" + name +
                    " exclude each other: give one length");
      }
      lengthOption = name;
    }
    // Stops at the first bad value in command-line order.
    if (std::string error = applyValue(o, name, value); !error.empty()) return fail(error);
  }

  // --help and --version skip the combination checks, so "--help -j 2" still shows the help.
  if (o.help || o.version) return result;
  if (std::string error = checkCombination(o, explicitFormat); !error.empty()) return fail(error);
  // --jsonl always writes JSON; an explicit other format was refused above.
  if (o.jsonl) o.format = Format::Json;
  return result;
}

// Fresh declarations, built the same way parseOptions builds them, so the help lists what the
// parser accepts.
std::string helpText() {
  Declared declared;
  return declared.app.help();
}

}  // namespace abrivo::cli
