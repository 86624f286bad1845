// What kind of characters a text holds, for the language test.
//
// Tested by tests/driver_test.cpp.
#pragma once

#include <string_view>

namespace abrivo {

// A CJK unified or compatibility ideograph (the basic block, extension A,
// the compatibility block and the supplementary planes 2 and 3).
bool isIdeograph(char32_t c);

// True when the engine text gb (GB18030) holds more ideographs than ASCII
// letters. A byte inside a two- or four-byte character is never a letter.
bool ideographsOutnumberLetters(std::string_view gb);

}  // namespace abrivo
