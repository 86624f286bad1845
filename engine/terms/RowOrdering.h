// Ordering a table by the weight in one of its columns.
#pragma once

#include <functional>

#include "state/Table.h"

namespace abrivo {

// Reorders the rows so that the integer part of the column never rises from
// one row to the next. Rows with equal keys keep their relative order. tick,
// when given, runs every few thousand steps, so that a front end's events can
// be let through; it may throw, and the table is then left as it was.
void sortRows(Table& table, int column, const std::function<void()>& tick = {});

}  // namespace abrivo
