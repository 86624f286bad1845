// The direct JSON string writer against nlohmann::json's dump (ensure_ascii
// off, invalid UTF-8 replaced), which it stands in for: the same bytes for
// every text.
#include "frontend/JsonEscape.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace abrivo::frontend {
namespace {

// This is the reference output: compact, quoted, non-ASCII kept as is, and invalid UTF-8 replaced
// by U+FFFD through nlohmann's replace handler.
std::string viaNlohmann(const std::string& text) {
  return nlohmann::ordered_json(text).dump(-1, ' ', false,
                                           nlohmann::ordered_json::error_handler_t::replace);
}

std::string direct(const std::string& text) {
  // A writer that cleared `out` instead of appending would lose this x, and substr(1) would then
  // cut the opening quote, so the comparison would fail.
  std::string out = "x";  // appends to what is there
  appendJsonString(out, text);
  return out.substr(1);
}

TEST(JsonEscape, Cases) {
  // Taking sizeof - 1 keeps the embedded NUL, which would be lost if the string were built from
  // the pointer alone.
  constexpr char kControls[] = "controls \x01\b\t\n\f\r\x1F\x7F and NUL \0 end";
  // The cases cover valid multibyte text, stray lead and continuation bytes, truncated sequences,
  // surrogates, overlong forms, code points above the Unicode range and a text ending inside a
  // sequence.
  const std::string cases[] = {
      "",
      "plain",
      "quote \" and backslash \\ and slash /",
      std::string(kControls, sizeof kControls - 1),
      "\xE7\x9A\x84 \xF0\x9F\x98\x80 \xC3\xA9",
      "bad lead \x80 \xFF \xC0\xAF \xF5\x80",
      "broken \xE4\xB8 then \xE4\xB8\xE4\xB8\xAD",
      "surrogate \xED\xA0\x80 overlong \xE0\x80\x80 too high \xF4\x90\x80\x80",
      "ends inside \xF0\x9F\x98",
  };
  for (const std::string& text : cases) EXPECT_EQ(direct(text), viaNlohmann(text)) << text;
}

TEST(JsonEscape, RandomTexts) {
  // Lone lead and continuation bytes let random joins form both complete and broken sequences
  // across piece boundaries.
  const std::vector<std::string> pieces = {"a",
                                           "Zz ",
                                           "\"",
                                           "\\",
                                           "/",
                                           "\n",
                                           "\r\n",
                                           "\t",
                                           std::string(1, '\0'),
                                           "\x1B",
                                           "\x7F",
                                           "\xE7\x9A\x84",
                                           "\xC3\xA9",
                                           "\xF0\x9F\x98\x80",
                                           "\xEF\xBF\xBD",
                                           "\xE4",
                                           "\xB8",
                                           "\x80",
                                           "\xC2",
                                           "\xED\xA0",
                                           "\xF4\x8F",
                                           "\xF0\x90",
                                           "\xE0\xA0",
                                           "\xFE"};
  std::mt19937 rng(24);
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    // Each round joins round % 30 pieces, from 0 to 29, so round 0 tests the empty text.
    for (int k = round % 30; k > 0; --k) text += pieces[rng() % pieces.size()];
    ASSERT_EQ(direct(text), viaNlohmann(text)) << "round " << round;
  }
  // Arbitrary bytes.
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 0 to 49, with every byte drawn from the same seeded generator.
    std::string text(static_cast<std::size_t>(round % 50), '\0');
    for (char& c : text) c = static_cast<char>(rng());
    ASSERT_EQ(direct(text), viaNlohmann(text)) << "bytes, round " << round;
  }
}

}  // namespace
}  // namespace abrivo::frontend
