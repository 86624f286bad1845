// The seam of the Chinese term stage: how it counts and cuts its candidates
// and merges the terms it found. A counting method sees only the term text
// and two hooks, never the engine, so that a plain reference method and the
// fast one run side by side and are compared (tests/term_counting_test.cpp),
// and a further method plugs in without touching the engine:
//
//   class MyCounter final : public abrivo::ChineseTermCounter { ... };
//   const MyCounter counter;
//   engine.setChineseTermCounter(&counter);  // must outlive the engine
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace abrivo {

// The heaviest a term weight gets, the largest 32-bit integer: a merge of
// contained terms or the headline's doubling that would pass it stops there,
// so that weights stay integers that every ordering tells apart and that no
// sum of a few of them overflows.
inline constexpr double kMaxTermWeight = 2147483647.0;

// x limited to 0 .. kMaxTermWeight (NaN to 0).
inline double clampWeight(double x) {
  return x > 0 ? (x < kMaxTermWeight ? x : kMaxTermWeight) : 0.0;
}

// A row of the term table: the term and its weight, as its cell holds it.
struct TermRow {
  std::string term;
  std::string weight;
  friend bool operator==(const TermRow&, const TermRow&) = default;
};

// What the sixteen passes give: the terms in order of insertion, each with
// its count, and the term text with every counted occurrence cut to one space.
struct CountedTerms {
  std::vector<TermRow> rows;
  std::string cutText;
};

// events lets a front end's events run; it may throw to cancel the run.
// progress receives the progress text after each pass ("6%" ... "100%").
struct TermStageHooks {
  std::function<void()> events;
  std::function<void(const std::string&)> progress;
};

class ChineseTermCounter {
 public:
  virtual ~ChineseTermCounter() = default;
  // The sixteen passes over the term text, longest runs first.
  virtual CountedTerms countAndCut(std::string termText, const TermStageHooks& hooks) const = 0;
  // Hands the weight of every term to each other term that it contains and
  // removes the contained term from the container's text.
  virtual void mergeTerms(std::vector<TermRow>& rows, const TermStageHooks& hooks) const = 0;
};

}  // namespace abrivo
