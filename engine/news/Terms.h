// The terms of the news method, without a dictionary: English words folded
// to lower case and to a light stem, Chinese runs of ideographs that repeat.
// Function words carry no weight and never become terms.
//
// Tested by tests/news_test.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace abrivo::news {

// What the ranking compares: each sentence as a list of unit ids (repeats
// kept), and the units of the headline. English units are word stems,
// Chinese units pairs of neighbouring ideographs and runs of ASCII letters
// and digits. Function words and pairs holding a function character are no
// units.
struct Units {
  int count = 0;                            // ids are 0 .. count - 1
  std::vector<std::vector<int>> sentences;  // aligned with the sentences
  std::vector<int> title;                   // distinct ids found in the article
};

// A row of the term table: the term and its weight, its occurrences in the
// article, doubled when the headline holds it.
struct TermWeight {
  std::string term;
  std::int64_t weight = 0;
};

Units englishUnits(const std::vector<std::string>& sentences, std::string_view title);

// Terms that occur at least twice, heaviest first (ties: longer, then
// earlier). English terms are lower-case words in their most frequent form;
// Chinese terms are the longest repeated runs of ideographs (2 to 6), cut
// nowhere inside a longer run that repeats as often.
std::vector<TermWeight> englishTerms(const std::vector<std::string>& sentences,
                                     std::string_view title);
// The Chinese units and terms come from one pass over the text.
struct ChineseAnalysis {
  Units units;
  std::vector<TermWeight> terms;
};
ChineseAnalysis analyseChinese(const std::vector<std::string>& sentences, std::string_view title);

// Whether a lower-case English word is a function word.
bool isEnglishFunctionWord(std::string_view word);
// Whether an ideograph is a function character (的, 了, 是, ...).
bool isChineseFunctionChar(char32_t c);

}  // namespace abrivo::news
