// The public API, abrivo::summarise: bad UTF-8, cancellation and progress,
// the length modes and how they relate to the length list, the consistency
// of the typed results, and calls from several threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <abrivo/abrivo.h>

#include "Samples.h"
#include "abrivo/internal/api/Boundary.h"

namespace abrivo {
namespace {

// One conformance record: its id and the list-mode request built from it.
struct Case {
  std::string id;
  Request request;
};

// The conformance cases as requests, loaded once.
const std::vector<Case>& conformanceCases() {
  // Each non-empty line must be one JSON object with all four keys, or at() throws; a file that
  // does not open yields no cases.
  static const std::vector<Case> cases = [] {
    std::vector<Case> all;
    std::ifstream in(ABRIVO_CONFORMANCE_FILE);
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      const nlohmann::json record = nlohmann::json::parse(line);
      Case c;
      c.id = record.at("id").get<std::string>();
      c.request.title = record.at("title").get<std::string>();
      c.request.article = record.at("content").get<std::string>();
      c.request.length = record.at("length").get<int>();
      all.push_back(std::move(c));
    }
    return all;
  }();
  return cases;
}

// Only title and article are set, copied out of the sample's views, so every other field keeps its
// default.
Request sampleRequest(int n) {
  const samples::SamplePair pair = samples::sample(n);
  Request request;
  request.title = std::string(pair.title);
  request.article = std::string(pair.article);
  return request;
}

// Everything a caller can read from a Summary, as one comparable value.
struct Flat {
  std::optional<Language> language;
  std::string summary, keywordLine, status;
  std::vector<std::string> keywords;
  std::int64_t articleSize, summarySize;
  std::vector<std::pair<std::string, std::int64_t>> terms;
  // Per sentence: text, rank, position, selected, in that order.
  std::vector<std::tuple<std::string, int, int, bool>> sentences;
  // Member-by-member equality lets a test compare two whole runs in one EXPECT_EQ.
  bool operator==(const Flat&) const = default;
};

// Terms and sentences become pairs and tuples so they compare without an equality on Term or
// Sentence; the two braces start them empty.
Flat flat(const Summary& s) {
  Flat f{s.language, s.summary, s.keywordLine, s.status, s.keywords, s.articleSize, s.summarySize,
         {},         {}};
  for (const Term& t : s.terms) f.terms.emplace_back(t.term, t.weight);
  for (const Sentence& x : s.sentences)
    f.sentences.emplace_back(x.text, x.rank, x.position, x.selected);
  return f;
}

int selectedCount(const Summary& s) {
  return static_cast<int>(std::count_if(s.sentences.begin(), s.sentences.end(),
                                        [](const Sentence& x) { return x.selected; }));
}

// --- Bad UTF-8 -------------------------------------------------------------

TEST(ApiInvalidText, NamesTheFieldAndTheOffsetOfTheFirstBadByte) {
  struct Bad {
    const char* name;
    std::string text;
    std::size_t offset;
  };
  // Offsets count UTF-8 bytes: "中文\xFE的" gives 6 because each of the two characters takes three
  // bytes, and "😀\xC3" gives 4. Overlong and out-of-range sequences are reported at their first
  // byte.
  const std::vector<Bad> table = {
      {"lone lead byte", "ab\xC3(", 2},         {"byte FF", "\xFF", 0},
      {"stray continuation byte", "a\x80z", 1}, {"truncated at the end", "abc\xE4\xB8", 3},
      {"overlong slash", "x\xC0\xAF", 1},       {"overlong three bytes", "\xE0\x80\xAF", 0},
      {"surrogate", "ok \xED\xA0\x80", 3},      {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"after Chinese text", "中文\xFE的", 6},  {"after four-byte character", "😀\xC3", 4},
  };
  for (const Bad& bad : table) {
    for (const char* field : {"title", "article"}) {
      Request request;
      request.title = "标题";
      request.article = "正文的内容。";
      (std::string(field) == "title" ? request.title : request.article) = bad.text;
      try {
        summarise(request);
        // ADD_FAILURE, unlike FAIL, does not return, so the remaining rows and fields still run.
        ADD_FAILURE() << bad.name << " in the " << field << " was accepted";
      } catch (const InvalidText& e) {
        EXPECT_EQ(e.field(), field) << bad.name;
        EXPECT_EQ(e.offset(), bad.offset) << bad.name << " in the " << field;
        const std::string what = e.what();
        EXPECT_NE(what.find(field), std::string::npos) << what;
        // The message must carry both the field name and the offset in decimal.
        EXPECT_NE(what.find(std::to_string(bad.offset)), std::string::npos) << what;
      }
    }
  }
}

// Both fields are bad; the title wins, at offset 1 after the one-byte 't'.
TEST(ApiInvalidText, BadTitleIsReportedBeforeBadArticle) {
  Request request;
  request.title = "t\xFF";
  request.article = "\xFF";
  try {
    summarise(request);
    FAIL() << "accepted";
  } catch (const InvalidText& e) {
    EXPECT_EQ(e.field(), "title");
    EXPECT_EQ(e.offset(), 1u);
  }
}

TEST(ApiInvalidText, IsAnInvalidArgument) {
  Request request;
  request.article = "\xFF";
  // InvalidText must be catchable as std::invalid_argument.
  EXPECT_THROW(summarise(request), std::invalid_argument);
}

// --- Progress and cancellation --------------------------------------------

// Sample 2 ten times over: a run long enough to pass many event points.
Request longChineseRequest() {
  Request request = sampleRequest(2);
  const std::string paragraph = request.article;
  // Nine more copies after the first, joined by line breaks: ten paragraphs in all.
  for (int i = 1; i < 10; ++i) request.article += "\n" + paragraph;
  return request;
}

TEST(ApiProgress, ChineseRunReportsRisingPercentagesUpTo100) {
  Request request = sampleRequest(1);
  std::vector<std::string> texts;
  request.progress = [&](std::string_view text) { texts.emplace_back(text); };
  const Summary summary = summarise(request);
  ASSERT_GE(texts.size(), 2u);
  int previous = -1;
  for (const std::string& text : texts) {
    ASSERT_TRUE(text.size() >= 2 && text.back() == '%') << text;
    // stoi reads the leading digits and stops at the '%'.
    const int percent = std::stoi(text);
    EXPECT_GT(percent, previous) << "each text is new and later than the one before";
    previous = percent;
  }
  EXPECT_EQ(texts.back(), "100%");
  // rfind with position 0 tests that the status starts with the prefix.
  EXPECT_EQ(summary.status.rfind("原文", 0), 0u) << "the status line replaces the progress";
}

TEST(ApiProgress, EnglishRunShowsItsOneProgressText) {
  // The English term stage ends with "100%"; the event points of the stages
  // after it show it.
  Request request = sampleRequest(3);
  std::vector<std::string> texts;
  request.progress = [&](std::string_view text) { texts.emplace_back(text); };
  summarise(request);
  // Exactly one progress call in the whole English run.
  EXPECT_EQ(texts, std::vector<std::string>{"100%"});
}

TEST(ApiProgress, CallbacksThatDoNotCancelLeaveTheResultsAlone) {
  for (int n = 1; n <= samples::kCount; ++n) {
    Request request = sampleRequest(n);
    const Flat plain = flat(summarise(request));
    int checks = 0;
    request.progress = [](std::string_view) {};
    // The check always answers no but counts its calls, so checks above zero proves the run
    // consulted it.
    request.cancelled = [&] { return ++checks < 0; };
    EXPECT_EQ(flat(summarise(request)), plain) << "sample " << n;
    EXPECT_GT(checks, 0) << "sample " << n;
  }
}

// Once the first progress text arrives every check says stop; one progress call and one check
// after it show the run ends at that check.
TEST(ApiCancel, CancelAfterTheFirstProgressEndsTheRunAtTheNextCheck) {
  Request request = longChineseRequest();
  bool stop = false;
  int progressCalls = 0, checksAfterStop = 0;
  request.progress = [&](std::string_view) {
    ++progressCalls;
    stop = true;
  };
  request.cancelled = [&] {
    if (stop) ++checksAfterStop;
    return stop;
  };
  EXPECT_THROW(summarise(request), Cancelled);
  EXPECT_EQ(progressCalls, 1) << "no progress after the cancellation";
  EXPECT_EQ(checksAfterStop, 1) << "the first check that says so ends the run";
}

TEST(ApiCancel, EveryCheckPointCanEndTheRun) {
  // A run that is cancelled at its k-th check stops there, whichever k, in
  // both languages, up to a cancellation after the last event point.
  for (int n : {1, 3}) {
    Request request = sampleRequest(n);
    // A first run that never cancels counts the checks; then each k from 1 to that total is
    // cancelled on its k-th call, and calls equal to k shows no check follows.
    int total = 0;
    request.cancelled = [&] { return ++total < 0; };
    summarise(request);
    ASSERT_GE(total, 2) << "sample " << n;
    for (int k = 1; k <= total; ++k) {
      int calls = 0;
      request.cancelled = [&] { return ++calls == k; };
      EXPECT_THROW(summarise(request), Cancelled) << "sample " << n << ", check " << k;
      EXPECT_EQ(calls, k) << "sample " << n << ", check " << k;
    }
  }
}

TEST(ApiCancel, CancelledFromTheStartGivesNoProgress) {
  Request request = longChineseRequest();
  int progressCalls = 0;
  request.progress = [&](std::string_view) { ++progressCalls; };
  // Cancelled before the first event point, so no progress text is ever shown.
  request.cancelled = [] { return true; };
  EXPECT_THROW(summarise(request), Cancelled);
  EXPECT_EQ(progressCalls, 0);
}

TEST(ApiCancel, ARequestCanRunAgainAfterACancelledRun) {
  Request request = sampleRequest(1);
  const Flat plain = flat(summarise(request));
  bool stop = true;
  request.cancelled = [&] { return stop; };
  // A cancelled run must leave nothing behind that changes the next run of the same request.
  EXPECT_THROW(summarise(request), Cancelled);
  stop = false;
  EXPECT_EQ(flat(summarise(request)), plain);
}

// --- Length modes ----------------------------------------------------------

TEST(ApiLength, ValuesOutOfRangeAndTwoModesAreRejected) {
  struct Bad {
    const char* name;
    // Captureless lambdas convert to this plain function pointer.
    void (*set)(Request&);
  };
  // Other tests set length to 0 before choosing chars, sentences or ratio; here a non-zero length
  // beside one of them is rejected like two modes at once.
  const Bad table[] = {
      {"length and chars", [](Request& r) { r.length = 1, r.chars = 250; }},
      {"length -1 and sentences", [](Request& r) { r.length = -1, r.sentences = 2; }},
      {"chars and sentences", [](Request& r) { r.chars = 200, r.sentences = 2; }},
      {"sentences and ratio", [](Request& r) { r.sentences = 2, r.ratio = 10; }},
      {"chars 0", [](Request& r) { r.chars = 0; }},
      {"chars -5", [](Request& r) { r.chars = -5; }},
      {"sentences 0", [](Request& r) { r.sentences = 0; }},
      {"ratio 0", [](Request& r) { r.ratio = 0; }},
      {"ratio -1", [](Request& r) { r.ratio = -1; }},
      {"ratio 100.5", [](Request& r) { r.ratio = 100.5; }},
      {"ratio NaN", [](Request& r) { r.ratio = std::nan(""); }},
      {"length 4", [](Request& r) { r.length = 4; }},
      {"length -2", [](Request& r) { r.length = -2; }},
  };
  for (const Bad& bad : table) {
    Request request = sampleRequest(1);
    bad.set(request);
    EXPECT_THROW(summarise(request), std::invalid_argument) << bad.name;
  }
}

TEST(ApiLength, ValuesAtTheEdgesAreAccepted) {
  // The edges of each range: length -1 and 3, chars 1, sentences 1, ratio 100 and 0.01.
  const std::vector<void (*)(Request&)> table = {
      [](Request& r) { r.length = -1; }, [](Request& r) { r.length = 3; },
      [](Request& r) { r.chars = 1; },   [](Request& r) { r.sentences = 1; },
      [](Request& r) { r.ratio = 100; }, [](Request& r) { r.ratio = 0.01; },
  };
  for (std::size_t i = 0; i < table.size(); ++i) {
    Request request = sampleRequest(3);
    table[i](request);
    EXPECT_NO_THROW(summarise(request)) << "row " << i;
  }
}

TEST(ApiLength, InRangeStatesEachModesRange) {
  using Mode = Length::Mode;
  const struct {
    Length length;
    bool inRange;
  } table[] = {
      {{Mode::List, -1}, true},       {{Mode::List, 3}, true},
      {{Mode::List, 4}, false},       {{Mode::List, -2}, false},
      {{Mode::List, 1.5}, false},     {{Mode::Chars, 1}, true},
      {{Mode::Chars, 0}, false},      {{Mode::Chars, INT_MAX}, true},
      {{Mode::Chars, 1e10}, false},   {{Mode::Sentences, 2.5}, false},
      {{Mode::Ratio, 100}, true},     {{Mode::Ratio, 0}, false},
      {{Mode::Ratio, 100.01}, false}, {{Mode::Ratio, std::nan("")}, false},
  };
  for (const auto& row : table)
    EXPECT_EQ(row.length.inRange(), row.inRange)
        << static_cast<int>(row.length.mode) << " " << row.length.value;
}

TEST(ApiLength, SetLengthReplacesTheModeBefore) {
  Request request = sampleRequest(1);
  request.length = 2;
  // Each setLength clears the mode set before it: the length goes to 0, then sentences to nullopt,
  // then ratio.
  request.setLength(Length::sentences(2));
  EXPECT_EQ(request.length, 0);
  EXPECT_EQ(request.sentences, 2);
  request.setLength(Length::ratio(10));
  EXPECT_EQ(request.sentences, std::nullopt);
  EXPECT_EQ(request.ratio, 10);
  request.setLength(Length::list(-1));
  EXPECT_EQ(request.length, -1);
  EXPECT_EQ(request.ratio, std::nullopt);
  EXPECT_NO_THROW(summarise(request));
}

TEST(ApiLength, CharsOfTheListGiveWhatTheListGives) {
  for (const Case& c : conformanceCases()) {
    for (int index = 0; index <= 3; ++index) {
      Request list = c.request;
      list.length = index;
      Request chars = c.request;
      chars.length = 0;
      // List index i matches 200 + 100 * i characters: index 0 is 200, index 3 is 500.
      chars.chars = 200 + 100 * index;
      EXPECT_EQ(flat(summarise(chars)), flat(summarise(list)))
          << c.id << ": chars " << *chars.chars << " against length " << index;
    }
  }
}

// A character outside GBK counts as one character in the budget of chars
// and in the sizes, as every other character does.
TEST(ApiLength, CharactersOutsideGbkCountAsOne) {
  Request request;
  // Eleven characters a sentence.
  request.article = "渔民的😀新船一号下水。渔民的😀旧船二号修好。渔民的😀大船三号出海。";
  // 22 characters fit exactly the first two sentences; 33 is three sentences of 11, with the emoji
  // as one.
  request.chars = 22;
  const Summary summary = summarise(request);
  EXPECT_EQ(summary.summary, "渔民的😀新船一号下水。渔民的😀旧船二号修好。");
  EXPECT_EQ(summary.articleSize, 33);
  EXPECT_EQ(summary.summarySize, 22);
}

TEST(ApiLength, SentencesKeepsThatManyOrAll) {
  for (const Case& c : conformanceCases()) {
    for (const int n : {1, 2, 3, 7, 1000}) {
      Request request = c.request;
      request.length = 0;
      request.sentences = n;
      const Summary s = summarise(request);
      // n = 1000 is more than any case has, so it keeps every sentence; a text without a language
      // selects none.
      const int expected = s.language ? std::min<int>(n, static_cast<int>(s.sentences.size())) : 0;
      EXPECT_EQ(selectedCount(s), expected) << c.id << ": sentences " << n;
    }
  }
}

TEST(ApiLength, RatioStaysWithinItsShareOrKeepsOneSentence) {
  for (const Case& c : conformanceCases()) {
    for (const double percent : {1.0, 10.0, 33.3, 50.0, 100.0}) {
      Request request = c.request;
      request.length = 0;
      request.ratio = percent;
      const Summary s = summarise(request);
      if (!s.language || s.sentences.empty()) continue;
      const bool withinShare =
          static_cast<double>(s.summarySize) <= percent / 100 * static_cast<double>(s.articleSize);
      EXPECT_TRUE(withinShare || selectedCount(s) == 1)
          << c.id << ": ratio " << percent << " gave " << s.summarySize << " of " << s.articleSize
          << " in " << selectedCount(s) << " sentences";
      EXPECT_GE(selectedCount(s), 1) << c.id << ": ratio " << percent;
    }
  }
}

// --- The typed results -----------------------------------------------------

// The checks that tie the fields of one Summary together.
void expectConsistent(const Summary& s, const std::string& name) {
  // Every failure inside carries the given name.
  SCOPED_TRACE(name);
  if (!s.language) {
    EXPECT_TRUE(s.summary.empty());
    EXPECT_EQ(selectedCount(s), 0);
    // Without a language the other checks do not apply.
    return;
  }
  // The status line is made of the two sizes.
  EXPECT_EQ(s.status, "原文" + std::to_string(s.articleSize) + "字，摘要" +
                          std::to_string(s.summarySize) + "字");
  // The summary size counts what the summary holds: characters of Chinese
  // (two engine bytes each), bytes of English, line breaks as two.
  const std::size_t bytes = boundary::toEngineText(s.summary, "summary").size();
  EXPECT_EQ(s.summarySize,
            static_cast<std::int64_t>(*s.language == Language::Chinese ? bytes / 2 : bytes));

  // The keyword line is the prefix and each keyword followed by a space;
  // every keyword is a term.
  ASSERT_LE(s.keywords.size(), 3u);
  std::string line = "关键词： ";
  for (const std::string& k : s.keywords) {
    line += k + " ";
    EXPECT_TRUE(
        std::any_of(s.terms.begin(), s.terms.end(), [&](const Term& t) { return t.term == k; }))
        << "keyword " << k << " is not a term";
  }
  // Rows without a term add spaces of their own.
  EXPECT_EQ(s.keywordLine.rfind(line, 0), 0u) << s.keywordLine;
  // After the built prefix only spaces may follow.
  EXPECT_EQ(s.keywordLine.find_first_not_of(' ', line.size()), std::string::npos) << s.keywordLine;

  // Ranks are 1..n in order, positions a permutation of 0..n-1, and the
  // selected rows are the best ones: a prefix of the ranking, non-empty
  // exactly when the summary is.
  const int n = static_cast<int>(s.sentences.size());
  std::set<int> positions;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(s.sentences[static_cast<std::size_t>(i)].rank, i + 1);
    positions.insert(s.sentences[static_cast<std::size_t>(i)].position);
    // Selection is a prefix of the ranking: a selected row needs the row ranked above it selected
    // too.
    if (i > 0 && s.sentences[static_cast<std::size_t>(i)].selected) {
      EXPECT_TRUE(s.sentences[static_cast<std::size_t>(i) - 1].selected) << "rank " << i + 1;
    }
  }
  // n distinct integers whose least is 0 and greatest is n-1 are exactly 0..n-1.
  if (n > 0) {
    EXPECT_EQ(static_cast<int>(positions.size()), n);
    EXPECT_EQ(*positions.begin(), 0);
    EXPECT_EQ(*positions.rbegin(), n - 1);
  }
  EXPECT_EQ(selectedCount(s) > 0, !s.summary.empty());
  // Sentence texts carry no CR, though the engine text breaks lines with CRLF.
  for (const Sentence& x : s.sentences) EXPECT_EQ(x.text.find('\r'), std::string::npos);
  for (const Term& t : s.terms) EXPECT_GT(t.weight, 0) << t.term;
}

TEST(ApiResults, FieldsAgreeWithEachOtherInEveryMode) {
  for (int n = 1; n <= samples::kCount; ++n) {
    Request request = sampleRequest(n);
    // Every list length from -1 to 3 for every sample.
    for (int length = -1; length <= 3; ++length) {
      request.length = length;
      expectConsistent(summarise(request), "sample " + std::to_string(n));
    }
  }
  for (const Case& c : conformanceCases()) {
    expectConsistent(summarise(c.request), c.id);
    Request request = c.request;
    request.length = 0;
    request.sentences = 2;
    expectConsistent(summarise(request), c.id + " sentences 2");
    // Sentences is cleared before ratio is set, since two modes at once are rejected.
    request.sentences.reset();
    request.ratio = 20;
    expectConsistent(summarise(request), c.id + " ratio 20");
  }
}

// Each sentence opens with another ASCII case variant of one word, each
// variant in three sentences: every variant holds every other, and merged
// weights once doubled per variant past the 64-bit range. They stop at the
// largest 32-bit integer, and the keywords are the heaviest terms.
TEST(ApiResults, WeightsOfManyCaseVariantsStayInRange) {
  Request request;
  request.article = "港口的船。";
  const std::string word = "abcdefghijklmnopq";
  for (int v = 0; v < 64; ++v) {
    std::string variant = word;
    for (std::size_t k = 0; k < 6; ++k)
      if ((v >> k) & 1) variant[k] = static_cast<char>(variant[k] - 'a' + 'A');
    // Each variant opens three sentences, marked 0, 1 and 2.
    for (int r = 0; r < 3; ++r) request.article += variant + "，" + std::to_string(r) + "。";
  }
  const Summary summary = summarise(request);
  ASSERT_GE(summary.terms.size(), 64u);
  std::int64_t heaviest = 0;
  for (const Term& term : summary.terms) {
    EXPECT_GE(term.weight, 0) << term.term;
    EXPECT_LE(term.weight, 2147483647) << term.term;
    heaviest = std::max(heaviest, term.weight);
  }
  // The heaviest weight sits exactly at the 32-bit cap.
  EXPECT_EQ(heaviest, 2147483647);
  ASSERT_EQ(summary.keywords.size(), 3u);
  // The first three terms carry the heaviest weight and are the keywords, in order.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(summary.keywords[k], summary.terms[k].term);
    EXPECT_EQ(summary.terms[k].weight, heaviest);
  }
}

TEST(ApiResults, LanguageAndEmptyText) {
  Request request;
  EXPECT_FALSE(summarise(request).language);
  request.article = "123 456 789";
  // Digits and spaces alone give no language.
  const Summary none = summarise(request);
  EXPECT_FALSE(none.language);
  EXPECT_TRUE(none.summary.empty());
  EXPECT_TRUE(none.keywords.empty());
  EXPECT_EQ(summarise(sampleRequest(1)).language, Language::Chinese);
  EXPECT_EQ(summarise(sampleRequest(3)).language, Language::English);
}

// A run without a summary says why, in either method; a run with one leaves
// the reason empty.
TEST(ApiResults, EmptySummarySaysWhy) {
  const std::string noLanguage = "neither Chinese nor English text found";
  const std::string noSentence = "no sentence long enough to summarise";
  const struct {
    std::string article;
    Method method;
    std::string reason;
  } cases[] = {
      {"", Method::Classic, noLanguage},
      {"123 456 789", Method::Classic, noLanguage},
      {"", Method::News, noLanguage},
      {"12345 ...", Method::News, noLanguage},
      {"Hello there.", Method::Classic, noSentence},
      {"的", Method::Classic, noSentence},
      {"Hello there.", Method::News, ""},
      // Chinese by its ideographs: summarised by both methods.
      {"央行宣布降息，A股大涨。", Method::Classic, ""},
      {"央行宣布降息，A股大涨。", Method::News, ""},
  };
  for (const auto& c : cases) {
    Request request;
    request.article = c.article;
    request.method = c.method;
    const Summary s = summarise(request);
    const std::string name = c.article + (c.method == Method::News ? " (news)" : " (classic)");
    EXPECT_EQ(s.reason, c.reason) << name;
    EXPECT_EQ(s.summary.empty(), !c.reason.empty()) << name;
  }
  // Every conformance case gets a summary, so its reason stays empty.
  for (const Case& c : conformanceCases()) EXPECT_EQ(summarise(c.request).reason, "") << c.id;
}

// U+2028 and U+2029 are line breaks too, as the window's boxes make them.
TEST(ApiResults, LineBreaksOfAnyKindAndNulGiveTheSameResult) {
  for (const Method method : {Method::Classic, Method::News}) {
    Request lf = sampleRequest(1);
    lf.method = method;
    // Beside LF: CRLF, a lone CR, LF followed by NUL, and the two separators in turn.
    Request crlf = lf, cr = lf, nul = lf, separators = lf;
    crlf.article.clear();
    cr.article.clear();
    nul.article.clear();
    separators.article.clear();
    bool odd = false;
    for (const char ch : lf.article) {
      crlf.article += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
      cr.article += ch == '\n' ? '\r' : ch;
      nul.article += ch;
      if (ch == '\n') nul.article += '\0';
      // odd flips at each break, so the first becomes U+2028, the next U+2029, and so on.
      separators.article += ch != '\n' ? std::string(1, ch) : (odd = !odd) ? "\u2028" : "\u2029";
    }
    const Flat expected = flat(summarise(lf));
    EXPECT_EQ(flat(summarise(crlf)), expected);
    EXPECT_EQ(flat(summarise(cr)), expected);
    EXPECT_EQ(flat(summarise(nul)), expected);
    EXPECT_EQ(flat(summarise(separators)), expected);
  }
  // Each separator is a break of its own, also after a CR.
  Request two = sampleRequest(1), separated = two;
  two.article = "The first tree.\n\nThe second tree.";
  // CR followed by U+2028 is two breaks, the same as the two LFs above.
  separated.article = "The first tree.\r\u2028The second tree.";
  EXPECT_EQ(flat(summarise(separated)), flat(summarise(two)));
}

// Each separator is a line break of its own, next to any other.
TEST(ApiResults, SeparatorsBesideOtherLineBreaksStayBreaksOfTheirOwn) {
  // A CR and the separator after it give two CRLF pairs, not one.
  EXPECT_EQ(boundary::toEngineText("a\r\u2028b", "t"), "a\r\n\r\nb");
  EXPECT_EQ(boundary::toEngineText("a\n\u2029\nb", "t"), "a\r\n\r\n\r\nb");
  // The separator and the following CRLF stay two breaks.
  EXPECT_EQ(boundary::toEngineText("a\u2028\r\nb", "t"), "a\r\n\r\nb");
}

TEST(ApiResults, VersionIsTheProjectVersion) {
  // The library reports the version the build defines.
  EXPECT_EQ(version(), ABRIVO_PROJECT_VERSION);
}

// --- Threads ---------------------------------------------------------------

TEST(ApiThreads, ConcurrentCallsGiveTheResultsOfSingleCalls) {
  std::vector<Request> requests;
  for (int n = 1; n <= samples::kCount; ++n) requests.push_back(sampleRequest(n));
  const std::vector<Case>& cases = conformanceCases();
  // Every seventh conformance case, beside all the samples.
  for (std::size_t i = 0; i < cases.size(); i += 7) requests.push_back(cases[i].request);
  std::vector<Flat> expected;
  // The single-threaded results are taken first, before any thread starts.
  for (const Request& r : requests) expected.push_back(flat(summarise(r)));

  constexpr int kThreads = 4;
  std::vector<std::vector<Flat>> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it; each thread pushes only into its own
    // results[t].
    threads.emplace_back([&, t] {
      // Each thread starts at another request, so different texts overlap.
      for (std::size_t k = 0; k < requests.size(); ++k) {
        // Thread t starts at request 3t and wraps around, so every thread runs every request once.
        const std::size_t i = (k + static_cast<std::size_t>(t) * 3) % requests.size();
        Request request = requests[i];
        int progress = 0;
        // Each request gets a progress callback of its own, which the single runs did not have.
        request.progress = [&](std::string_view) { ++progress; };
        results[static_cast<std::size_t>(t)].push_back(flat(summarise(request)));
      }
    });
  }
  // All threads must end before their results are read.
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) {
    for (std::size_t k = 0; k < requests.size(); ++k) {
      // The same index formula maps each result back to its request.
      const std::size_t i = (k + static_cast<std::size_t>(t) * 3) % requests.size();
      EXPECT_TRUE(results[static_cast<std::size_t>(t)][k] == expected[i])
          << "thread " << t << ", request " << i;
    }
  }
}

}  // namespace
}  // namespace abrivo
