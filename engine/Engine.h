// The summarisation engine: the control state a window shows, the tables the
// stages fill, and the stages themselves as private member functions (run one
// by one through engine/Stages.h). The window owns one Engine and
// abrivo::summarise makes one per call; either sets the control state, calls
// runSummary and reads the results back:
//
//   abrivo::Engine engine;
//   engine.controls.标题框 = gbkHeadline;
//   engine.controls.内容框 = gbkArticle;   // "\r\n" line breaks
//   engine.controls.组合框1 = 1;           // length list: 0..3, -1 for none
//   engine.runSummary();
//   engine.result();          // sizes, keywords, term and sentence rows
//   engine.controls.编辑框1;  // the summary
//   engine.controls.标签2;    // status line, e.g. "原文1124字，摘要298字"
//   engine.controls.标签3;    // keyword line, "关键词： " and three terms
//
// The stages record what a run found in result(); the status and keyword
// lines are rendered from it into the controls for the window.
//
// All text is GBK bytes (see text/TextOps.h). The engine never blocks and
// keeps no globals; the front end may set processEventsHook to let its own
// events run while a long stage works, and progressHook to hear of progress.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <abrivo/abrivo.h>

#include "state/ControlState.h"
#include "state/RunResult.h"
#include "state/Table.h"

namespace abrivo {

class ChineseTermCounter;

// The language test of both methods: Chinese when the text holds "的" or
// more ideographs than ASCII letters, otherwise English when it holds an e of
// either case, otherwise none.
std::optional<Language> detectLanguage(std::string_view text);

class Engine {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- Program-wide state -------------------------------------------------
  ControlState controls;
  // How long the summary may be: the length list (组合框1) applies unless
  // a front end chooses another mode; in the list mode value is unused.
  Length summaryLength;

  // What the stages leave, to read back after a run; the stages alone write
  // it (tests reach it through engine/Stages.h).
  const std::string& workText() const { return m_workText; }
  const RunResult& result() const { return m_result; }
  const Table& sentenceTable() const { return m_sentenceTable; }    // 句 | a | b
  const Table& termTable() const { return m_termTable; }            // 词 | a
  const Table& candidateTable() const { return m_candidateTable; }  // 调整句 | a

  // Set by a front end to dispatch its pending events; called often during
  // the term stages. Empty by default.
  std::function<void()> processEventsHook;
  // Set by a front end to hear each new progress text ("6%" ... "100%"). It
  // is told at the event point after the text changed, once processEventsHook
  // has returned, so a run cancelled there reports nothing further.
  std::function<void(std::string_view)> progressHook;
  void processEvents();

  // The counting method of the Chinese term stage; the engine's own by
  // default. The counter must outlive the engine.
  void setChineseTermCounter(const ChineseTermCounter* counter);

  // --- The start button ---------------------------------------------------
  // One complete run on the text of 内容框. A call made while a run is in
  // progress (from an event dispatched by processEvents) is ignored, so two
  // runs never share workText and the tables.
  void runSummary();
  bool isRunning() const { return m_running; }

 private:
  friend class Stages;

  // --- Stages, in the order of a run --------------------------------------
  void normaliseChinese();
  void normaliseEnglish();
  void buildSentenceTable();
  void cleanSentences(Language language);
  void rebuildWorkText();
  void prepareChineseTermText();
  void prepareEnglishTermText();
  void extractChineseTerms();
  void extractEnglishTerms();
  void sortTermTable();
  void weightTitleTerms();
  void selectChineseSummary();
  void selectEnglishSummary();

  void writeStatusLine(Language language);
  void writeKeywordLine(std::vector<std::string> keywordSlots);
  void showProgress(std::string text);
  void selectSummary(Language language);
  void recordRows(const std::vector<double>& scores, int selected);

  std::string m_workText;
  RunResult m_result;
  std::string m_progress;  // the last progress text shown
  bool m_progressPending = false;
  Table m_sentenceTable;   // 超级列表框2
  Table m_termTable;       // 超级列表框3
  Table m_candidateTable;  // 超级列表框1
  const ChineseTermCounter* m_chineseTermCounter;
  bool m_running = false;
};

}  // namespace abrivo
