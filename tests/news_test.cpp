// The news method: its sentence splitter on the cases that trip splitters,
// its sentences as spans of the article, its terms, its length modes and
// budgets, results that are never empty, and cancellation.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <abrivo/abrivo.h>

#include "Samples.h"
#include "abrivo/internal/news/Sentences.h"
#include "abrivo/internal/news/Terms.h"

namespace abrivo {
namespace {

// Turns each span from splitSentences back into its text with spanText, so the cases below compare
// plain strings; a text with no sentences gives an empty vector.
std::vector<std::string> split(std::string_view text, Language language) {
  std::vector<std::string> out;
  for (const news::SentenceSpan& s : news::splitSentences(text, language))
    out.push_back(news::spanText(text, s));
  return out;
}

// Every run of whitespace as one space, none at the ends.
std::string squeeze(std::string_view text) {
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
      // A whitespace run asks for a space only once something has been written, and that space is
      // added only before the next other character, so runs at either end vanish: two spaces, a, a
      // line break, a tab, b and a space give "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

struct Article {
  std::string name;
  std::string title;
  std::string content;
};

// The built-in samples and the conformance articles, in both languages.
const std::vector<Article>& articles() {
  // Built once, on the first call, and shared by every later test. Samples 1 to 3 come first, so
  // articles()[0] to [2] are the three samples. Then one article follows for each non-empty line
  // of the conformance file, a JSON object whose id, title and content must be present or at()
  // throws.
  static const std::vector<Article> all = [] {
    std::vector<Article> out;
    for (int n = 1; n <= 3; ++n) {
      const samples::SamplePair pair = samples::sample(n);
      out.push_back(
          {"sample" + std::to_string(n), std::string(pair.title), std::string(pair.article)});
    }
    std::ifstream in(ABRIVO_CONFORMANCE_FILE);
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      const nlohmann::json record = nlohmann::json::parse(line);
      out.push_back({record.at("id").get<std::string>(), record.at("title").get<std::string>(),
                     record.at("content").get<std::string>()});
    }
    return out;
  }();
  return all;
}

// Only title, article and method are set; the length fields stay as a default Request has them, so
// each test picks its own length mode.
Request newsRequest(const Article& a) {
  Request request;
  request.title = a.title;
  request.article = a.content;
  request.method = Method::News;
  return request;
}

int selectedCount(const Summary& s) {
  return static_cast<int>(std::count_if(s.sentences.begin(), s.sentences.end(),
                                        [](const Sentence& x) { return x.selected; }));
}

TEST(NewsSentences, TrickyBoundaries) {
  // Each case carries its name, the language to split in and the exact sentences expected in
  // order; an empty list means no sentence at all.
  const struct {
    const char* name;
    Language language;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"decimal number",
       Language::English,
       "The rate rose to 1.5 percent. Prices fell.",
       {"The rate rose to 1.5 percent.", "Prices fell."}},
      {"time and a.m.",
       Language::English,
       "Talks began at 10:30 a.m. on Monday. They ended late.",
       {"Talks began at 10:30 a.m. on Monday.", "They ended late."}},
      {"titles, months and U.S.",
       Language::English,
       "Mr. Smith met Dr. Jones in Oct. 2010 at the U.S. Embassy. It rained.",
       {"Mr. Smith met Dr. Jones in Oct. 2010 at the U.S. Embassy.", "It rained."}},
      {"U.S. ending a sentence",
       Language::English,
       "He lives in the U.S. The talks failed.",
       {"He lives in the U.S.", "The talks failed."}},
      {"initials",
       Language::English,
       "J. K. Rowling wrote it. George W. Bush read it.",
       {"J. K. Rowling wrote it.", "George W. Bush read it."}},
      {"domain and e-mail",
       Language::English,
       "Write to news@example.com or visit Example.com. Thanks.",
       {"Write to news@example.com or visit Example.com.", "Thanks."}},
      {"quotation",
       Language::English,
       "He said: \"We will win. They will lose.\" Then he left.",
       {"He said: \"We will win. They will lose.\"", "Then he left."}},
      {"curly quotation and question",
       Language::English,
       "\u201cIs it over? Not yet,\u201d she said. Nobody knew.",
       {"\u201cIs it over? Not yet,\u201d she said.", "Nobody knew."}},
      {"wrapped lines and paragraphs",
       Language::English,
       "The council voted\non Tuesday.  It approved\n\nthe plan. A Title\nNext line.",
       {"The council voted on Tuesday.", "It approved", "the plan.", "A Title", "Next line."}},
      {"dateline",
       Language::English,
       "LONDON, England (CNN) -- The queen spoke. Crowds cheered.",
       {"The queen spoke.", "Crowds cheered."}},
      {"no place, no dateline",
       Language::English,
       "Rates hit 1.5 (CNN) -- again.",
       {"Rates hit 1.5 (CNN) -- again."}},
      {"a dateline alone stays", Language::English, "(CNN) -- ", {"(CNN) --"}},
      {"tokenised lower case",
       Language::English,
       "the u.s. team won . `` great '' , he said !",
       {"the u.s. team won .", "`` great '' , he said !"}},
      {"Chinese quotation ends at its closing quote",
       Language::Chinese,
       "他说：“我们会赢。他们会输。”然后离开了。第二句！",
       {"他说：“我们会赢。他们会输。”", "然后离开了。", "第二句！"}},
      {"Chinese semicolon, number and line ends",
       Language::Chinese,
       "价格为1.5元；涨幅较大\n\n第二行没有句号？（完）",
       {"价格为1.5元；", "涨幅较大", "第二行没有句号？", "（完）"}},
      {"Chinese address",
       Language::Chinese,
       "详见a.cn/x?id=1。谢谢",
       {"详见a.cn/x?id=1。", "谢谢"}},
      {"no content", Language::English, " -- ... \n1.\n", {}},
      {"bullets in one line",
       Language::English,
       "To do: • Buy shoes • Book a hall",
       {"To do:", "• Buy shoes", "• Book a hall"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split(c.text, c.language), c.expected) << c.name;
  }
}

TEST(NewsSentences, AreSpansOfTheArticleInEveryLengthMode) {
  for (const Article& a : articles()) {
    SCOPED_TRACE(a.name);
    // Sentences come back with whitespace runs collapsed, as the wrapped-lines case shows, so each
    // one is looked for in the squeezed article rather than the raw content.
    const std::string article = squeeze(a.content);
    // Mode 0 keeps the defaults; modes 1 to 3 each set one limit on a fresh request: 120 chars,
    // four sentences, or ratio 30.
    for (int mode = 0; mode < 4; ++mode) {
      Request request = newsRequest(a);
      if (mode == 1) request.chars = 120;
      if (mode == 2) request.sentences = 4;
      if (mode == 3) request.ratio = 30;
      const Summary s = summarise(request);
      // Articles in which no language is found are skipped here; what they return is checked in
      // NewsResults.
      if (!s.language) continue;
      ASSERT_FALSE(s.sentences.empty());
      for (const Sentence& x : s.sentences) {
        // Every sentence, chosen or not, must appear word for word in the article, so the splitter
        // may drop text, as with a dateline, but not alter it.
        EXPECT_NE(article.find(x.text), std::string::npos) << x.text;
        if (x.selected) {
          EXPECT_NE(s.summary.find(x.text), std::string::npos) << x.text;
        }
      }
      // Any run that found a language must give some summary and an empty reason, whichever length
      // mode was asked for.
      EXPECT_FALSE(s.summary.empty());
      EXPECT_EQ(s.reason, "");
    }
  }
}

// The selected sentences joined in article order: a space between English
// sentences, nothing between Chinese ones, a line break between paragraphs.
TEST(NewsSummary, JoinsSentencesAndKeepsParagraphs) {
  Request request;
  request.method = Method::News;
  // Three sentences are asked for and both articles hold exactly three, so the whole text comes
  // back and only the joins are under test.
  request.sentences = 3;
  request.article = "First news line here.\nSecond line is here. Third one too.";
  EXPECT_EQ(summarise(request).summary,
            "First news line here.\nSecond line is here. Third one too.");
  request.article = "第一句话在这里。第二句话在这里。\n第三句话在这里。";
  EXPECT_EQ(summarise(request).summary, "第一句话在这里。第二句话在这里。\n第三句话在这里。");
}

// At most the budget, unless the best sentence alone exceeds it; and no
// sentence left out would still have fitted.
TEST(NewsLength, CharsFillsTheBudgetWithoutPassingIt) {
  const samples::SamplePair pair = samples::sample(3);  // English
  for (const int chars : {20, 60, 100, 150, 200, 300, 500}) {
    SCOPED_TRACE(chars);
    Request request;
    request.article = std::string(pair.article);
    request.method = Method::News;
    request.chars = chars;
    const Summary s = summarise(request);
    // The test counts the budget as twice the chars value in bytes: chars 60 allows a summarySize
    // of 120.
    const int budget = 2 * chars;
    // A lone chosen sentence may be longer than the budget, so the upper bound is checked only
    // when more than one was chosen.
    if (selectedCount(s) > 1) {
      EXPECT_LE(s.summarySize, budget);
    }
    // A line break counts two bytes, as the classic method counts it.
    const auto breaks = std::count(s.summary.begin(), s.summary.end(), '\n');
    // Two two-byte sentences split by a line break make a five-byte summary that must report 6.
    EXPECT_EQ(s.summarySize, static_cast<std::int64_t>(s.summary.size()) + breaks);
    for (const Sentence& x : s.sentences) {
      if (x.selected) continue;
      // Every sentence left out must not fit, even with one joining byte. With chars 60, a summary
      // of 100 and a 19-byte sentence left out, 100 + 1 + 19 = 120 does not pass 120, and the test
      // fails.
      EXPECT_GT(s.summarySize + 1 + static_cast<std::int64_t>(x.text.size()), budget) << x.text;
    }
  }
}

TEST(NewsLength, EveryModeMeansWhatItMeansForClassic) {
  for (const Article& a : {articles()[0], articles()[1], articles()[2]}) {
    SCOPED_TRACE(a.name);
    Request request = newsRequest(a);
    // The default run's sentence list gives the count of all sentences, the ceiling for any
    // sentences request.
    const int all = static_cast<int>(summarise(request).sentences.size());
    // all + 5 asks for more sentences than exist and must select every one, not fail.
    for (const int n : {1, 3, all + 5}) {
      request.sentences = n;
      EXPECT_EQ(selectedCount(summarise(request)), std::min(n, all));
    }
    // Cleared so that the length index, not a sentence count, decides the size of the runs below.
    request.sentences.reset();
    std::int64_t previous = 0;
    for (const int index : {0, 1, 2, 3}) {
      request.length = index;
      const Summary list = summarise(request);
      Request chars = newsRequest(a);
      // Each list index must give exactly what a chars budget of 200 plus 100 per step gives:
      // index 2 matches chars 400.
      chars.chars = 200 + 100 * index;
      EXPECT_EQ(summarise(chars).summary, list.summary) << "the list's item " << index;
      EXPECT_GE(list.summarySize, previous);
      previous = list.summarySize;
    }
    request.length = 0;
    request.ratio = 10;
    const Summary share = summarise(request);
    if (selectedCount(share) > 1) {
      // (articleSize + 9) / 10 is the ceiling of a tenth, so an article of 1001 bytes allows 101;
      // a single chosen sentence is again exempt.
      EXPECT_LE(share.summarySize, (share.articleSize + 9) / 10);
    }
  }
}

TEST(NewsResults, NeverEmptyAndSayWhyWhenThereIsNothing) {
  // Each text is tiny or lacks a sentence ending, from one ideograph or letter to unpunctuated
  // Chinese and text padded with blank lines.
  for (const std::string text : {"Short one", "的", "新闻", "e", "没有标点的一行中文",
                                 "  Tiny note.\n\n\n  ", "1.5 e", "的a。b的\n新"}) {
    Request request;
    request.method = Method::News;
    request.article = text;
    request.sentences = 1;
    const Summary s = summarise(request);
    ASSERT_TRUE(s.language) << text;
    EXPECT_FALSE(s.summary.empty()) << text;
    EXPECT_EQ(s.reason, "") << text;
  }
  Request request;
  request.method = Method::News;
  request.article = "12345 ...";
  // Digits and dots hold neither ideographs nor letters, so no language is set, the summary stays
  // empty and the reason says why.
  const Summary none = summarise(request);
  EXPECT_FALSE(none.language);
  EXPECT_EQ(none.summary, "");
  EXPECT_EQ(none.reason, "neither Chinese nor English text found");
  // Ideographs that outnumber the letters make a text Chinese without 的.
  request.article = "央行宣布降息，A股大涨。";
  EXPECT_EQ(summarise(request).language, Language::Chinese);
}

TEST(NewsTerms, FoldedAndNeverFunctionWords) {
  Request request;
  request.method = Method::News;
  request.title = "Police close the bridge";
  request.article =
      "Police closed the bridge on Monday. The police said the bridge was unsafe. "
      "They had found cracks in the bridge. This was the third closure.";
  // Terms are folded to lower case, so Police and police count as one term, and are listed by
  // weight, so bridge comes first.
  const Summary s = summarise(request);
  ASSERT_GE(s.terms.size(), 2u);
  EXPECT_EQ(s.terms[0].term, "bridge");
  EXPECT_EQ(s.terms[0].weight, 6) << "three times, doubled by the headline";
  EXPECT_EQ(s.terms[1].term, "police");
  EXPECT_EQ(s.terms[1].weight, 4) << "\"Police\" and \"police\", doubled";
  // Across every article, no term may be a function word, hold an upper-case ASCII letter or
  // contain 的.
  for (const Article& a : articles()) {
    const Summary r = summarise(newsRequest(a));
    for (const Term& t : r.terms) {
      EXPECT_FALSE(news::isEnglishFunctionWord(t.term)) << a.name << ": " << t.term;
      EXPECT_EQ(t.term.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << t.term;
      EXPECT_EQ(t.term.find("的"), std::string::npos) << a.name << ": " << t.term;
    }
    ASSERT_LE(r.keywords.size(), 3u);
    for (std::size_t k = 0; k < r.keywords.size(); ++k) EXPECT_EQ(r.keywords[k], r.terms[k].term);
  }
}

TEST(NewsMethod, ChineseRunsReportProgressAndEveryStageCanCancel) {
  for (const int n : {1, 3}) {
    Request request = newsRequest(articles()[static_cast<std::size_t>(n - 1)]);
    std::vector<std::string> seen;
    request.progress = [&](std::string_view text) { seen.emplace_back(text); };
    const Summary s = summarise(request);
    if (s.language == Language::Chinese) {
      // A Chinese run reports these four progress texts in this order; an English run reports
      // none.
      EXPECT_EQ(seen, (std::vector<std::string>{"25%", "50%", "75%", "100%"}));
    } else {
      EXPECT_TRUE(seen.empty());
    }
    for (std::size_t stop = 1; stop <= 5; ++stop) {
      std::size_t asked = 0;
      // asked is fresh for each stop and the callback says yes only on the stop-th poll, so each
      // run must poll at least five times and throw Cancelled when told to.
      request.cancelled = [&] { return ++asked == stop; };
      EXPECT_THROW(summarise(request), Cancelled) << stop;
    }
  }
}

TEST(NewsMethod, ClassicIsTheDefaultAndCancellationHolds) {
  const Article& a = articles()[2];
  Request classic;
  classic.title = a.title;
  classic.article = a.content;
  Request news = newsRequest(a);
  EXPECT_EQ(Request{}.method, Method::Classic);
  EXPECT_NE(summarise(classic).summary, summarise(news).summary);
  news.cancelled = [] { return true; };
  EXPECT_THROW(summarise(news), Cancelled);
  news.article = "\xFF";
  // cancelled still returns true here, yet InvalidText is thrown, so the article's bytes are
  // checked before the first cancellation poll.
  EXPECT_THROW(summarise(news), InvalidText);
  news.article = a.content;
  news.cancelled = nullptr;
  news.chars = 0;
  // A chars budget of zero is refused with std::invalid_argument once the text is valid and
  // nothing cancels.
  EXPECT_THROW(summarise(news), std::invalid_argument);
}

}  // namespace
}  // namespace abrivo
