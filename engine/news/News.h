// The news method: sentences that are exact spans of the article, ranked by
// their place in the article, their weight in its terms and their overlap
// with the headline, and chosen best first without repeating each other
// until the length is filled.
//
// Tested by tests/news_test.cpp.
#pragma once

#include <abrivo/abrivo.h>

#include "Engine.h"

namespace abrivo::news {

// One run of the news method on a request whose length mode has been
// checked and is given as length. Throws InvalidText and Cancelled as
// abrivo::summarise does.
Summary summarise(const Request& request, const Length& length);

}  // namespace abrivo::news
