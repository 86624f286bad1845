// Tested by tests/terms_test.cpp.
#include "terms/RowOrdering.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "Engine.h"
#include "text/TextOps.h"

namespace abrivo {

namespace {
constexpr unsigned kStepsBetweenTicks = 1 << 14;
}

void sortRows(Table& table, int column, const std::function<void()>& tick) {
  const int n = table.rowCount();
  // The leading integer of each cell, read in 64 bits so that sums of large
  // weights above the 32-bit range keep their order.
  std::vector<std::int64_t> keys(static_cast<std::size_t>(n));
  unsigned steps = 0;
  const auto step = [&] {
    if (tick && ++steps % kStepsBetweenTicks == 0) tick();
  };
  for (int i = 0; i < n; ++i) {
    keys[static_cast<std::size_t>(i)] = toWideInt(table.cell(i, column));
    step();
  }
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    step();
    return keys[static_cast<std::size_t>(a)] > keys[static_cast<std::size_t>(b)];
  });
  table.permuteRows(order);
}

void Engine::sortTermTable() {
  sortRows(m_termTable, 1, [this] { processEvents(); });
}

}  // namespace abrivo
