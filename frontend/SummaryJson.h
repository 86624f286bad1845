// The shape of a Summary as every front end hands it on: abrivo-cli's JSON
// (-f json and each --jsonl result), Python's Summary.to_dict() and the
// page's result. The shape is written once, by writeSummaryMembers, into
// any ValueWriter: JsonText makes JSON text, the Python module makes dicts.
//
//   {"language": "zh" | "en" | null, "summary": "...",
//    "reason": "...",                     only when there is no summary
//    "keywords": ["...", ...],            up to three, heaviest first
//    "keyword_line": "关键词： ...",       as the window shows it
//    "status": "原文1133字，摘要177字",
//    "sizes": {"article": 1133, "summary": 177},
//    "terms": [{"term": "...", "weight": 16}, ...],
//    "sentences": [{"text": "...", "rank": 1, "position": 23, "selected": true}, ...]}
//
// Terms are in table order, sentences in rank order ("rank" 1 is the best,
// "position" 0 the article's first sentence), and "selected" marks the
// sentences the summary holds.
//
// Tested by tests/frontend/summary_json_test.cpp.
#pragma once

#include <abrivo/abrivo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace abrivo::frontend {

// Receives a value as a sequence of calls: an object is beginObject, then
// key and value for each member, then endObject.
class ValueWriter {
 public:
  virtual ~ValueWriter() = default;
  virtual void beginObject() = 0;
  virtual void endObject() = 0;
  virtual void beginArray() = 0;
  virtual void endArray() = 0;
  virtual void key(std::string_view name) = 0;
  virtual void string(std::string_view utf8) = 0;
  virtual void integer(std::int64_t value) = 0;
  virtual void boolean(bool value) = 0;
  virtual void null() = 0;
};

// The members of a summary, in the order above, into an object the caller
// has begun; a --jsonl result puts its "id" before them.
void writeSummaryMembers(ValueWriter& out, const Summary& summary);

// Compact JSON text. Strings are escaped as JSON requires and nothing more
// (non-ASCII stays UTF-8); a byte sequence that is not UTF-8 becomes U+FFFD.
class JsonText final : public ValueWriter {
 public:
  // Appends to out, which must outlive the writer.
  explicit JsonText(std::string& out) : m_out(out) {}

  void beginObject() override { open('{'); }
  void endObject() override { close('}'); }
  void beginArray() override { open('['); }
  void endArray() override { close(']'); }
  void key(std::string_view name) override;
  void string(std::string_view utf8) override;
  void integer(std::int64_t value) override;
  void boolean(bool value) override;
  void null() override;
  // A value given as JSON text, copied as it is.
  void raw(std::string_view json);

 private:
  void separate();
  void open(char bracket);
  void close(char bracket);

  std::string& m_out;
  std::vector<bool> m_first;  // per open container: nothing written in it yet
  bool m_afterKey = false;
};

// The summary as one JSON object.
std::string summaryJson(const Summary& summary);

// The members of the result of a record that was refused or whose run
// failed, after its "id": "line", its line (or place) in the input counted
// from 1, and "error", why.
void writeErrorMembers(ValueWriter& out, std::size_t line, std::string_view message);

// The result lines of abrivo-cli --jsonl, id given as JSON text:
// {"id":<id>, <the summary's members>} and {"id":<id>,"line":N,"error":"..."}.
std::string resultLine(std::string_view id, const Summary& summary);
std::string errorLine(std::string_view id, std::size_t line, std::string_view message);

}  // namespace abrivo::frontend
