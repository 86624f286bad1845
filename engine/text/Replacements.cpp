#include "text/Replacements.h"

#include <array>

#include "text/TextOps.h"

namespace abrivo {

namespace {

constexpr Replacement kDigits[] = {
    {"0", " "}, {"1", " "}, {"2", " "}, {"3", " "}, {"4", " "},
    {"5", " "}, {"6", " "}, {"7", " "}, {"8", " "}, {"9", " "},
};

constexpr Replacement kPunctuation[] = {
    {"\xA1\xB0", " "},  // “ → space
    {"\xA1\xB1", " "},  // ” → space
    {"\xA3\xBA", " "},  // ： → space
    {"\xA3\xA1", " "},  // ！ → space
    {"\xA1\xAE", " "},  // ‘ → space
    {"\xA1\xAF", " "},  // ’ → space
    {"\xA3\xA8", " "},  // （ → space
    {"\xA3\xA9", " "},  // ） → space
    {"\xA3\xBB", " "},  // ； → space
    {"\xA3\xBF", " "},  // ？ → space
    {",", " "},         // , → space
};

// 〓 stands in for 的 while the three words that keep their 的 are put back.
constexpr Replacement kParticle[] = {
    {"\xB5\xC4", "\xA1\xFE"},                    // 的 → 〓
    {"\xA1\xFE\xC8\xB7", "\xB5\xC4\xC8\xB7"},    // 〓确 → 的确
    {"\xB1\xEA\xA1\xFE", "\xB1\xEA\xB5\xC4"},    // 标〓 → 标的
    {"\xC4\xBF\xA1\xFE", "\xC4\xBF\xB5\xC4"},    // 目〓 → 目的
    {"\xA1\xFE", " "},                           // 〓 → space
    {"\xB8\xC4\xB8\xEF", " \xB8\xC4\xB8\xEF "},  // 改革 → " 改革 "
    {"\xD6\xC6\xB6\xC8", " \xD6\xC6\xB6\xC8 "},  // 制度 → " 制度 "
};

}  // namespace

const std::span<const Replacement> kDigitSteps(kDigits);
const std::span<const Replacement> kPunctuationSteps(kPunctuation);
const std::span<const Replacement> kParticleSteps(kParticle);

namespace {

using Lists = StepLists;

void runSteps(std::string& text, Lists lists, std::string& scratch,
              const std::function<void()>& betweenSteps) {
  for (const std::span<const Replacement> steps : lists) {
    for (const Replacement& step : steps) {
      replaceAllFast(text, step.find, step.replace, scratch);
      if (betweenSteps) betweenSteps();
    }
  }
}

// The bytes that no step has in find or replace, digits left out.
std::array<bool, 256> untouchedBytes(Lists lists) {
  std::array<bool, 256> untouched;
  untouched.fill(true);
  for (char c = '0'; c <= '9'; ++c) untouched[static_cast<unsigned char>(c)] = false;
  for (const std::span<const Replacement> steps : lists) {
    for (const Replacement& step : steps) {
      for (const char c : step.find) untouched[static_cast<unsigned char>(c)] = false;
      for (const char c : step.replace) untouched[static_cast<unsigned char>(c)] = false;
    }
  }
  return untouched;
}

// Where the block that starts at `start` (a step) ends: just after the first
// character of untouched bytes (one byte below 0x80, or two) that ends at
// least kReplacementBlockBytes after start; the end of the text when there
// is none.
std::size_t blockEnd(std::string_view text, std::size_t start,
                     const std::array<bool, 256>& untouched) {
  if (text.size() - start <= kReplacementBlockBytes) return text.size();
  const auto ok = [&](std::size_t k) { return untouched[static_cast<unsigned char>(text[k])]; };
  for (std::size_t i = stepFrom(text, start, start + kReplacementBlockBytes); i < text.size();) {
    const std::size_t size = charSize(text, i);
    if (size == 1 ? static_cast<unsigned char>(text[i]) < 0x80 && ok(i)
                  : size == 2 && ok(i) && ok(i + 1))
      return i + size;
    i += size;
  }
  return text.size();
}

}  // namespace

void applyReplacements(std::string& text, std::span<const Replacement> steps,
                       const std::function<void()>& betweenSteps) {
  applyReplacements(text, Lists(&steps, 1), betweenSteps);
}

void applyReplacements(std::string& text, std::initializer_list<std::span<const Replacement>> lists,
                       const std::function<void()>& betweenSteps) {
  applyReplacements(text, Lists(lists.begin(), lists.size()), betweenSteps);
}

void applyReplacements(std::string& text, Lists lists, const std::function<void()>& betweenSteps) {
  std::string scratch;
  if (text.size() <= kReplacementBlockBytes) {
    runSteps(text, lists, scratch, betweenSteps);
    return;
  }
  const std::array<bool, 256> untouched = untouchedBytes(lists);
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::string block;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = blockEnd(text, start, untouched);
    if (start == 0 && end == text.size()) {  // one block: no copies
      runSteps(text, lists, scratch, betweenSteps);
      return;
    }
    block.assign(text, start, end - start);
    runSteps(block, lists, scratch, betweenSteps);
    out += block;
    start = end;
  }
  text.swap(out);
}

void applyReplacementsStepwise(std::string& text, Lists lists) {
  for (const std::span<const Replacement> steps : lists)
    for (const Replacement& step : steps) replaceAll(text, step.find, step.replace);
}

}  // namespace abrivo
