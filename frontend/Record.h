// The record rules that abrivo-cli --jsonl and Python's summarise_many share:
// a record has "content" (a string) and optional "title" (a string),
// "method" ("classic" or "news") and one length mode: "length" (an integer
// from -1 to 3), "chars" or "sentences" (an integer from 1 to INT_MAX) or
// "ratio" (a number above 0 and at most 100). Each front end reads its
// record's fields in its own way (JSON text, a Python dict) and hands them
// over as Fields; the rules and their messages are here only. A line of JSON
// Lines is read here too (readRecordLine).
//
// Tested by tests/frontend/record_test.cpp.
#pragma once

#include <abrivo/abrivo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace abrivo::frontend {

// A field of a record, as far as the rules look at it.
struct Field {
  enum class Kind { Missing, String, Number, Other };
  Kind kind = Kind::Missing;
  std::string text;                     // String: its UTF-8
  std::optional<std::int64_t> integer;  // Number: its value when it is a whole
                                        // number written as one that fits
  double number = 0;                    // Number: the nearest double
};

// The fields of one record by name.
class RecordFields {
 public:
  virtual ~RecordFields() = default;
  virtual Field field(std::string_view name) const = 0;
};

// What a record gets when it says nothing of its own.
struct RecordDefaults {
  Length length;
  Method method = Method::Classic;
};

// The method a name gives: "classic" or "news".
std::optional<Method> methodNamed(std::string_view name);

// The request of a record, into request (whose title, article, length and
// method it sets). Returns why the record is refused, or "".
std::string readRequest(const RecordFields& record, const RecordDefaults& defaults,
                        Request& request);

// A record read from one line of JSON Lines (frontend/JsonLine.h): its "id"
// as compact JSON text ("null" when it has none, or the line is no JSON
// object), and the request, or why the record is refused.
struct RecordLine {
  std::string id = "null";
  std::optional<Request> request;
  std::string error;  // set when request is not
};
RecordLine readRecordLine(std::string_view line, const RecordDefaults& defaults);

}  // namespace abrivo::frontend
