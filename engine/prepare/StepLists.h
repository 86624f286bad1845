// The step lists of the normalisation and term-text stages, each in the
// order its stage applies them (see text/Replacements.h).
#pragma once

#include <array>
#include <span>

#include "text/Replacements.h"

namespace abrivo::steps {

extern const std::span<const Replacement> kChineseNormalisation;
extern const std::span<const Replacement> kEnglishNormalisation;
extern const std::array<std::span<const Replacement>, 7> kChineseTermText;
extern const std::array<std::span<const Replacement>, 6> kEnglishTermText;

}  // namespace abrivo::steps
