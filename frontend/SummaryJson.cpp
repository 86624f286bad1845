/*
 * Writes a Summary's members through the ValueWriter interface and provides JsonText, a writer
 * that makes compact JSON text. JsonText keeps a stack of "nothing written yet" flags, one per
 * open container, plus a flag for the moment just after a key. Every value and every container
 * opening calls separate first, which puts a comma between siblings and none between a key and its
 * value. Callers must pair begin and end calls and give a key before each value inside an object;
 * JsonText does not check this.
 */
#include "frontend/SummaryJson.h"

#include <algorithm>

#include "frontend/JsonEscape.h"
#include "frontend/JsonLine.h"

namespace abrivo::frontend {

namespace {

void member(ValueWriter& out, std::string_view key, std::string_view text) {
  out.key(key);
  out.string(text);
}

void member(ValueWriter& out, std::string_view key, std::int64_t number) {
  out.key(key);
  out.integer(number);
}

// An array of objects, one a row, whose members members writes.
template <typename Row, typename Members>
void rows(ValueWriter& out, std::string_view key, const std::vector<Row>& rows, Members members) {
  out.key(key);
  out.beginArray();
  for (const Row& row : rows) {
    out.beginObject();
    members(row);
    out.endObject();
  }
  out.endArray();
}

}  // namespace

void writeSummaryMembers(ValueWriter& out, const Summary& summary) {
  out.key("language");
  // A summary with no language writes null.
  if (!summary.language)
    out.null();
  else
    out.string(*summary.language == Language::Chinese ? "zh" : "en");
  member(out, "summary", summary.summary);
  // Only a run without a summary says why, so results with one keep their
  // shape.
  if (!summary.reason.empty()) member(out, "reason", summary.reason);
  out.key("keywords");
  out.beginArray();
  for (const std::string& keyword : summary.keywords) out.string(keyword);
  out.endArray();
  member(out, "keyword_line", summary.keywordLine);
  member(out, "status", summary.status);
  out.key("sizes");
  out.beginObject();
  member(out, "article", summary.articleSize);
  member(out, "summary", summary.summarySize);
  out.endObject();
  rows(out, "terms", summary.terms, [&](const Term& term) {
    member(out, "term", term.term);
    member(out, "weight", term.weight);
  });
  rows(out, "sentences", summary.sentences, [&](const Sentence& sentence) {
    member(out, "text", sentence.text);
    member(out, "rank", sentence.rank);
    member(out, "position", sentence.position);
    out.key("selected");
    out.boolean(sentence.selected);
  });
}

void writeErrorMembers(ValueWriter& out, std::size_t line, std::string_view message) {
  // The line number is cast because the writer takes only int64 integers.
  member(out, "line", static_cast<std::int64_t>(line));
  member(out, "error", message);
}

// With no open container nothing is written, so values at the top level would run together. Inside
// {"a":1 the next key gets a leading comma.
void JsonText::separate() {
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  if (m_first.empty()) return;
  if (!m_first.back()) m_out += ',';
  m_first.back() = false;
}

void JsonText::open(char bracket) {
  separate();
  m_out += bracket;
  m_first.push_back(true);
}

// No separate call here: the bracket follows the last value directly, and its flag is popped.
void JsonText::close(char bracket) {
  m_out += bracket;
  m_first.pop_back();
}

void JsonText::key(std::string_view name) {
  separate();
  // Keys are mostly plain names: those go in as they are.
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
  });
  if (plain) {
    m_out += '"';
    m_out += name;
    m_out += "\":";
  } else {
    appendJsonString(m_out, name);
    m_out += ':';
  }
  // The next value or opening bracket sees this flag and writes no comma after the colon.
  m_afterKey = true;
}

void JsonText::string(std::string_view utf8) {
  separate();
  appendJsonString(m_out, utf8);
}

void JsonText::integer(std::int64_t value) {
  separate();
  m_out += std::to_string(value);
}

void JsonText::boolean(bool value) {
  separate();
  m_out += value ? "true" : "false";
}

void JsonText::null() {
  separate();
  m_out += "null";
}

// The text is not checked: id must already be JSON, such as readRecordLine's compactJson output or
// "null".
void JsonText::raw(std::string_view json) {
  separate();
  m_out += json;
}

std::string summaryJson(const Summary& summary) {
  std::string out;
  JsonText json(out);
  json.beginObject();
  writeSummaryMembers(json, summary);
  json.endObject();
  return out;
}

namespace {

template <typename Members>
std::string lineWithId(std::string_view id, Members members) {
  std::string out;
  JsonText json(out);
  json.beginObject();
  json.key("id");
  json.raw(id);
  members(json);
  json.endObject();
  return out;
}

}  // namespace

std::string resultLine(std::string_view id, const Summary& summary) {
  return lineWithId(id, [&](JsonText& json) { writeSummaryMembers(json, summary); });
}

std::string errorLine(std::string_view id, std::size_t line, std::string_view message) {
  return lineWithId(id, [&](JsonText& json) { writeErrorMembers(json, line, message); });
}

}  // namespace abrivo::frontend
