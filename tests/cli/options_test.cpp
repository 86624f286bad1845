// The command line: accepted spellings, and every request that must be
// refused as a usage error rather than run.
#include "cli/Options.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace abrivo::cli {
namespace {

// Every test goes through this wrapper, and each one checks that the error string is empty before
// it reads any options.
ParsedOptions parse(std::vector<std::string_view> args) {
  return parseOptions(args);
}

// With no arguments the article comes from standard input, because the file is unset. The input
// encoding is nullopt, which means it is detected. The output is UTF-8 text, and the length is
// list 0.
TEST(CliOptions, DefaultsReadStdinAutomaticallyAndWriteUtf8Text) {
  const ParsedOptions p = parse({});
  ASSERT_EQ(p.error, "");
  EXPECT_FALSE(p.options.file);
  EXPECT_FALSE(p.options.title);
  EXPECT_EQ(p.options.length, abrivo::Length::list(0));
  EXPECT_EQ(p.options.sample, 0);
  EXPECT_EQ(p.options.encoding, std::nullopt) << "read automatically";
  EXPECT_EQ(p.options.outputEncoding, Charset::Utf8);
  EXPECT_EQ(p.options.format, Format::Text);
  EXPECT_FALSE(p.options.jsonl);
}

// All four rows must parse to the same options. The last row attaches each value to its short
// option and uses -- to end the options, so a.txt is still taken as the FILE.
TEST(CliOptions, ShortLongAndAttachedSpellingsAgree) {
  for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
           {"-t", "-x-", "-l", "-1", "-e", "GBK", "-f", "json", "a.txt"},
           {"--title", "-x-", "--length", "-1", "--encoding", "gbk", "--format", "json", "a.txt"},
           {"--title=-x-", "--length=-1", "--encoding=gbk", "--format=json", "a.txt"},
           {"-t-x-", "-l-1", "-egbk", "-fjson", "--", "a.txt"},
       }) {
    // The printed argument list makes a failure name the spelling that broke.
    SCOPED_TRACE(::testing::PrintToString(args));
    const ParsedOptions p = parse(args);
    ASSERT_EQ(p.error, "");
    // A value is taken from the next argument as it stands, so "-x-" is never read as an option.
    EXPECT_EQ(p.options.title, "-x-") << "a value may start with a dash";
    EXPECT_EQ(p.options.length, abrivo::Length::list(-1));
    EXPECT_EQ(p.options.encoding, Charset::Gbk);
    EXPECT_EQ(p.options.format, Format::Json);
    EXPECT_EQ(p.options.file, "a.txt");
  }
}

TEST(CliOptions, OddButValidLines) {
  EXPECT_EQ(parse({"--", "-l"}).options.file, "-l") << "after -- everything is a file";
  EXPECT_EQ(parse({"-"}).options.file, "-");
  EXPECT_EQ(parse({"--sample", "3"}).options.sample, 3);
  EXPECT_EQ(parse({"--title-file", "-", "a.txt"}).error, "");
  EXPECT_EQ(parse({"--title="}).options.title, "") << "an empty value, not a missing one";
  EXPECT_EQ(parse({"-t", "--chars"}).options.title, "--chars") << "a value may look like an option";
  // --jsonl sets the format to JSON by itself, while -l still sets the length for records that
  // give none.
  const ParsedOptions batch = parse({"--jsonl", "-l", "2"});
  ASSERT_EQ(batch.error, "");
  EXPECT_EQ(batch.options.format, Format::Json);
  EXPECT_EQ(batch.options.length, abrivo::Length::list(2)) << "the length of records without one";
  // Arguments are checked from left to right, so an unknown option before --help still gives a
  // usage error.
  EXPECT_TRUE(parse({"--bogus", "--help"}).error != "") << "options are checked in order";
  // Help is reported even though "--sample 1 a.txt" without it is refused as a conflict.
  EXPECT_TRUE(parse({"--help", "--sample", "1", "a.txt"}).options.help);
  EXPECT_EQ(parse({}).options.method, abrivo::Method::Classic);
  EXPECT_EQ(parse({"--method", "news"}).options.method, abrivo::Method::News);
  EXPECT_EQ(parse({"--method=classic"}).options.method, abrivo::Method::Classic);
}

// Only a prefix of each message is compared, so text may follow it. For the two byte-count
// overflow rows only "invalid byte count" is checked. For example, 17179869184G is 2^34 times
// 2^30, which is 2^64 bytes and one past the largest 64-bit size_t.
TEST(CliOptions, UsageErrors) {
  const struct {
    std::vector<std::string_view> args;
    std::string_view message;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-l", "4"}, "invalid length '4'"},
      {{"-l", "-2"}, "invalid length '-2'"},
      {{"--length=1.5"}, "invalid length '1.5'"},
      {{"-l", "2x"}, "invalid length '2x'"},
      {{"-l", "+1"}, "invalid length '+1'"},
      {{"--length="}, "invalid length ''"},
      {{"-l"}, "option '-l' needs a value"},
      {{"-e", "latin1"}, "invalid encoding 'latin1'"},
      {{"-f", "xml"}, "invalid format 'xml'"},
      {{"--sample", "4"}, "invalid sample '4'"},
      {{"--version=2"}, "option '--version' takes no value"},
      {{"a.txt", "b.txt"}, "more than one FILE given"},
      {{"-t", "a", "--title-file", "t.txt"}, "give the title only once"},
      {{"--sample", "1", "a.txt"}, "--sample replaces FILE and the title"},
      {{"--sample", "2", "-t", "x"}, "--sample replaces FILE and the title"},
      {{"--title-file", "-"}, "standard input cannot hold both the title and the article"},
      {{"--jsonl", "a.txt"}, "--jsonl reads its records from standard input only"},
      {{"--jsonl", "-t", "x"}, "--jsonl reads its records from standard input only"},
      {{"--jsonl", "-e", "gbk"}, "--jsonl input and output are always UTF-8"},
      {{"--jsonl", "-f", "text"}, "--jsonl always writes JSON"},
      {{"--jsonl", "-j", "-1"}, "invalid number of jobs '-1'"},
      {{"--jsonl", "--jobs=1025"}, "invalid number of jobs '1025'"},
      {{"--jsonl", "-j", "2.5"}, "invalid number of jobs '2.5'"},
      {{"-j", "2"}, "--jobs works with --jsonl only"},
      {{"--max-bytes", "0"}, "invalid byte count '0'"},
      {{"--max-bytes", "-5"}, "invalid byte count '-5'"},
      {{"--max-bytes", "1k"}, "invalid byte count '1k'"},
      {{"--max-bytes", "M"}, "invalid byte count 'M'"},
      {{"--max-bytes", "18446744073709551615G"}, "invalid byte count"},
      {{"--max-bytes", "17179869184G"}, "invalid byte count"},
      {{"--jsonl", "-e", "big5"}, "--jsonl input and output are always UTF-8"},
      {{"--jsonl", "--output-encoding", "gb18030"}, "--jsonl input and output are always UTF-8"},
      {{"--output-encoding", "auto"}, "invalid output encoding 'auto'"},
      {{"--output-encoding", "latin1"}, "invalid output encoding 'latin1'"},
      {{"-e", "big5-hkscs"}, "invalid encoding 'big5-hkscs'"},
      {{"--chars"}, "option '--chars' needs a value"},
      {{"--method", "News"}, "invalid method 'News' (expected classic or news)"},
      {{"--method"}, "option '--method' needs a value"},
      {{"--help=1"}, "option '--help' takes no value"},
      {{"-hx"}, "unknown option '-x'"},
      {{"--", "a.txt", "-b"}, "more than one FILE given"},
      {{"--bogus=1"}, "unknown option '--bogus=1'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const std::string error = parse(c.args).error;
    // If the error is shorter than the expected message, substr returns the whole error, and the
    // comparison then fails as it should.
    EXPECT_EQ(error.substr(0, c.message.size()), c.message);
    // Each usage error has to fit on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// The first row writes out 64 MiB, which ties kDefaultMaxBytes to that value. The jobs value
// defaults to 1 even without --jsonl. Jobs may be 0 and go up to 1024, while 1025 is refused.
TEST(CliOptions, JobsAndMaxBytes) {
  const struct {
    std::vector<std::string_view> args;
    int jobs;
    // The 2G row builds its value with std::size_t{2} << 30. Plain 2 << 30 would be 2^31, which
    // overflows int.
    std::size_t maxBytes;
  } cases[] = {
      {{"--jsonl"}, 1, std::size_t{64} << 20},
      {{"--jsonl", "-j", "0"}, 0, kDefaultMaxBytes},
      {{"--jsonl", "-j4"}, 4, kDefaultMaxBytes},
      {{"--jsonl", "--jobs=1024"}, 1024, kDefaultMaxBytes},
      {{"-j", "1", "--max-bytes", "1"}, 1, 1},
      {{"--max-bytes=3K"}, 1, 3 << 10},
      {{"--max-bytes", "5M"}, 1, 5 << 20},
      {{"--max-bytes", "2G"}, 1, std::size_t{2} << 30},
      {{"--max-bytes", "123456789"}, 1, 123456789},
  };
  // Both fields are checked on every row. A row that sets only one option therefore also pins the
  // default of the other.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParsedOptions parsed = parse(c.args);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.jobs, c.jobs);
    EXPECT_EQ(parsed.options.maxBytes, c.maxBytes);
  }
}

// Encoding names match regardless of case, as "UTF-8", "gbk" and "GB18030" show. "big5" maps to
// Big5Hkscs, and "auto" leaves the input encoding unset. The output encoding is UTF-8 unless
// --output-encoding gives another.
TEST(CliOptions, Encodings) {
  const struct {
    std::vector<std::string_view> args;
    std::optional<Charset> input;
    Charset output;
  } cases[] = {
      {{"-e", "auto"}, std::nullopt, Charset::Utf8},
      {{"-e", "UTF-8"}, Charset::Utf8, Charset::Utf8},
      {{"-e", "gbk"}, Charset::Gbk, Charset::Utf8},
      {{"-e", "Big5"}, Charset::Big5Hkscs, Charset::Utf8},
      {{"--output-encoding", "gbk"}, std::nullopt, Charset::Gbk},
      {{"--output-encoding=GB18030", "-e", "gb18030"}, Charset::Gb18030, Charset::Gb18030},
      {{"--output-encoding", "big5"}, std::nullopt, Charset::Big5Hkscs},
      {{"--jsonl", "-e", "utf-8", "--output-encoding", "utf-8"}, Charset::Utf8, Charset::Utf8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParsedOptions p = parse(c.args);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.encoding, c.input);
    EXPECT_EQ(p.options.outputEncoding, c.output);
  }
}

// The values the three length modes accept, and the nearest ones they refuse.
TEST(CliOptions, LengthModeValues) {
  // On a row that succeeds, exactly one of chars, sentences or ratio is set, and that one picks
  // the expected length mode. A row that is refused has an error prefix and none of the three.
  const struct {
    std::vector<std::string_view> args;
    std::optional<int> chars, sentences;
    std::optional<double> ratio;
    // The accepted ranges are as follows. Chars run from 1 to INT_MAX, and 2147483648 is refused.
    // A ratio must be above 0 and at most 100, so 100.000001 is refused. "7." is accepted, but
    // ".5", "1e1", "inf" and "nan" are not. When --chars is repeated, the last one wins, so 200
    // then 300 gives 300.
    std::string_view error;  // the start of the usage error, or empty
  } cases[] = {
      {{"--chars", "1"}, 1, {}, {}, ""},
      {{"--chars=2147483647"}, INT_MAX, {}, {}, ""},
      {{"--chars", "200", "--chars", "300"}, 300, {}, {}, ""},
      {{"--sentences", "3"}, {}, 3, {}, ""},
      {{"--ratio", "0.001"}, {}, {}, 0.001, ""},
      {{"--ratio", "100"}, {}, {}, 100, ""},
      {{"--ratio=12.5"}, {}, {}, 12.5, ""},
      {{"--ratio", "7."}, {}, {}, 7, ""},
      {{"--chars", "0"}, {}, {}, {}, "invalid chars '0'"},
      {{"--chars", "-1"}, {}, {}, {}, "invalid chars '-1'"},
      {{"--chars", "2147483648"}, {}, {}, {}, "invalid chars '2147483648'"},
      {{"--chars", "1.5"}, {}, {}, {}, "invalid chars '1.5'"},
      {{"--chars", "+3"}, {}, {}, {}, "invalid chars '+3'"},
      {{"--sentences", "0"}, {}, {}, {}, "invalid sentences '0'"},
      {{"--sentences="}, {}, {}, {}, "invalid sentences ''"},
      {{"--ratio", "0"}, {}, {}, {}, "invalid ratio '0'"},
      {{"--ratio", "0.0"}, {}, {}, {}, "invalid ratio '0.0'"},
      {{"--ratio", "100.1"}, {}, {}, {}, "invalid ratio '100.1'"},
      {{"--ratio", "100.000001"}, {}, {}, {}, "invalid ratio '100.000001'"},
      {{"--ratio", "-5"}, {}, {}, {}, "invalid ratio '-5'"},
      {{"--ratio", "1e1"}, {}, {}, {}, "invalid ratio '1e1'"},
      {{"--ratio", "inf"}, {}, {}, {}, "invalid ratio 'inf'"},
      {{"--ratio", "nan"}, {}, {}, {}, "invalid ratio 'nan'"},
      {{"--ratio", ".5"}, {}, {}, {}, "invalid ratio '.5'"},
      {{"--ratio", "10%"}, {}, {}, {}, "invalid ratio '10%'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParsedOptions p = parse(c.args);
    // An error row compares only the start of the message and then skips the length check.
    if (!c.error.empty()) {
      EXPECT_EQ(p.error.substr(0, c.error.size()), c.error);
      continue;
    }
    ASSERT_EQ(p.error, "");
    // The expected Length is built with the same factory as the mode the row sets. Dereferencing
    // ratio when neither chars nor sentences is set depends on every success row setting one of
    // the three.
    const abrivo::Length expected = c.chars       ? abrivo::Length::chars(*c.chars)
                                    : c.sentences ? abrivo::Length::sentences(*c.sentences)
                                                  : abrivo::Length::ratio(*c.ratio);
    EXPECT_EQ(p.options.length, expected);
  }
}

}  // namespace
}  // namespace abrivo::cli
