// Term stages of both languages, the character array and row ordering.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "abrivo/internal/Engine.h"
#include "abrivo/internal/Stages.h"
#include "abrivo/internal/terms/ChineseTerms.h"
#include "abrivo/internal/terms/EnglishTerms.h"
#include "abrivo/internal/terms/RowOrdering.h"
#include "abrivo/internal/text/TextOps.h"
#include "reference/CharArray.h"
#include "support/Gbk.h"

namespace abrivo {
namespace {

using testing::gbk;
using testing::utf8;

using Rows = std::vector<std::pair<std::string, std::string>>;

// The first cell holds the term as GBK bytes and is converted to UTF-8 so expectations can be
// written as plain literals. The second cell, the weight, is compared exactly as stored.
Rows termRows(const Engine& engine) {
  Rows rows;
  for (int r = 0; r < engine.termTable().rowCount(); ++r)
    rows.emplace_back(utf8(engine.termTable().cell(r, 0)), engine.termTable().cell(r, 1));
  return rows;
}

// Runs the Chinese term stage on a term text as the driver would.
std::unique_ptr<Engine> chineseTerms(const std::string& termText) {
  // The engine is fresh, so no earlier state affects the result. The term text is written to the
  // work text as GBK, which is the form the stage reads.
  auto engine = std::make_unique<Engine>();
  Stages(*engine).workText() = gbk(termText);
  Stages(*engine).extractChineseTerms();
  return engine;
}

// A two-byte GBK character becomes one element, and each ASCII byte becomes its own element.
// Assigning an empty text leaves the array empty.
TEST(CharArray, OneElementPerCharacter) {
  CharArray chars;
  chars.assign(gbk("中 a") + "\xB5");  // a lone lead byte at the end stays one byte
  EXPECT_EQ(std::vector<std::string>(chars.begin(), chars.end()),
            (std::vector<std::string>{gbk("中"), " ", "a", "\xB5"}));
  chars.assign("");
  EXPECT_TRUE(chars.empty());
}

// Each of the three 甲乙丙 is cut to one space, and the three separating spaces stay. That gives 3 +
// 3 = 6 spaces before 丁.
TEST(ChineseTerms, EachCountedOccurrenceIsCutToOneSpace) {
  const auto engine = chineseTerms("甲乙丙 甲乙丙 甲乙丙 丁");
  EXPECT_EQ(engine->workText(), "      " + gbk("丁"));
}

// The four 市场经济 add their count to the three standalone 市场, giving 3 + 4 = 7, while 经济 keeps the
// 4. Seven occurrences, each cut to one space, plus seven separators give the 14 spaces.
TEST(ChineseTerms, LongerTermHandsItsWeightToTheShorterOne) {
  const auto engine = chineseTerms("市场经济 市场经济 市场 市场经济 市场 市场经济 市场 ");
  EXPECT_EQ(termRows(*engine), (Rows{{"市场", "7"}, {"经济", "4"}}));
  EXPECT_EQ(utf8(engine->controls.标签3), "关键词： 市场 经济  ");
  EXPECT_EQ(utf8(engine->workText()), std::string(14, ' ')) << "every term cut out";
}

// 经济 and 济学 each occur three times. Once 经济 is cut out of 经济学, only two 济学 remain, which is below
// the three that are needed.
TEST(ChineseTerms, ACutLowersLaterCandidatesOfTheSamePass) {
  const auto engine = chineseTerms("经济学 经济 济学 经济 济学 ");
  EXPECT_EQ(termRows(*engine), (Rows{{"经济", "3"}}));
}

// 哈哈哈哈 holds 哈哈 only twice without overlap, and the first text has 甲乙 only twice, so neither
// reaches three. In the last text, the final 甲乙 has no trailing space, which leaves two counted
// occurrences.
TEST(ChineseTerms, CountsAreNonOverlappingAndNeedThree) {
  EXPECT_TRUE(termRows(*chineseTerms("哈哈哈哈 甲乙 甲乙 ")).empty());
  EXPECT_EQ(termRows(*chineseTerms("甲乙 甲乙 甲乙 ")), (Rows{{"甲乙", "3"}}));
  EXPECT_EQ(termRows(*chineseTerms("甲乙 甲乙 甲乙")), Rows{})
      << "an occurrence at the very end is not counted";
}

// Each 18-character run is counted only through its parts, and the one row left holds its first 17
// characters.
TEST(ChineseTerms, RunsOfEighteenCountOnlyByTheirParts) {
  const std::string run18 = "一二三四五六七八九十甲乙丙丁戊己庚辛";
  const auto engine = chineseTerms(run18 + " " + run18 + " " + run18 + " ");
  ASSERT_EQ(engine->termTable().rowCount(), 1);
  EXPECT_EQ(utf8(engine->termTable().cell(0, 0)), "一二三四五六七八九十甲乙丙丁戊己庚");
}

// ab is found without regard to case inside xAB, so its weight is 3 + 3 = 6. Removal needs exact
// bytes, so the AB in xAB stays and xAB keeps its own row with 3.
TEST(ChineseTerms, MergeFindsIgnoringCaseButRemovesExactBytes) {
  const auto engine = chineseTerms("xAB xAB xAB ab ab ab ");
  EXPECT_EQ(termRows(*engine), (Rows{{"ab", "6"}, {"xAB", "3"}}));
}

// Removing 甲乙 from 甲乙甲乙 leaves an empty term that still carries its weight of 3. On the keyword
// line it adds only spacing.
TEST(ChineseTerms, TermOfCopiesBecomesEmptyAndKeepsItsWeight) {
  const auto engine = chineseTerms("甲乙甲乙 甲乙甲乙 甲乙甲乙 甲乙 甲乙 甲乙 ");
  EXPECT_EQ(termRows(*engine), (Rows{{"甲乙", "6"}, {"", "3"}}));
  EXPECT_EQ(utf8(engine->controls.标签3), "关键词： 甲乙   ");
}

// Both terms that contain 这个 are dropped, even though they occur side by side. Only 市场 remains.
TEST(ChineseTerms, TermsHoldingZhegeAreDroppedEvenWhenAdjacent) {
  const auto engine =
      chineseTerms("这个甲乙 这个甲乙 这个甲乙 这个丙丁 这个丙丁 这个丙丁 市场 市场 市场 ");
  EXPECT_EQ(termRows(*engine), (Rows{{"市场", "3"}}));
}

// With no text at all, the stage still reports sixteen steps. Each value is the whole-number part
// of k × 100 / 16, so step 1 gives 6.25 → 6% and step 3 gives 18.75 → 18%.
TEST(ChineseTerms, EmptyTextStillWritesProgressAndKeywordLine) {
  Engine engine;
  std::vector<std::string> progress;
  // A value is recorded only when it is non-empty and differs from the last recorded one. Repeated
  // hook calls at the same percentage therefore add nothing.
  engine.processEventsHook = [&] {
    const std::string& shown = engine.controls.标签2;
    if (!shown.empty() && (progress.empty() || progress.back() != shown)) progress.push_back(shown);
  };
  Stages(engine).extractChineseTerms();
  EXPECT_EQ(progress,
            (std::vector<std::string>{"6%", "12%", "18%", "25%", "31%", "37%", "43%", "50%", "56%",
                                      "62%", "68%", "75%", "81%", "87%", "93%", "100%"}));
  EXPECT_EQ(utf8(engine.controls.标签3), "关键词：    ");
}

// The rules are tried in order: ness, less, ies→y, ly, ing, s. "nesses" matches none of the first
// five, so only the final s is removed. The rules match lower-case bytes only, so "DARKNESS" keeps
// its suffix.
TEST(StripSuffix, FirstMatchingRuleOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"darkness", "dark"},
      {"business", "busi"},
      {"unless", "un"},
      {"countries", "country"},
      {"series", "sery"},
      {"quickly", "quick"},
      {"building", "build"},
      {"news", "new"},
      {"this", "thi"},
      {"DARKNESS", "DARKNESS"},
      {"Countries", "Country"},
      {"nesses", "nesse"},
      {"ness", ""},
      {"ly", ""},
      {"s", ""},
      {"plan", "plan"},
      {"", ""},
  };
  for (const auto& [word, stem] : cases) EXPECT_EQ(stripSuffix(word), stem) << word;
  // Here the s is the second byte of the two-byte character that \xB5 starts, so no character step
  // ends at it.
  EXPECT_EQ(stripSuffix("\xB5s"), "\xB5s") << "an s that is a second byte is no suffix";
}

// The rule as the search functions state it: the last occurrence of the
// suffix on a character step ends the word. Random words of suffix pieces,
// lead bytes and digits (four-byte sequences) must strip the same way.
TEST(StripSuffix, SameAsLastOccurrenceAtTheEnd) {
  // The order matches the order in which stripSuffix tries its rules, because only the first rule
  // that matches applies.
  const std::pair<std::string_view, std::string_view> rules[] = {
      {"ness", ""}, {"less", ""}, {"ies", "y"}, {"ly", ""}, {"ing", ""}, {"s", ""}};
  const auto plain = [&](const std::string& word) {
    const int length = textLength(word);
    for (const auto& [suffix, replacement] : rules) {
      const int stem = length - textLength(suffix);
      // findTextReverse returns 1-based positions and matches only on character steps. The suffix
      // therefore ends the word only if its last occurrence starts right after the stem.
      if (stem >= 0 && findTextReverse(word, suffix) == stem + 1)
        return concatText(leftText(word, stem), replacement);
    }
    return word;
  };
  // The literal "\x81" "0" is split so that the hex escape ends before the 0. It yields the two
  // bytes 0x81 and '0'.
  const std::string pieces[] = {"s",
                                "ness",
                                "le",
                                "ss",
                                "ies",
                                "i",
                                "ly",
                                "ing",
                                "n",
                                "g",
                                "\xB5",
                                "\x81",
                                "0",
                                "\x81"
                                "0",
                                "x"};
  std::mt19937 rng(5);
  for (int round = 0; round < 5000; ++round) {
    std::string word;
    // A word has round % 7 pieces, from 0 to 6, so the empty word is tested too.
    for (int k = round % 7; k > 0; --k) word += pieces[rng() % std::size(pieces)];
    ASSERT_EQ(stripSuffix(word), plain(word)) << word;
  }
}

// Enough distinct words for the table to grow many times.
TEST(CountRepeats, ManyDistinctWordsAsAPlainMapCounts) {
  std::mt19937 rng(9);
  std::vector<std::string> words;
  for (int k = 0; k < 20000; ++k)
    words.push_back(k % 97 == 0 ? "" : "w" + std::to_string(rng() % 3000));
  std::vector<std::string> order;
  std::map<std::string, int> seen;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    // Inserting -1 makes the first occurrence count 0. The model therefore counts repeats after
    // the first occurrence and keeps first-occurrence order, as countRepeats must.
    if (seen.emplace(word, -1).second) order.push_back(word);
    ++seen[word];
  }
  const auto counts = countRepeats(words);
  ASSERT_EQ(counts.size(), order.size());
  for (std::size_t k = 0; k < counts.size(); ++k) {
    ASSERT_EQ(counts[k].word, order[k]);
    ASSERT_EQ(counts[k].repeats, seen[order[k]]);
  }
}

TEST(CountRepeats, FirstOccurrenceOrderExactBytes) {
  // Empty words are skipped. "rail" and "Rail" differ in bytes and so count separately, and the
  // three "plan" give 2 repeats.
  const auto counts = countRepeats({"", "plan", "rail", "plan", "", "Rail", "plan", "rail", "x"});
  std::vector<std::pair<std::string, int>> actual;
  for (const auto& c : counts) actual.emplace_back(c.word, c.repeats);
  EXPECT_EQ(actual, (std::vector<std::pair<std::string, int>>{
                        {"plan", 2}, {"rail", 1}, {"Rail", 0}, {"x", 0}}));
}

TEST(EnglishTerms, RepeatsAfterTheFirstOccurrenceAndKeywordLine) {
  Engine engine;
  Stages(engine).workText() =
      "plan plans plan plans rail rail rail EU EU EU EU EU countries countries countries "
      "countries tide tide tide tide ";
  Stages(engine).extractEnglishTerms();
  // country, plan and tide occur 4 times (weight 3); rail 3 times and EU (two bytes) give none.
  EXPECT_EQ(termRows(engine), (Rows{{"plan", "3"}, {"country", "3"}, {"tide", "3"}}));
  EXPECT_EQ(utf8(engine.controls.标签3), "关键词： plan tide ") << "country is not in the text";
  EXPECT_EQ(engine.controls.标签2, "100%");
}

TEST(EnglishTerms, EmptyTextAndTextWithoutTerms) {
  Engine engine;
  Stages(engine).extractEnglishTerms();
  EXPECT_EQ(utf8(engine.controls.标签3), "关键词： ");
  // The same engine runs a second time on a new work text. No word repeats, yet the keyword line
  // gains three spaces compared with the empty case.
  Stages(engine).workText() = "one two three ";
  Stages(engine).extractEnglishTerms();
  EXPECT_EQ(utf8(engine.controls.标签3), "关键词：    ");
}

// Rows are ranked by the integer part of column 1, highest first. Ties keep their insert order, so
// 2.9 stays ahead of 2.1, and the empty weight counts as 0 and sinks last.
TEST(SortRows, ByIntegerPartHighestFirstStable) {
  Table table({{"t"}, {"a"}});
  const std::pair<const char*, const char*> rows[] = {{"w3", "3"},
                                                      {"w2.9", "2.9"},
                                                      {"w10", "10"},
                                                      {"empty", ""},
                                                      {"w2.1", "2.1"},
                                                      {"w7", "7"},
                                                      {"w12", "12"},
                                                      {"w9", "9"},
                                                      // Beyond 32 bits the order still holds.
                                                      {"2^31", "2147483648"},
                                                      {"3e9", "3000000000"},
                                                      {"2^31-1", "2147483647"}};
  // insertRow returns the index of the new row, which receives the weight in column 1.
  for (const auto& [term, weight] : rows) table.setCellText(table.insertRow(term), 1, weight);
  sortRows(table, 1);
  std::vector<std::string> order;
  for (int r = 0; r < table.rowCount(); ++r) order.push_back(table.cell(r, 0));
  EXPECT_EQ(order, (std::vector<std::string>{"3e9", "2^31", "2^31-1", "w12", "w10", "w9", "w7",
                                             "w3", "w2.9", "w2.1", "empty"}));
  // Row 8 is w2.9: its weight text is kept and not rewritten as an integer.
  EXPECT_EQ(table.cell(8, 1), "2.9") << "cells move with their rows, unchanged";
}

}  // namespace
}  // namespace abrivo
