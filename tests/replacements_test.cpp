// The fast step lists against their plain form: applyReplacements (blocks of
// the text, in-place passes) must leave exactly what replaceAll applied step
// by step to the whole text leaves, on the conformance articles, on those
// articles joined into texts of many blocks, and on random texts made of the
// very bytes the steps look for.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "abrivo/internal/prepare/StepLists.h"
#include "abrivo/internal/text/Encoding.h"
#include "abrivo/internal/text/Replacements.h"
#include "abrivo/internal/text/TextOps.h"

namespace abrivo {
namespace {

struct NamedLists {
  const char* name;
  std::vector<std::span<const Replacement>> lists;
};

std::vector<NamedLists> engineLists() {
  return {
      {"Chinese normalisation", {steps::kChineseNormalisation}},
      {"English normalisation", {steps::kEnglishNormalisation}},
      {"Chinese term text", {steps::kChineseTermText.begin(), steps::kChineseTermText.end()}},
      {"English term text", {steps::kEnglishTermText.begin(), steps::kEnglishTermText.end()}},
      {"shared lists", {kPunctuationSteps, kDigitSteps, kParticleSteps}},
  };
}

// Both paths on one text; the first few bytes where they part are shown.
void expectSameResult(const NamedLists& named, const std::string& text, const std::string& what) {
  std::string fast = text;
  applyReplacements(fast, named.lists);
  std::string plain = text;
  applyReplacementsStepwise(plain, named.lists);
  if (fast == plain) return;
  std::size_t i = 0;
  while (i < fast.size() && i < plain.size() && fast[i] == plain[i]) ++i;
  ADD_FAILURE() << named.name << " on " << what << " (" << text.size()
                << " bytes): results part at byte " << i << " of " << plain.size() << "\n"
                << "  fast:  " << nlohmann::json(gb18030ToUtf8Lenient(fast.substr(i, 40))).dump()
                << "\n  plain: "
                << nlohmann::json(gb18030ToUtf8Lenient(plain.substr(i, 40))).dump();
}

std::vector<std::string> conformanceArticles() {
  std::ifstream in(ABRIVO_CONFORMANCE_FILE);
  std::vector<std::string> articles;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const auto input = nlohmann::json::parse(line);
    articles.push_back(
        toEngineLineBreaks(utf8ToGb18030Lenient(input.at("content").get<std::string>())));
  }
  return articles;
}

TEST(Replacements, FastEqualsStepwiseOnConformanceArticles) {
  const std::vector<std::string> articles = conformanceArticles();
  ASSERT_EQ(articles.size(), 100u);
  std::string all;
  for (const std::string& article : articles) all += article;
  ASSERT_GT(all.size(), 4 * kReplacementBlockBytes);  // many blocks
  for (const NamedLists& named : engineLists()) {
    for (std::size_t k = 0; k < articles.size(); ++k)
      expectSameResult(named, articles[k], "article " + std::to_string(k));
    expectSameResult(named, all, "all articles joined");
  }
}

// Random texts of the pieces the steps are made of, their single bytes,
// digits, lead bytes without a second byte, four-byte sequences, characters
// that no step touches (where blocks end) and plain ASCII.
std::string randomText(const NamedLists& named, std::mt19937& rng, std::size_t size) {
  std::vector<std::string> pieces = {
      "x", "Q", "\xB0\xA1", "\xB0", "\x81", "\x81\x30", "\x81\x30\x81\x30",
      "0", "7", " ",        "  ",   "\r\n", "\r",       "\n",
      "a", "e", "\xA1",     "\xA3", "\xFE"};
  for (const auto& steps : named.lists) {
    for (const Replacement& step : steps) {
      pieces.emplace_back(step.find);
      pieces.emplace_back(step.replace);
      pieces.emplace_back(step.find.substr(0, 1));
      pieces.emplace_back(step.find.substr(step.find.size() / 2));
    }
  }
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::string text;
  while (text.size() < size) text += pieces[pick(rng)];
  return text;
}

TEST(Replacements, FastEqualsStepwiseOnRandomTexts) {
  std::mt19937 rng(24);
  for (const NamedLists& named : engineLists()) {
    for (int round = 0; round < 40; ++round) {
      // Short texts are one block; long ones are cut into blocks.
      const std::size_t size = round % 4 == 0 ? 5 * kReplacementBlockBytes : 64 + round * 97;
      expectSameResult(named, randomText(named, rng, size), "random text " + std::to_string(round));
    }
  }
}

// One step alone, in place (shrinking or equal) and into the scratch
// buffer (growing), with patterns cut from the text itself.
TEST(Replacements, ReplaceAllFastEqualsReplaceAll) {
  std::mt19937 rng(7);
  const NamedLists named{"pieces", {steps::kChineseNormalisation, steps::kEnglishTermText[0]}};
  std::string scratch;
  for (int round = 0; round < 400; ++round) {
    const std::string text = randomText(named, rng, 1 + round * 5);
    const std::size_t at = rng() % text.size();
    const std::string find = text.substr(at, 1 + rng() % 6);
    const std::string replacement = text.substr(rng() % text.size(), rng() % 9);
    std::string fast = text;
    replaceAllFast(fast, find, replacement, scratch);
    std::string plain = text;
    replaceAll(plain, find, replacement);
    ASSERT_EQ(fast, plain) << "round " << round;
  }
}

}  // namespace
}  // namespace abrivo
