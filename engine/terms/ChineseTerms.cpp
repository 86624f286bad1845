// Tested by tests/terms_test.cpp.
#include "terms/ChineseTerms.h"

#include <vector>

#include "Engine.h"

#include "text/TextOps.h"

namespace abrivo {

namespace {
constexpr std::string_view kExcluded = "\xD5\xE2\xB8\xF6";  // 这个
}

std::string progressText(int pass) {
  // The pass as a floored percentage of kTermPasses: with sixteen passes, pass 1 gives 6.25, shown
  // as 6%.
  return toText(floorToInt(pass / static_cast<double>(kTermPasses) * 100.0)) + "%";
}

const ChineseTermCounter& defaultChineseTermCounter() {
  // A function-local static is built on the first call and lives to program exit, so the returned
  // reference outlives every engine.
  static const FastChineseTermCounter counter;
  return counter;
}

void Engine::extractChineseTerms() {
  m_termTable.clearRows();
  const TermStageHooks hooks{[this] { processEvents(); },
                             [this](const std::string& progress) { showProgress(progress); }};
  // The work text moves into the counter; later stages see its cut text.
  CountedTerms counted = m_chineseTermCounter->countAndCut(std::move(m_workText), hooks);
  m_workText = std::move(counted.cutText);
  m_chineseTermCounter->mergeTerms(counted.rows, hooks);

  // Terms holding 这个 are no terms of the subject; the others keep their order.
  for (TermRow& row : counted.rows) {
    if (findText(row.term, kExcluded) == -1)
      m_termTable.setCellText(m_termTable.insertRow(std::move(row.term)), 1, std::move(row.weight));
    processEvents();
  }
  sortTermTable();

  std::vector<std::string> keywordSlots;
  // Always three slots: cell gives the empty text past the last row, so a missing term leaves an
  // empty slot.
  for (int r = 1; r <= 3; ++r) keywordSlots.push_back(m_termTable.cell(r - 1, 0));
  writeKeywordLine(std::move(keywordSlots));
}

}  // namespace abrivo
