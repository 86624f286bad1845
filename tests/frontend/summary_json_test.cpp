// The JSON of a summary: its shape, and strings escaped byte for byte as
// nlohmann::json writes them, which abrivo-cli's output has always been.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frontend/JsonEscape.h"
#include "frontend/SummaryJson.h"

namespace abrivo::frontend {
namespace {

// Dumps text as one compact JSON string (indent -1), non-ASCII bytes written as they are
// (ensure_ascii false) and each invalid UTF-8 sequence replaced by U+FFFD: the reference
// appendJsonString is held to.
std::string nlohmannString(std::string_view text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(JsonString, EscapesAsNlohmannDoes) {
  // Control characters, an embedded NUL (hence the explicit lengths) and several kinds of broken
  // UTF-8; each must give the same bytes as the reference, replacement characters included.
  const std::string cases[] = {
      "",
      "plain",
      "quote \" backslash \\ slash /",
      std::string("\b\f\n\r\t\x01\x1f\x7f", 8),
      std::string("nul \0 inside", 12),
      "中文 and émoji 😀",
      "\xE4\xB8",                  // cut at the end
      "a\x80z",                    // a lone continuation byte
      "\xC0\xAF",                  // overlong
      "\xED\xA0\x80",              // a surrogate
      "\xF4\x90\x80\x80",          // beyond U+10FFFF
      "\xE4\xB8\x41\xF0\x9F\x98",  // a cut sequence before ASCII, one at the end
      "\xFF\xFE",
  };
  for (const std::string& text : cases) {
    std::string out;
    appendJsonString(out, text);
    EXPECT_EQ(out, nlohmannString(text))
        << nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  }
}

// A Chinese summary with two terms and two sentences; the sentences are listed by rank, the
// article's second sentence ranked first and the only one selected.
Summary sampleSummary() {
  Summary s;
  s.language = Language::Chinese;
  s.summary = "第一句。\n第二句。";
  s.keywords = {"市场", "经济"};
  s.keywordLine = "关键词： 市场 经济  ";
  s.status = "原文40字，摘要10字";
  s.articleSize = 40;
  s.summarySize = 10;
  s.terms = {{"市场", 8}, {"经济", 6}};
  s.sentences = {{"第二句", 1, 1, true}, {"第一句", 2, 0, false}};
  return s;
}

TEST(SummaryJson, MembersInTheirOrder) {
  EXPECT_EQ(summaryJson(sampleSummary()),
            R"({"language":"zh","summary":"第一句。\n第二句。","keywords":["市场","经济"],)"
            R"("keyword_line":"关键词： 市场 经济  ","status":"原文40字，摘要10字",)"
            R"("sizes":{"article":40,"summary":10},)"
            R"("terms":[{"term":"市场","weight":8},{"term":"经济","weight":6}],)"
            R"("sentences":[{"text":"第二句","rank":1,"position":1,"selected":true},)"
            R"({"text":"第一句","rank":2,"position":0,"selected":false}]})");
  // A default Summary writes language as null, empty strings and arrays, and zero sizes.
  EXPECT_EQ(summaryJson(Summary{}),
            R"({"language":null,"summary":"","keywords":[],"keyword_line":"","status":"",)"
            R"("sizes":{"article":0,"summary":0},"terms":[],"sentences":[]})");
}

TEST(SummaryJson, AnIdBeforeTheMembersAndErrorLines) {
  std::string out;
  JsonText json(out);
  json.beginObject();
  json.key("id");
  json.integer(7);
  // writeSummaryMembers adds the members into an object the caller has opened, so an id can come
  // first.
  writeSummaryMembers(json, Summary{});
  json.endObject();
  EXPECT_EQ(nlohmann::json::parse(out)["id"], 7);
  // 19 characters: the id member, then language as the first summary member.
  EXPECT_EQ(out.substr(0, 19), R"({"id":7,"language":)");
  // errorLine puts its first argument in as raw JSON, unquoted, and escapes the message.
  EXPECT_EQ(errorLine(R"({"a":[1]})", 3, "bad \"x\""),
            R"({"id":{"a":[1]},"line":3,"error":"bad \"x\""})");
  EXPECT_EQ(resultLine("null", Summary{}).substr(0, 23), R"({"id":null,"language":n)");
}

}  // namespace
}  // namespace abrivo::frontend
