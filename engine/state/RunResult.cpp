/*
 * Turns a run's recorded values into the keyword list and the two window lines, splicing the GBK
 * byte constants around the numbers and slots.
 */
#include "state/RunResult.h"

#include "text/Gbk.h"

namespace abrivo {

std::vector<std::string> RunResult::keywords() const {
  std::vector<std::string> nonEmpty;
  for (const std::string& slot : keywordSlots)
    if (!slot.empty()) nonEmpty.push_back(slot);
  return nonEmpty;
}

std::string renderStatusLine(std::int64_t articleSize, std::int64_t summarySize) {
  return std::string(gbk::kStatusOriginal) + std::to_string(articleSize) +
         std::string(gbk::kStatusSummary) + std::to_string(summarySize) +
         std::string(gbk::kStatusChars);
}

std::string renderKeywordLine(const std::vector<std::string>& keywordSlots) {
  std::string line(gbk::kKeywordPrefix);
  // Every slot, empty ones included, gets a trailing space.
  for (const std::string& slot : keywordSlots) line += slot + " ";
  return line;
}

}  // namespace abrivo
