// The fast step lists (applyReplacements: blocks, in-place passes) against
// their plain form (replaceAll step by step on the whole text), and one fast
// pass against replaceAll, on arbitrary bytes.
//
// Input: a byte choosing the step list, a repeat count, the lengths of a
// pattern and a replacement, then the pattern, the replacement and the
// text. The text is repeated so that a long one is cut into blocks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "abrivo/internal/prepare/StepLists.h"
#include "abrivo/internal/text/Replacements.h"
#include "abrivo/internal/text/TextOps.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "replacements_fuzz: %s\n", what);
  std::abort();
}

std::vector<std::span<const abrivo::Replacement>> listsFor(unsigned choice) {
  using namespace abrivo::steps;
  switch (choice % 4) {
    case 0:
      return {kChineseNormalisation};
    case 1:
      return {kEnglishNormalisation};
    case 2:
      return {kChineseTermText.begin(), kChineseTermText.end()};
    default:
      return {kEnglishTermText.begin(), kEnglishTermText.end()};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const unsigned choice = data[0];
  const std::size_t repeat = 1 + data[1] % 8;
  std::size_t findSize = data[2] % 8;
  std::size_t replaceSize = data[3] % 12;
  std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
  findSize = std::min(findSize, rest.size());
  const std::string find(rest.substr(0, findSize));
  rest.remove_prefix(findSize);
  replaceSize = std::min(replaceSize, rest.size());
  const std::string replacement(rest.substr(0, replaceSize));
  rest.remove_prefix(replaceSize);

  std::string text;
  text.reserve(rest.size() * repeat);
  for (std::size_t k = 0; k < repeat; ++k) text += rest;
  // Long enough texts go through the blocks.
  if ((choice & 0xC0) == 0xC0)
    while (!rest.empty() && text.size() <= abrivo::kReplacementBlockBytes) text += rest;

  const auto lists = listsFor(choice);
  std::string fast = text;
  abrivo::applyReplacements(fast, lists);
  std::string plain = text;
  abrivo::applyReplacementsStepwise(plain, lists);
  if (fast != plain) fail("applyReplacements differs from the steps one by one");

  std::string scratch;
  fast = text;
  abrivo::replaceAllFast(fast, find, replacement, scratch);
  plain = text;
  abrivo::replaceAll(plain, find, replacement);
  if (fast != plain) fail("replaceAllFast differs from replaceAll");
  return 0;
}
