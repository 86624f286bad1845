// A normalisation step list: find/replace pairs of GBK bytes applied in order,
// each to every occurrence in the whole text (exact bytes, one pass each).
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace abrivo {

struct Replacement {
  std::string_view find;
  std::string_view replace;
};

// betweenSteps, when given, runs after every step: a front end's events can
// be let through during a long text.
//
// A long text goes through all the steps one block at a time, so that a
// block stays in the cache from the first step to the last. A block ends
// just after a character none of whose bytes occurs in any step (neither in
// find nor in replace) and that holds no digit: no step can change such a
// character or match across it, and it ends a character in every step's
// text, so each block comes out as it would inside the whole text.
void applyReplacements(std::string& text, std::span<const Replacement> steps,
                       const std::function<void()>& betweenSteps = {});
// The step lists one after the other, as one list.
using StepLists = std::span<const std::span<const Replacement>>;
void applyReplacements(std::string& text, StepLists lists,
                       const std::function<void()>& betweenSteps = {});
void applyReplacements(std::string& text, std::initializer_list<std::span<const Replacement>> lists,
                       const std::function<void()>& betweenSteps = {});

// The same steps applied one after the other to the whole text with
// replaceAll: the plain form that the tests hold applyReplacements to.
void applyReplacementsStepwise(std::string& text, StepLists lists);

// Texts up to this many bytes are one block.
inline constexpr std::size_t kReplacementBlockBytes = 32 * 1024;

// Step lists that several normalisations share.
// The digits 0 to 9, each to a space.
extern const std::span<const Replacement> kDigitSteps;
// Quotation marks, colon, exclamation mark, brackets, semicolon, question
// mark and the ASCII comma, each to a space.
extern const std::span<const Replacement> kPunctuationSteps;
// 的 to a space except inside 的确, 标的 and 目的, and 改革 / 制度 set apart.
extern const std::span<const Replacement> kParticleSteps;

}  // namespace abrivo
