#include "text/Replacements.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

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

// --- Runs of word steps -------------------------------------------------
//
// A step " w " -> " " with w of ASCII letters removes the word w wherever it
// stands between two spaces. A run of such steps for different words is
// applied to the words of the text instead of pass by pass: the text is
// split at its spaces (those on a character step) into words and the runs of
// spaces between them, and each step removes, left to right, every word w
// with a space before it that no match of the same step took and a space
// after it. A match takes the last space before the word and the first after
// it and leaves one space, so the two runs of spaces merge less one; a match
// right after another one of the same step finds the first space after the
// other taken, as the pass, which never looks at what it wrote, would.

bool isWordStep(const Replacement& step) {
  if (step.replace != " " || step.find.size() < 3 || step.find.front() != ' ' ||
      step.find.back() != ' ')
    return false;
  for (const char c : step.find.substr(1, step.find.size() - 2))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

std::string_view wordOf(const Replacement& step) {
  return step.find.substr(1, step.find.size() - 2);
}

void removeWords(std::string& text, std::span<const Replacement> steps) {
  constexpr std::uint32_t kNone32 = 0xFFFFFFFF;
  struct Word {
    std::uint32_t start, size;
    std::uint32_t spacesAfter;
    std::uint32_t prev, next;  // in the text as it is; kNone32 at the ends
    std::uint32_t sameStep;    // the next word of the same step, in text order
    std::uint32_t matchedIn;   // the step that matched it; kNone32 for none
  };
  // The steps by the size and first letter of their word, chained.
  std::array<std::uint8_t, 16 * 128> firstStep{};  // step + 1, 0 for none
  std::vector<std::uint8_t> nextStep(steps.size(), 0);
  for (std::size_t k = steps.size(); k-- > 0;) {
    const std::string_view w = wordOf(steps[k]);
    std::uint8_t& head = firstStep[w.size() * 128 + static_cast<unsigned char>(w[0])];
    nextStep[k] = head;
    head = static_cast<std::uint8_t>(k + 1);
  }
  std::vector<std::uint32_t> head(steps.size(), kNone32);  // first word of each step
  std::vector<std::uint32_t> tail(steps.size(), kNone32);

  // Where the text has no byte of 0x80 or more, every byte is a character
  // and a space is found by memchr; otherwise the characters are walked.
  const std::size_t n = text.size();
  const char* d = text.data();
  std::uint64_t high = 0;
  std::size_t at = 0;
  for (; at + 8 <= n; at += 8) {
    std::uint64_t block;
    std::memcpy(&block, d + at, sizeof block);
    high |= block;
  }
  for (; at < n; ++at) high |= static_cast<unsigned char>(d[at]);
  const bool ascii = (high & 0x8080808080808080ULL) == 0;
  const auto wordEnd = [&](std::size_t i) {
    if (ascii) {
      const void* space = std::memchr(d + i, ' ', n - i);
      return space ? static_cast<std::size_t>(static_cast<const char*>(space) - d) : n;
    }
    while (i < n && d[i] != ' ')
      i += static_cast<unsigned char>(d[i]) < 0x80 ? 1 : charSize(text, i);
    return i;
  };

  std::vector<Word> words;
  words.reserve(n / 5 + 1);
  std::uint32_t leadingSpaces = 0;
  std::size_t i = 0;
  while (i < n && d[i] == ' ') ++i, ++leadingSpaces;
  bool any = false;
  while (i < n) {
    const std::size_t start = i;
    i = wordEnd(i);
    const auto w = static_cast<std::uint32_t>(words.size());
    Word word{static_cast<std::uint32_t>(start),
              static_cast<std::uint32_t>(i - start),
              0,
              w == 0 ? kNone32 : w - 1,
              kNone32,
              kNone32,
              kNone32};
    while (i < n && d[i] == ' ') ++i, ++word.spacesAfter;
    const auto first = static_cast<unsigned char>(d[start]);
    if (word.size < 16 && first < 128) {
      const std::string_view bytes(d + start, word.size);
      for (std::uint8_t k = firstStep[word.size * 128 + first]; k != 0; k = nextStep[k - 1]) {
        if (std::memcmp(wordOf(steps[k - 1]).data(), bytes.data(), bytes.size()) != 0) continue;
        (tail[k - 1u] == kNone32 ? head[k - 1u] : words[tail[k - 1u]].sameStep) = w;
        tail[k - 1u] = w;
        any = true;
        break;
      }
    }
    if (w > 0) words.back().next = w;
    words.push_back(word);
  }
  if (!any) return;

  std::vector<std::uint32_t> matched;
  for (std::uint32_t k = 0; k < steps.size(); ++k) {
    matched.clear();
    for (std::uint32_t w = head[k]; w != kNone32; w = words[w].sameStep) {
      Word& word = words[w];
      const std::uint32_t before =
          word.prev == kNone32 ? leadingSpaces : words[word.prev].spacesAfter;
      const std::uint32_t taken = word.prev != kNone32 && words[word.prev].matchedIn == k ? 1 : 0;
      if (before > taken && word.spacesAfter > 0) {
        word.matchedIn = k;
        matched.push_back(w);
      }
    }
    for (const std::uint32_t w : matched) {
      const Word& word = words[w];
      std::uint32_t& before = word.prev == kNone32 ? leadingSpaces : words[word.prev].spacesAfter;
      before = before + word.spacesAfter - 1;
      if (word.prev != kNone32) words[word.prev].next = word.next;
      if (word.next != kNone32) words[word.next].prev = word.prev;
    }
  }

  // Each match took a word and one space: the first space after the word,
  // as all spaces are alike. The rest moves up in place.
  char* out = text.data();
  std::size_t write = 0;
  std::size_t read = 0;
  for (const Word& word : words) {
    if (word.matchedIn == kNone32) continue;
    std::memmove(out + write, out + read, word.start - read);
    write += word.start - read;
    read = word.start + word.size + 1;
  }
  std::memmove(out + write, out + read, n - read);
  text.resize(write + n - read);
}

// The end of the run of word steps that starts at steps[begin]: steps of
// different words of at most 15 letters, at most 255 of them.
std::size_t wordRunEnd(std::span<const Replacement> steps, std::size_t begin) {
  std::size_t end = begin;
  while (end < steps.size() && end - begin < 255 && isWordStep(steps[end]) &&
         wordOf(steps[end]).size() < 16) {
    bool repeated = false;
    for (std::size_t k = begin; k < end && !repeated; ++k)
      repeated = wordOf(steps[k]) == wordOf(steps[end]);
    if (repeated) break;
    ++end;
  }
  return end;
}

void runSteps(std::string& text, Lists lists, std::string& scratch,
              const std::function<void()>& betweenSteps) {
  for (const std::span<const Replacement> steps : lists) {
    for (std::size_t k = 0; k < steps.size();) {
      // Two or more word steps in a row go over the words at once.
      if (const std::size_t end = wordRunEnd(steps, k); end >= k + 2) {
        removeWords(text, steps.subspan(k, end - k));
        for (; k < end; ++k)
          if (betweenSteps) betweenSteps();
        continue;
      }
      replaceAllFast(text, steps[k].find, steps[k].replace, scratch);
      if (betweenSteps) betweenSteps();
      ++k;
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
