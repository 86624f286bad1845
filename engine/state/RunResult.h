// What a run found, as typed values: the two sizes, the keywords, and the
// final rows of the term and sentence tables. The stages record it as they
// go; the window's status and keyword lines are rendered from it, and the
// public API copies it. Texts are GBK bytes.
//
// Tested by tests/driver_test.cpp.
#pragma once

#include <abrivo/abrivo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace abrivo {

struct TermResult {
  std::string text;
  double weight = 0;  // occurrences; doubled when the headline holds the term
};

struct SentenceResult {
  std::string text;
  double score = 0;  // what the six heaviest terms and the opening penalties gave
  int rank = 0;      // 1 for the best sentence
  int position = 0;  // 0 for the first sentence of the article
  bool selected = false;
};

struct RunResult {
  std::optional<Language> language;  // nullopt: the run found neither and stopped
  // The article and the summary: characters of Chinese, bytes of English.
  std::int64_t articleSize = 0;
  std::int64_t summarySize = 0;
  // The terms of the keyword line in its order. A Chinese line always has
  // three: the first three rows of the term table, empty where there is no
  // row or the term became empty. An English line has the terms of the first
  // three rows that the text still holds.
  std::vector<std::string> keywordSlots;
  std::vector<TermResult> terms;          // in table order
  std::vector<SentenceResult> sentences;  // in rank order

  // The keywords: the slots that are not empty.
  std::vector<std::string> keywords() const;
};

// "原文N字，摘要M字", as the status line shows it after a run.
std::string renderStatusLine(std::int64_t articleSize, std::int64_t summarySize);
// "关键词： " and each slot followed by a space.
std::string renderKeywordLine(const std::vector<std::string>& keywordSlots);

}  // namespace abrivo
