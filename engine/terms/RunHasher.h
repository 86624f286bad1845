// Polynomial hashes of runs of characters of the term text, for the run
// lengths whose windows the repeat index did not keep.
#pragma once

#include <cstdint>
#include <vector>

#include "terms/TermIndex.h"

namespace abrivo {

// Polynomial hashing modulo 2^32 over character codes: four bytes of prefix
// a character. The hashes only sort windows into groups that are then
// compared byte for byte, so a collision costs time, never a result.
class RunHasher {
 public:
  explicit RunHasher(const CharIndex& index)
      : m_prefix(index.size() + 1), m_power(kLongestRun + 1) {
    m_power[0] = 1;
    for (int i = 1; i <= kLongestRun; ++i) m_power[i] = m_power[i - 1] * kBase;
    for (std::size_t k = 0; k < index.size(); ++k)
      m_prefix[k + 1] = m_prefix[k] * kBase + index.codes[k] + 1;
  }

  // The window's hash.
  std::uint32_t key(std::size_t first, int count) const {
    return m_prefix[first + static_cast<std::size_t>(count)] -
           m_prefix[first] * m_power[static_cast<std::size_t>(count)];
  }

 private:
  static constexpr std::uint32_t kBase = 0x9E3779B1u;  // odd

  std::vector<std::uint32_t> m_prefix;
  std::vector<std::uint32_t> m_power;
};

}  // namespace abrivo
