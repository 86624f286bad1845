// Tested by tests/terms_test.cpp.
#include "terms/EnglishTerms.h"

#include <cstdint>
#include <functional>
#include <string_view>

#include "Engine.h"
#include "text/TextOps.h"

namespace abrivo {

namespace {

struct SuffixRule {
  std::string_view suffix;
  std::string_view replacement;
};

constexpr SuffixRule kSuffixRules[] = {
    {"ness", ""}, {"less", ""}, {"ies", "y"}, {"ly", ""}, {"ing", ""}, {"s", ""},
};

constexpr int kMinRepeats = 3;
constexpr int kMinTermBytes = 3;
// The window's events are let through at least this often while words are
// stripped and counted.
constexpr std::size_t kWordsBetweenEvents = 2048;

}  // namespace

// A rule applies when the last occurrence of its suffix (case-sensitive,
// starting on a character step) ends the word: that is, when the word ends
// with the suffix and the suffix starts on a step.
const SuffixRule* suffixRuleFor(std::string_view word) {
  for (const SuffixRule& rule : kSuffixRules) {
    if (!word.ends_with(rule.suffix)) continue;
    const std::size_t stem = word.size() - rule.suffix.size();
    if (stepFrom(word, 0, stem) == stem) return &rule;
  }
  return nullptr;
}

std::string stripSuffix(std::string_view word) {
  std::string stripped(word);
  stripSuffixInPlace(stripped);
  return stripped;
}

void stripSuffixInPlace(std::string& word) {
  if (const SuffixRule* rule = suffixRuleFor(word)) {
    word.resize(word.size() - rule->suffix.size());
    word += rule->replacement;
  }
}

// The words go into an open-addressing table of their entries in counts,
// which grows at half full: one probe or two a word, no node to allocate.
std::vector<WordCount> countRepeats(const std::vector<std::string>& words,
                                    const std::function<void()>& tick) {
  std::vector<WordCount> counts;
  std::vector<std::size_t> hashes;       // of counts[k].word
  std::vector<std::uint32_t> slots(64);  // entry + 1, 0 when free
  const std::hash<std::string_view> hash;
  const auto place = [&](std::size_t h, std::uint32_t entry) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = h & mask;
    while (slots[i] != 0) i = (i + 1) & mask;
    slots[i] = entry + 1;
  };
  std::size_t done = 0;
  for (const std::string& word : words) {
    if (tick && ++done % kWordsBetweenEvents == 0) tick();
    if (word.empty()) continue;
    const std::size_t h = hash(word);
    const std::size_t mask = slots.size() - 1;
    std::size_t i = h & mask;
    for (; slots[i] != 0; i = (i + 1) & mask) {
      const std::uint32_t entry = slots[i] - 1;
      if (hashes[entry] == h && counts[entry].word == word) break;
    }
    if (slots[i] != 0) {
      ++counts[slots[i] - 1].repeats;
      continue;
    }
    slots[i] = static_cast<std::uint32_t>(counts.size() + 1);
    counts.push_back({word, 0});
    hashes.push_back(h);
    if (counts.size() * 2 > slots.size()) {
      slots.assign(slots.size() * 2, 0);
      for (std::size_t k = 0; k < counts.size(); ++k)
        place(hashes[k], static_cast<std::uint32_t>(k));
    }
  }
  return counts;
}

void Engine::extractEnglishTerms() {
  m_termTable.clearRows();
  std::vector<std::string> words = splitText(m_workText, " ");
  std::size_t done = 0;
  for (std::string& word : words) {
    stripSuffixInPlace(word);
    if (++done % kWordsBetweenEvents == 0) processEvents();
  }

  for (WordCount& entry : countRepeats(words, [this] { processEvents(); })) {
    if (entry.repeats >= kMinRepeats && textLength(entry.word) >= kMinTermBytes) {
      const int row = m_termTable.insertRow(std::move(entry.word));
      m_termTable.setCellText(row, 1, toText(entry.repeats));
    }
    if (++done % kWordsBetweenEvents == 0) processEvents();
  }
  processEvents();
  showProgress("100%");

  sortTermTable();

  std::vector<std::string> keywordSlots;
  for (int r = 1; r <= 3; ++r) {
    const std::string& term = m_termTable.cell(r - 1, 0);
    processEvents();
    if (findText(m_workText, term) != -1) keywordSlots.push_back(term);
  }
  writeKeywordLine(std::move(keywordSlots));
}

}  // namespace abrivo
