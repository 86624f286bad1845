// Summary selection: sentences scored by the six heaviest terms they hold,
// ranked, taken best first while they fit the byte budget, and written out
// in text order. Each term is prepared for searching once, so the scoring
// costs about the text's length six times however long a term is; events
// are let through every few thousand rows or 64 KiB searched.
//
// Tested by tests/select_test.cpp.
#include <algorithm>
#include <climits>

#include "Engine.h"
#include "terms/RowOrdering.h"
#include "text/Gbk.h"
#include "text/Replacements.h"
#include "text/TextOps.h"

namespace abrivo {

namespace {

constexpr int kScoringTerms = 6;
constexpr int kRowsBetweenEvents = 4096;
constexpr std::size_t kBytesBetweenEvents = std::size_t{1} << 16;

// A numeral, 、 or ： in the first two characters marks an enumerated or
// labelled opening (一、, 第二, 三是), which rarely makes a good summary line.
struct OpeningPenalty {
  std::string_view text;
  double divisor;
};

constexpr OpeningPenalty kOpeningPenalties[] = {
    {"\xD2\xBB", 3},  // 一
    {"\xB6\xFE", 3},  // 二
    {"\xC8\xFD", 3},  // 三
    {"\xCB\xC4", 3},  // 四
    {"\xCE\xE5", 3},  // 五
    {"\xC1\xF9", 3},  // 六
    {"\xC6\xDF", 3},  // 七
    {"\xB0\xCB", 3},  // 八
    {"\xBE\xC5", 3},  // 九
    {"\xCA\xAE", 3},  // 十
    {"\xA1\xA2", 3},  // 、
    {"\xA3\xBA", 2},  // ：
};

// Quotation marks go, and a full-width semicolon ends a sentence.
constexpr Replacement kAssemblySteps[] = {
    {"\xA1\xB0", ""},          // “
    {"\xA1\xB1", ""},          // ”
    {"\"", ""},                // "
    {"\xA3\xBB", "\xA1\xA3"},  // ； → 。
};

// Byte budget for the current item of the length list.
double listBudgetBytes(int index, Language language) {
  if (index >= 0 && index <= 3) return 400 + 200 * index;
  return language == Language::Chinese ? 600 : 400;
}

// Byte budget of a length mode other than a sentence count. N characters
// are 2N bytes, the list's own rule; a share is of the article's size as
// the status line counts it (characters of Chinese, bytes of English).
double budgetBytes(const Length& length, int listIndex, int articleBytes, Language language) {
  switch (length.mode) {
    case Length::Mode::Chars:
      return 2 * length.value;
    case Length::Mode::Ratio: {
      const double unit = language == Language::Chinese ? 2 : 1;
      const double size =
          language == Language::Chinese ? floorToInt(articleBytes / 2.0) : articleBytes;
      return unit * size * length.value / 100.0;
    }
    default:
      return listBudgetBytes(listIndex, language);
  }
}

bool exceedsBudget(int length, double budget, Language language) {
  if (language == Language::Chinese) return length - budget > 0.0000001;
  return length > budget;
}

}  // namespace

void Engine::selectChineseSummary() {
  selectSummary(Language::Chinese);
}

void Engine::selectEnglishSummary() {
  selectSummary(Language::English);
}

void Engine::selectSummary(Language language) {
  const int n = m_sentenceTable.rowCount();
  const auto events = [this] { processEvents(); };

  std::vector<TextFinder> terms;
  for (int j = 1; j <= kScoringTerms; ++j) terms.emplace_back(m_termTable.cell(j - 1, 0));
  std::size_t searched = 0;
  for (int i = 1; i <= n; ++i) {
    const std::string& sentence = m_sentenceTable.cell(i - 1, 0);
    for (int j = 1; j <= kScoringTerms; ++j) {
      searched += sentence.size();
      if (!terms[static_cast<std::size_t>(j - 1)].foundIn(sentence)) continue;
      m_sentenceTable.setNumber(i - 1, 1,
                                m_sentenceTable.number(i - 1, 1) + m_termTable.number(j - 1, 1));
    }
    if (searched >= kBytesBetweenEvents || i % kRowsBetweenEvents == 0) {
      searched = 0;
      processEvents();
    }
  }

  if (language == Language::Chinese) {
    for (int i = 1; i <= n; ++i) {
      const std::string opening = leftText(m_sentenceTable.cell(i - 1, 0), 4);
      for (const OpeningPenalty& penalty : kOpeningPenalties) {
        if (findText(opening, penalty.text) == -1) continue;
        m_sentenceTable.setNumber(i - 1, 1, m_sentenceTable.number(i - 1, 1) / penalty.divisor);
      }
      if (i % kRowsBetweenEvents == 0) processEvents();
    }
  }

  sortRows(m_sentenceTable, 1, events);
  std::vector<double> scores(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    scores[static_cast<std::size_t>(k - 1)] = m_sentenceTable.number(k - 1, 1);
    m_sentenceTable.setNumber(k - 1, 1, k);
    if (k % kRowsBetweenEvents == 0) processEvents();
  }

  const int rows = m_sentenceTable.rowCount();
  int count = 0;
  if (summaryLength.mode == Length::Mode::Sentences) {
    count = std::min(rows, static_cast<int>(summaryLength.value));
  } else {
    const double budget =
        budgetBytes(summaryLength, controls.组合框1, textSize(controls.内容框), language);
    long long chosen = 0;  // the size of the sentences taken so far
    for (int m = 1; m <= rows; ++m) {
      ++count;
      chosen += textSize(m_sentenceTable.cell(m - 1, 0));
      if (exceedsBudget(static_cast<int>(std::min<long long>(chosen, INT_MAX)), budget, language)) {
        --count;
        break;
      }
      if (m % kRowsBetweenEvents == 0) processEvents();
    }
  }
  if (count == 0) count = 1;

  m_candidateTable.clearRows();
  for (int w = 1; w <= count; ++w) {
    // Later sentences get smaller keys, so sorting by key restores text order.
    const int row = m_candidateTable.insertRow(m_sentenceTable.cellText(w - 1, 0));
    m_candidateTable.setNumber(row, 1, 999999 - m_sentenceTable.number(w - 1, 2));
    if (w % kRowsBetweenEvents == 0) processEvents();
  }
  sortRows(m_candidateTable, 1, events);

  std::string summary;
  const int candidates = m_candidateTable.rowCount();
  for (int r = 0; r < candidates; ++r) summary += m_candidateTable.cell(r, 0);
  processEvents();
  applyReplacements(summary, kAssemblySteps, events);
  controls.编辑框1 = std::move(summary);
  recordRows(scores, count);
}

void Engine::recordRows(const std::vector<double>& scores, int selected) {
  m_result.terms.clear();
  m_result.terms.reserve(static_cast<std::size_t>(m_termTable.rowCount()));
  for (int r = 0; r < m_termTable.rowCount(); ++r)
    m_result.terms.push_back({m_termTable.cell(r, 0), m_termTable.number(r, 1)});
  // The sentence table is in rank order, and its first rows make the summary.
  m_result.sentences.clear();
  m_result.sentences.reserve(static_cast<std::size_t>(m_sentenceTable.rowCount()));
  for (int r = 0; r < m_sentenceTable.rowCount(); ++r) {
    const int rank = static_cast<int>(m_sentenceTable.number(r, 1));
    m_result.sentences.push_back({m_sentenceTable.cell(r, 0), scores[static_cast<std::size_t>(r)],
                                  rank, static_cast<int>(m_sentenceTable.number(r, 2)),
                                  rank <= selected});
  }
}

}  // namespace abrivo
