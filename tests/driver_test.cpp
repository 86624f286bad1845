// The start button: language test, what a run leaves behind, status line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "abrivo/internal/Engine.h"
#include "abrivo/internal/Stages.h"
#include "abrivo/internal/text/TextOps.h"
#include "support/Gbk.h"

#include <functional>
#include <string>
#include <vector>

namespace abrivo {
namespace {

using testing::gbk;

// Builds the status text the tests expect, from the article count n and the summary count m. The
// tests compare 标签2 against this instead of reading it back from the engine.
std::string statusLine(int n, int m) {
  return gbk("原文") + std::to_string(n) + gbk("字，摘要") + std::to_string(m) + gbk("字");
}

// The cases set the order of the rules. Any 的 makes the text Chinese. Failing that, ideographs
// must strictly outnumber ASCII letters. Failing that, an e of either case makes it English, and
// anything else has no language. For example, "Apple新品发布会" has 5 of each, which is no majority, so
// its e decides English. "中文 xyz" has 2 ideographs, 3 letters and no e, so it has no language.
TEST(LanguageTest, DeThenIdeographsThenEThenNothing) {
  const struct {
    std::string text;
    std::optional<Language> expected;
    const char* why;
  } cases[] = {
      {gbk("Mostly English text here, with one 的."), Language::Chinese, "的 wins"},
      {"x\xB5\xC4", Language::Chinese, "的 as bytes"},
      {"ONLY CAPITAL E", Language::English, "an e of either case"},
      {"", std::nullopt, "empty"},
      {"123 456", std::nullopt, "no letter"},
      {gbk("中国人民今天很忙。"), Language::Chinese, "ideographs, no letter"},
      {gbk("央行宣布降息，A股大涨，Apple股价走高。"), Language::Chinese,
       "13 ideographs, 6 letters"},
      {gbk("Apple新品发布会"), Language::English, "5 ideographs, 5 letters: a tie is no majority"},
      {gbk("中文 xyz"), std::nullopt, "fewer ideographs than letters, no e"},
      {gbk("ｅｅｅ"), std::nullopt, "full-width letters are neither"},
      {gbk("𠀀𠀁𠀂𠀃 Abe"), Language::Chinese, "four four-byte ideographs, three letters"},
      {"\x81"
       "e xyz",
       std::nullopt, "an e that is a second byte is not a letter"},
  };
  // `why` names the failing case in the message.
  for (const auto& c : cases) EXPECT_EQ(detectLanguage(c.text), c.expected) << c.why;
}

// Each content has no language. Only 编辑框1 is emptied. The status label, the keyword label and the
// rows put into both tables beforehand all stay as they were.
TEST(RunSummary, NoLanguageOnlyEmptiesTheOutputBox) {
  for (const std::string& content : {std::string(), std::string("123 456"), gbk("中文 xyz")}) {
    Engine engine;
    engine.controls.内容框 = content;
    engine.controls.编辑框1 = "old summary";
    engine.controls.标签2 = "old status";
    engine.controls.标签3 = "old keywords";
    // Rows are added through a Stages view and read back through the engine, which shows that a
    // run without a language leaves the tables untouched.
    Stages(engine).sentenceTable().insertRow("kept row");
    Stages(engine).termTable().insertRow("kept term");
    engine.runSummary();
    EXPECT_EQ(engine.controls.编辑框1, "");
    EXPECT_EQ(engine.controls.标签2, "old status");
    EXPECT_EQ(engine.controls.标签3, "old keywords");
    EXPECT_EQ(engine.sentenceTable().rowCount(), 1);
    EXPECT_EQ(engine.termTable().rowCount(), 1);
  }
}

// The article is 399 × 2 bytes of 的, plus 2 of 好, plus 1 of x, which is 801 bytes. 801 / 2 =
// 400.5, and the expected count is 400. The summary side is halved and floored in the same way.
TEST(RunSummary, StatusLineCountsHalvedBytesForChinese) {
  Engine engine;
  // 801 bytes: 400 Chinese characters and one ASCII letter.
  std::string content;
  for (int i = 0; i < 399; ++i) content += gbk("的");
  content += gbk("好") + "x";
  // Guards the byte count the arithmetic above relies on.
  ASSERT_EQ(content.size(), 801u);
  engine.controls.内容框 = content;
  engine.runSummary();
  EXPECT_EQ(engine.controls.标签2,
            statusLine(400, floorToInt(textLength(engine.controls.编辑框1) / 2.0)));
}

// 15 bytes, plus 2 for "\r\n", plus 16 gives 33. English counts bytes without halving, so the line
// break adds two.
TEST(RunSummary, StatusLineCountsBytesForEnglishAndLineBreaksAsTwo) {
  Engine engine;
  engine.controls.内容框 = "The first line.\r\nThe second line.";
  engine.runSummary();
  EXPECT_EQ(engine.controls.标签2, statusLine(33, textLength(engine.controls.编辑框1)));
}

TEST(RunSummary, ResultHoldsWhatTheLinesShow) {
  Engine engine;
  engine.controls.内容框 =
      gbk("市场的经济很好。市场的经济很好吗？市场的经济不错！市场的经济。一、市场的情况不差。");
  std::vector<std::string> progress;
  // Every progress text is collected, so the test can count the passes and check the first and
  // last.
  engine.progressHook = [&](std::string_view text) { progress.emplace_back(text); };
  engine.runSummary();
  const RunResult& result = engine.result();
  EXPECT_EQ(result.language, Language::Chinese);
  // The status label is built from the result's own sizes, so the label and the RunResult must
  // agree.
  EXPECT_EQ(engine.controls.标签2,
            statusLine(static_cast<int>(result.articleSize), static_cast<int>(result.summarySize)));
  // The prefix is followed by each of the three slots and a space, empty slots included. With the
  // third slot empty, the label therefore ends in two spaces.
  EXPECT_EQ(engine.controls.标签3, gbk("关键词： ") + result.keywordSlots.at(0) + " " +
                                       result.keywordSlots.at(1) + " " + result.keywordSlots.at(2) +
                                       " ");
  // keywords() returns only the two filled slots, while keywordSlots still holds three.
  EXPECT_EQ(result.keywords(), (std::vector<std::string>{gbk("市场"), gbk("经济")}));
  EXPECT_EQ(result.keywordSlots.at(2), "") << "two terms leave the third slot empty";
  ASSERT_EQ(result.terms.size(), 2u);
  EXPECT_EQ(result.terms[0].weight, 4);
  EXPECT_EQ(result.terms[1].weight, 3);
  ASSERT_EQ(result.sentences.size(), 4u) << "a repeated sentence counts once";
  int selected = 0;
  // Ranks follow row order starting at 1, and each sentence's text must match column 0 of the same
  // table row.
  for (std::size_t r = 0; r < result.sentences.size(); ++r) {
    const SentenceResult& s = result.sentences[r];
    EXPECT_EQ(s.rank, static_cast<int>(r) + 1);
    EXPECT_EQ(s.text, engine.sentenceTable().cell(static_cast<int>(r), 0));
    selected += s.selected;
  }
  EXPECT_EQ(result.sentences.back().position, 3) << "the 一、 opening ranks last";
  // cellValue is applied after each division, so the score is rounded twice rather than once on
  // 5/9.
  EXPECT_EQ(result.sentences.back().score, cellValue(cellValue(5.0 / 3) / 3))
      << "one term, then 一 and 、 each divide by 3, rounded as cells are";
  EXPECT_EQ(result.sentences.front().score, 8) << "1 + both terms";
  EXPECT_EQ(selected, 4);
  // Sixteen passes, each told once, with the last one at 100%.
  ASSERT_EQ(progress.size(), 16u);
  EXPECT_EQ(progress.front(), "6%");
  EXPECT_EQ(progress.back(), "100%");

  // A second run on the same engine without a language resets the result. That differs from the
  // tables, which keep their rows.
  engine.controls.内容框 = "123";
  engine.runSummary();
  EXPECT_FALSE(engine.result().language);
  EXPECT_TRUE(engine.result().sentences.empty()) << "a run without language clears the result";
}

// "One. " followed by "Two." gives "One. Two." because the space belongs to the first row.
// Starting from "stale" shows the rebuild replaces the text and does not append to it.
TEST(RebuildWorkText, JoinsColumnZeroWithoutSeparators) {
  Engine engine;
  Stages(engine).workText() = "stale";
  Stages(engine).rebuildWorkText();
  EXPECT_EQ(engine.workText(), "") << "an empty sentence table leaves workText empty";
  Stages(engine).sentenceTable().insertRow("One. ");
  Stages(engine).sentenceTable().insertRow("Two.");
  Stages(engine).rebuildWorkText();
  EXPECT_EQ(engine.workText(), "One. Two.");
}

TEST(RunSummary, ProcessEventsHookDefaultsToNothingAndCanBeSet) {
  Engine engine;
  // With no hook set this must be a harmless call.
  engine.processEvents();  // no hook: nothing happens
  int calls = 0;
  engine.processEventsHook = [&] { ++calls; };
  engine.processEvents();
  EXPECT_EQ(calls, 1);
}

// The hook fires at the outer run's first event point. There it swaps the content and presses
// again; that nested call must return without starting, while the outer run still reports running.
// The counter limits the attempt to one event point.
TEST(RunSummary, SecondPressDuringARunIsIgnored) {
  Engine engine;
  engine.controls.内容框 = gbk("市场的经济很好。市场的经济很好吗？市场的经济不错！市场的经济。");
  int nested = 0;
  engine.processEventsHook = [&] {
    if (nested++ == 0) {
      engine.controls.内容框 = "nested run would see this";
      engine.runSummary();
      EXPECT_TRUE(engine.isRunning());
    }
  };
  engine.runSummary();
  EXPECT_FALSE(engine.isRunning());
}

// The two shapes that once ran without an event point for seconds: a long
// word that becomes a term, and many ASCII case variants of one word, each
// among many short sentences, with a headline long enough to be searched in
// one pass.
struct HostileRun {
  // Labels the case in SCOPED_TRACE and failure messages.
  const char* name;
  // Chooses between the Chinese and English stage variants in runStage.
  Language language;
  std::string title;
  std::string article;
};

// The English article is two sentences of 20000-byte words followed by 9000 short sentences. The
// Chinese one is 300 case variants of 17 letters, three sentences each, followed by 9000 short
// sentences. The title repeats a 34-byte phrase 600 times, which is 20400 bytes.
std::vector<HostileRun> hostileRuns() {
  std::string word(20000, 'w');
  std::string english = word + " " + word + ". " + word + " " + word + ". ";
  for (int i = 0; i < 9000; ++i) english += "Ship " + std::to_string(i) + " sails east. ";
  std::string chinese = gbk("港口的船。");
  const std::string letters = "abcdefghijklmnopq";
  for (int v = 0; v < 300; ++v) {
    std::string variant = letters;
    for (std::size_t k = 0; k < variant.size(); ++k)
      if ((v >> (k % 9)) & 1) variant[k] = static_cast<char>(variant[k] - 'a' + 'A');
    for (int r = 0; r < 3; ++r)
      chinese += variant + gbk("，") + std::to_string(v * 3 + r) + gbk("。");
  }
  for (int i = 0; i < 9000; ++i) chinese += gbk("第") + std::to_string(i) + gbk("号船出海了。");
  std::string title;
  for (int i = 0; i < 600; ++i) title += "Ship sails east " + letters + " ";
  return {{"English, a long word", Language::English, title, english},
          {"Chinese, case variants", Language::Chinese, title, chinese}};
}

// Runs stage number `stage` of a run in the given language, after the ones
// before it; returns how many event points the stage reached. hook runs at
// each of them.
int runStage(Engine& engine, Language language, int stage, const std::function<void()>& hook) {
  Stages stages(engine);
  // zh picks the Chinese variant for stages 0, 4, 5 and 7; the other stages are shared. `stage`
  // must lie in 0 to 7.
  const bool zh = language == Language::Chinese;
  const std::function<void()> steps[] = {
      [&] { zh ? stages.normaliseChinese() : stages.normaliseEnglish(); },
      [&] { stages.buildSentenceTable(); },
      [&] { stages.cleanSentences(language); },
      [&] { stages.rebuildWorkText(); },
      [&] { zh ? stages.prepareChineseTermText() : stages.prepareEnglishTermText(); },
      [&] { zh ? stages.extractChineseTerms() : stages.extractEnglishTerms(); },
      [&] { stages.weightTitleTerms(); },
      [&] { zh ? stages.selectChineseSummary() : stages.selectEnglishSummary(); },
  };
  // The earlier stages run under whatever hook the engine already has, so the chosen stage sees
  // the state they leave.
  for (int s = 0; s < stage; ++s) steps[s]();
  int calls = 0;
  // The counting hook is installed only around the chosen stage, so `calls` counts that stage
  // alone.
  engine.processEventsHook = [&] {
    ++calls;
    hook();
  };
  steps[stage]();
  engine.processEventsHook = nullptr;
  return calls;
}

// The number of entries in `steps`; index kStages - 1 is the summary selection.
constexpr int kStages = 8;

// Every stage lets events through while it works, so that a front end stays
// responsive and a cancellation (an event point that throws) ends the run in
// whichever stage it comes.
TEST(RunSummary, EveryStageReachesEventPointsAndCanBeCancelled) {
  // A local empty type, so EXPECT_THROW can match only the hook's own throw.
  struct Stop {};
  for (const HostileRun& run : hostileRuns()) {
    for (int stage = 0; stage < kStages; ++stage) {
      SCOPED_TRACE(std::string(run.name) + ", stage " + std::to_string(stage));
      Engine engine;
      engine.controls.标题框 = run.title;
      engine.controls.内容框 = run.article;
      Stages(engine).workText() = run.article;
      // A fresh engine runs the same stage again with a hook that throws, and the exception must
      // leave runStage.
      EXPECT_GE(runStage(engine, run.language, stage, [] {}), 1);

      Engine cancelled;
      cancelled.controls.标题框 = run.title;
      cancelled.controls.内容框 = run.article;
      Stages(cancelled).workText() = run.article;
      EXPECT_THROW(runStage(cancelled, run.language, stage, [] { throw Stop{}; }), Stop);
    }
  }
}

// The selection searches the six heaviest terms in every sentence; it lets
// events through at least once per 64 KiB searched or 4096 sentences.
TEST(RunSummary, SelectionReachesEventPointsAsItGoes) {
  for (const HostileRun& run : hostileRuns()) {
    Engine engine;
    engine.controls.标题框 = run.title;
    engine.controls.内容框 = run.article;
    Stages(engine).workText() = run.article;
    const int calls = runStage(engine, run.language, kStages - 1, [] {});
    const int sentences = engine.sentenceTable().rowCount();
    // This is integer division: 9000 rows require at least 2 event points, and fewer than 4096
    // rows require none.
    EXPECT_GE(calls, sentences / 4096) << run.name;
  }
}

}  // namespace
}  // namespace abrivo
