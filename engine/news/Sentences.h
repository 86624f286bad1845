// The sentences of the news method: exact spans of the article, found
// without cutting numbers, times, abbreviations, initials, addresses or
// quotations.
//
// Tested by tests/news_test.cpp.
#pragma once

#include <abrivo/abrivo.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/Script.h"

namespace abrivo::news {

// One sentence: bytes [begin, end) of the text, trimmed of whitespace, and
// the paragraph it stands in (0 for the first).
struct SentenceSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  int paragraph = 0;
};

// The sentences of a UTF-8 text with "\n" line breaks, in text order. Only
// spans holding a letter or an ideograph count as sentences, and a bullet
// "•" after whitespace starts one.
//
// Chinese: a sentence ends after 。！？； (or ! ? ;) and the closing quotes and
// brackets that follow, unless a quotation is still open, and at every line
// end. English: a sentence ends after . ! ? and their closing quotes when
// whitespace and a capital, a digit or an opening quote follow, unless the
// full stop ends an abbreviation or an initial ("Mr.", "Oct.", "J.", "U.S.")
// or a quotation is open; a line end ends a sentence unless the line breaks
// in mid-sentence (the next line goes on in lower case).
std::vector<SentenceSpan> splitSentences(std::string_view text, Language language);

// The span's text with every run of ASCII whitespace, line breaks included,
// as one space.
std::string spanText(std::string_view text, const SentenceSpan& span);

// UTF-8 helpers shared by the news method. The text is valid UTF-8.
char32_t decodeAt(std::string_view text, std::size_t i, std::size_t* size);
using abrivo::isIdeograph;
bool isSpace(char32_t c);

}  // namespace abrivo::news
