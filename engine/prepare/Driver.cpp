// The start button: the language test, the stages of each path in order, the
// hand-over of workText, the status and keyword lines and the progress.
//
// Tested by tests/driver_test.cpp.
#include <utility>

#include "Engine.h"
#include "text/Gbk.h"
#include "text/Script.h"
#include "text/TextOps.h"

namespace abrivo {

namespace {

// Keeps the running flag set for exactly the span of one run.
class RunGuard {
 public:
  explicit RunGuard(bool& flag) : m_flag(flag) { m_flag = true; }
  ~RunGuard() { m_flag = false; }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

 private:
  bool& m_flag;
};

}  // namespace

std::optional<Language> detectLanguage(std::string_view text) {
  if (findText(text, gbk::kDe) != -1) return Language::Chinese;
  // A short Chinese item may lack 的, and may quote a Latin name with an e.
  if (ideographsOutnumberLetters(text)) return Language::Chinese;
  if (findText(text, "e") != -1) return Language::English;
  return std::nullopt;
}

void Engine::runSummary() {
  if (m_running) return;
  RunGuard guard(m_running);

  m_workText = controls.内容框;
  controls.编辑框1.clear();
  m_result = {};
  m_progress.clear();
  m_progressPending = false;
  const std::optional<Language> language = detectLanguage(m_workText);
  if (!language) return;
  m_result.language = language;

  if (*language == Language::Chinese) {
    normaliseChinese();
    buildSentenceTable();
    cleanSentences(Language::Chinese);
    rebuildWorkText();
    prepareChineseTermText();
    extractChineseTerms();
    weightTitleTerms();
    selectChineseSummary();
  } else {
    normaliseEnglish();
    buildSentenceTable();
    cleanSentences(Language::English);
    rebuildWorkText();
    prepareEnglishTermText();
    extractEnglishTerms();
    weightTitleTerms();
    selectEnglishSummary();
  }
  writeStatusLine(*language);
}

void Engine::rebuildWorkText() {
  m_workText.clear();
  const int rows = m_sentenceTable.rowCount();
  for (int i = 1; i <= rows; ++i) {
    m_workText += m_sentenceTable.cell(i - 1, 0);
    if (i % 4096 == 0) processEvents();
  }
}

void Engine::writeStatusLine(Language language) {
  int n = textSize(controls.内容框);
  int m = textSize(controls.编辑框1);
  if (language == Language::Chinese) {
    n = floorToInt(n / 2.0);
    m = floorToInt(m / 2.0);
  }
  m_result.articleSize = n;
  m_result.summarySize = m;
  controls.标签2 = renderStatusLine(n, m);
}

void Engine::writeKeywordLine(std::vector<std::string> keywordSlots) {
  m_result.keywordSlots = std::move(keywordSlots);
  controls.标签3 = renderKeywordLine(m_result.keywordSlots);
}

void Engine::showProgress(std::string text) {
  controls.标签2 = text;
  if (text == m_progress) return;
  m_progress = std::move(text);
  m_progressPending = true;
}

void Engine::processEvents() {
  if (processEventsHook) processEventsHook();
  if (m_progressPending) {
    m_progressPending = false;
    if (progressHook) progressHook(m_progress);
  }
}

}  // namespace abrivo
