// The record rules: what a record may hold, and the messages for what it
// may not, as both abrivo-cli --jsonl and summarise_many give them.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "frontend/Record.h"

namespace abrivo::frontend {
namespace {

using Kind = Field::Kind;

// Fields hold, in order, the kind, the string value, an optional integer and a double. whole sets
// both numbers while fraction sets only the double, which is how fraction(1.0) for "length" is
// refused where whole(1) would not be.
Field text(std::string value) {
  return {Kind::String, std::move(value), std::nullopt, 0};
}
Field whole(std::int64_t value) {
  return {Kind::Number, {}, value, static_cast<double>(value)};
}
Field fraction(double value) {
  return {Kind::Number, {}, std::nullopt, value};
}
Field other() {
  return {Kind::Other, {}, std::nullopt, 0};
}

// Adapts a map to RecordFields. A name not in the map gives a default Field, which readRequest
// reports as missing for "content".
class MapFields final : public RecordFields {
 public:
  explicit MapFields(std::map<std::string, Field, std::less<>> fields)
      : m_fields(std::move(fields)) {}
  Field field(std::string_view name) const override {
    // std::less<> lets find take the string_view without building a std::string.
    const auto found = m_fields.find(name);
    return found == m_fields.end() ? Field{} : found->second;
  }

 private:
  std::map<std::string, Field, std::less<>> m_fields;
};

TEST(RecordRules, RefusedRecordsAndTheirMessages) {
  // The upper bound INT_MAX appears in the message, so whole(INT_MAX + 1) is refused while
  // whole(INT_MAX) below is accepted.
  const std::string countRange = " is not an integer from 1 to " + std::to_string(INT_MAX);
  const struct {
    std::map<std::string, Field, std::less<>> fields;
    std::string message;
  } table[] = {
      {{}, "\"content\" is missing"},
      {{{"content", whole(1)}}, "\"content\" is not a string"},
      {{{"content", text("a")}, {"title", other()}}, "\"title\" is not a string"},
      {{{"content", text("a")}, {"length", whole(1)}, {"ratio", whole(5)}},
       "\"length\", \"chars\", \"sentences\" and \"ratio\" exclude each other"},
      {{{"content", text("a")}, {"method", text("fast")}},
       "\"method\" is not \"classic\" or \"news\""},
      {{{"content", text("a")}, {"method", whole(1)}}, "\"method\" is not \"classic\" or \"news\""},
      {{{"content", text("a")}, {"length", whole(4)}}, "\"length\" is not an integer from -1 to 3"},
      {{{"content", text("a")}, {"length", fraction(1.0)}},
       "\"length\" is not an integer from -1 to 3"},
      {{{"content", text("a")}, {"length", text("1")}},
       "\"length\" is not an integer from -1 to 3"},
      {{{"content", text("a")}, {"chars", whole(0)}}, "\"chars\"" + countRange},
      {{{"content", text("a")}, {"chars", whole(std::int64_t{INT_MAX} + 1)}},
       "\"chars\"" + countRange},
      {{{"content", text("a")}, {"sentences", fraction(2.5)}}, "\"sentences\"" + countRange},
      {{{"content", text("a")}, {"sentences", Field{Kind::Number, {}, std::nullopt, 1e30}}},
       "\"sentences\"" + countRange},
      {{{"content", text("a")}, {"ratio", whole(0)}},
       "\"ratio\" is not a number above 0 and at most 100"},
      {{{"content", text("a")}, {"ratio", fraction(100.5)}},
       "\"ratio\" is not a number above 0 and at most 100"},
      {{{"content", text("a")}, {"ratio", other()}},
       "\"ratio\" is not a number above 0 and at most 100"},
  };
  for (const auto& row : table) {
    // Each row gets a fresh Request and empty defaults.
    Request request;
    EXPECT_EQ(readRequest(MapFields(row.fields), {}, request), row.message);
  }
}

TEST(RecordRules, AcceptedRecordsSetTheRequest) {
  // The defaults supply a sentence length and a method for records that name neither.
  const RecordDefaults defaults{Length::sentences(2), Method::News};
  Request request;
  ASSERT_EQ(readRequest(MapFields({{"content", text("article")}}), defaults, request), "");
  EXPECT_EQ(request.article, "article");
  EXPECT_EQ(request.sentences, 2) << "the default length";
  EXPECT_EQ(request.method, Method::News) << "the default method";

  // The request is reset between checks so that fields left by the previous call cannot satisfy
  // later expectations.
  request = {};
  ASSERT_EQ(readRequest(MapFields({{"content", text("a")},
                                   {"title", text("t")},
                                   {"length", whole(-1)},
                                   {"method", text("classic")}}),
                        defaults, request),
            "");
  EXPECT_EQ(request.title, "t");
  EXPECT_EQ(request.length, -1);
  // A record that gives "length" clears the default sentence count rather than keeping both.
  EXPECT_EQ(request.sentences, std::nullopt) << "the record's mode replaces the default";
  EXPECT_EQ(request.method, Method::Classic);

  request = {};
  // 100 is accepted, so the ratio's upper bound is inclusive; whole(100) is stored as 100.0.
  ASSERT_EQ(readRequest(MapFields({{"content", text("a")}, {"ratio", whole(100)}}), {}, request),
            "");
  EXPECT_EQ(request.ratio, 100.0);
  request = {};
  ASSERT_EQ(
      readRequest(MapFields({{"content", text("a")}, {"chars", whole(INT_MAX)}}), {}, request), "");
  EXPECT_EQ(request.chars, INT_MAX);
}

// The id is echoed as compact JSON ("[1, 2]" becomes "[1,2]"), or "null" when it is absent or the
// line cannot be read. It is kept even when the content is refused. The truncated line is 26 bytes
// long, so the parse error lands at its end. 600 brackets exceed the 512-level limit.
TEST(RecordLines, IdRequestOrError) {
  const struct {
    std::string line, id, error;
  } table[] = {
      {R"({"id": [1, 2], "content": "a"})", "[1,2]", ""},
      {R"({"content": "a"})", "null", ""},
      {R"({"id": "x", "content": 5})", "\"x\"", "\"content\" is not a string"},
      {R"({"id": "x", "content": "a")", "null", "not valid JSON (at byte 26)"},
      {R"(["id", "content"])", "null", "the record is not a JSON object"},
      {std::string(600, '[') + std::string(600, ']'), "null",
       "the record is nested more than 512 levels deep"},
  };
  for (const auto& row : table) {
    const RecordLine record = readRecordLine(row.line, {});
    EXPECT_EQ(record.id, row.id) << row.line;
    EXPECT_EQ(record.error, row.error) << row.line;
    // A request is present exactly when there is no error.
    EXPECT_EQ(record.request.has_value(), row.error.empty()) << row.line;
  }
  const RecordLine news = readRecordLine(R"({"content": "\u4e2d", "chars": 3, "method": "news"})",
                                         {Length::sentences(1)});
  ASSERT_TRUE(news.request);
  EXPECT_EQ(news.request->article, "中");
  EXPECT_EQ(news.request->chars, 3);
  EXPECT_EQ(news.request->method, Method::News);
}

}  // namespace
}  // namespace abrivo::frontend
