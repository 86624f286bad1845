/*
 * Turns a summary into the JSON members the CLI prints, and copies a Length into a request.
 * appendSummaryMembers writes the members straight into a string, in a fixed order. summaryJson
 * wraps them in braces as one object, and formatSummary chooses between that object and the bare
 * summary, adding a line break. dumpJson writes any other JSON value on one line.
 */
#include "cli/Record.h"

#include "cli/JsonEscape.h"

namespace abrivo::cli {

using Json = nlohmann::ordered_json;

void setLength(abrivo::Request& request, const Length& length) {
  request.length = length.index;
  request.chars = length.chars;
  request.sentences = length.sentences;
  request.ratio = length.ratio;
  request.method = length.method;
}

namespace {

void appendString(std::string& out, std::string_view text) {
  appendJsonString(out, text);
}

void appendNumber(std::string& out, std::int64_t number) {
  out += std::to_string(number);
}

}  // namespace

// Written member by member rather than through a document tree: a tree of a
// long article's sentence table costs several times the article's size.
void appendSummaryMembers(std::string& out, const abrivo::Summary& summary) {
  // A missing language writes null; any language present other than Chinese writes "en".
  out += "\"language\":";
  if (!summary.language)
    out += "null";
  else
    out += *summary.language == abrivo::Language::Chinese ? "\"zh\"" : "\"en\"";
  out += ",\"summary\":";
  appendString(out, summary.summary);
  // Only a run without a summary says why, so results with one keep their
  // shape.
  if (!summary.reason.empty()) {
    out += ",\"reason\":";
    appendString(out, summary.reason);
  }
  out += ",\"keywords\":[";
  for (std::size_t i = 0; i < summary.keywords.size(); ++i) {
    if (i > 0) out += ',';
    appendString(out, summary.keywords[i]);
  }
  out += "],\"keyword_line\":";
  appendString(out, summary.keywordLine);
  out += ",\"status\":";
  appendString(out, summary.status);
  out += ",\"sizes\":{\"article\":";
  appendNumber(out, summary.articleSize);
  out += ",\"summary\":";
  appendNumber(out, summary.summarySize);
  out += "},\"terms\":[";
  for (std::size_t i = 0; i < summary.terms.size(); ++i) {
    // The first element gets no leading comma, so an empty list writes "[]".
    out += i > 0 ? ",{\"term\":" : "{\"term\":";
    appendString(out, summary.terms[i].term);
    out += ",\"weight\":";
    appendNumber(out, summary.terms[i].weight);
    out += '}';
  }
  out += "],\"sentences\":[";
  for (std::size_t i = 0; i < summary.sentences.size(); ++i) {
    const abrivo::Sentence& sentence = summary.sentences[i];
    out += i > 0 ? ",{\"text\":" : "{\"text\":";
    appendString(out, sentence.text);
    out += ",\"rank\":";
    appendNumber(out, sentence.rank);
    out += ",\"position\":";
    appendNumber(out, sentence.position);
    out += sentence.selected ? ",\"selected\":true}" : ",\"selected\":false}";
  }
  out += ']';
}

std::string summaryJson(const abrivo::Summary& summary) {
  std::string out = "{";
  appendSummaryMembers(out, summary);
  out += '}';
  return out;
}

std::string formatSummary(const abrivo::Summary& summary, Format format) {
  // Text is the summary and a newline alone; an empty summary gives a lone newline.
  if (format == Format::Text) return summary.summary + '\n';
  return summaryJson(summary) + '\n';
}

std::string dumpJson(const Json& json) {
  // Compact (indent -1), non-ASCII kept as is, and invalid UTF-8 replaced with U+FFFD instead of
  // throwing.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace abrivo::cli
