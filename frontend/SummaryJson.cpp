#include "frontend/SummaryJson.h"

namespace abrivo::frontend {

void writeSummaryMembers(ValueWriter& out, const Summary& summary) {
  out.key("language");
  if (!summary.language)
    out.null();
  else
    out.string(*summary.language == Language::Chinese ? "zh" : "en");
  out.key("summary");
  out.string(summary.summary);
  // Only a run without a summary says why, so results with one keep their
  // shape.
  if (!summary.reason.empty()) {
    out.key("reason");
    out.string(summary.reason);
  }
  out.key("keywords");
  out.beginArray();
  for (const std::string& keyword : summary.keywords) out.string(keyword);
  out.endArray();
  out.key("keyword_line");
  out.string(summary.keywordLine);
  out.key("status");
  out.string(summary.status);
  out.key("sizes");
  out.beginObject();
  out.key("article");
  out.integer(summary.articleSize);
  out.key("summary");
  out.integer(summary.summarySize);
  out.endObject();
  out.key("terms");
  out.beginArray();
  for (const Term& term : summary.terms) {
    out.beginObject();
    out.key("term");
    out.string(term.term);
    out.key("weight");
    out.integer(term.weight);
    out.endObject();
  }
  out.endArray();
  out.key("sentences");
  out.beginArray();
  for (const Sentence& sentence : summary.sentences) {
    out.beginObject();
    out.key("text");
    out.string(sentence.text);
    out.key("rank");
    out.integer(sentence.rank);
    out.key("position");
    out.integer(sentence.position);
    out.key("selected");
    out.boolean(sentence.selected);
    out.endObject();
  }
  out.endArray();
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, or 0
// when it starts with none; for 0, *bad is how many bytes make the maximal
// ill-formed prefix that one U+FFFD replaces.
std::size_t utf8Sequence(std::string_view text, std::size_t* bad) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    *bad = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const bool ok =
        i < text.size() && byte(i) >= (i == 1 ? low : 0x80) && byte(i) <= (i == 1 ? high : 0xBF);
    if (!ok) {
      *bad = i;
      return 0;
    }
  }
  return length;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80) {
      std::size_t bad = 0;
      const std::size_t n = utf8Sequence(utf8.substr(i), &bad);
      if (n == 0) {
        out += "\xEF\xBF\xBD";
        i += bad;
      } else {
        out.append(utf8, i, n);
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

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

void JsonText::close(char bracket) {
  m_out += bracket;
  m_first.pop_back();
}

void JsonText::key(std::string_view name) {
  separate();
  appendJsonString(m_out, name);
  m_out += ':';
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

void writeErrorMembers(ValueWriter& out, std::size_t line, std::string_view message) {
  out.key("line");
  out.integer(static_cast<std::int64_t>(line));
  out.key("error");
  out.string(message);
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
