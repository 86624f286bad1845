// Batch mode: JSON Lines in, one JSON result per record out, in input order.
//
// A record follows the rules of frontend/Record.h, with an "id" (any JSON
// value, copied to the result exactly as written). A line that is not such a
// record, is longer than --max-bytes or
// does not fit in memory gives {"id": ..., "line": N, "error": "..."}, with
// N the line's number in the input counted from 1, and the batch goes on; the
// id of a line that is too long is read from its first --max-bytes bytes.
// Blank lines are skipped (and counted). Input and output are UTF-8.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/Options.h"
#include "frontend/Record.h"

namespace abrivo::cli {

// The result line for input line number lineNumber, without its newline;
// nullopt for a blank line. defaults apply to records without a length mode
// or method of their own. cancelled, when given, is asked during the run, and
// a true answer ends it with abrivo::Cancelled.
std::optional<std::string> processRecordLine(std::string_view line, std::size_t lineNumber,
                                             const frontend::RecordDefaults& defaults = {},
                                             const std::function<bool()>& cancelled = {});

// Reads records line by line until the end of in and writes each result as
// soon as it and every result before it are made, each line with its newline
// in one write. With options.jobs other than 1, that many threads (0: one per
// core) summarise records at once, with a bounded number of records held;
// the output is the same. Memory stays bounded by the largest record.
// options.length and options.method apply to records without their own. Returns 0, or 1
// after reporting to err that reading or writing failed.
int runBatch(std::istream& in, std::ostream& out, std::ostream& err, const Options& options = {});

}  // namespace abrivo::cli
