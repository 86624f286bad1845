/*
 * Turns a record's fields into a Request by the shared rules, and reads one JSON Lines line into a
 * RecordLine. readRecordLine parses the line, sorts failures into nesting, syntax and
 * not-an-object messages, keeps the id, and hands a JsonFields view of the object to readRequest.
 * readRequest sees fields only through RecordFields, so every source gets the same checks and
 * messages. The first failing check returns its message.
 */
#include "frontend/Record.h"

#include <climits>
#include <cstdlib>

#include "frontend/JsonLine.h"

namespace abrivo::frontend {
namespace {

// The members of a JSON object as Fields. A number's double is the nearest
// one: inf beyond their range, a subnormal or 0 below it (strtod reads a JSON
// number whole, and the programs keep the "C" locale).
class JsonFields final : public RecordFields {
 public:
  // Holds a reference: the JsonLine must outlive this object. readRecordLine's temporary lives
  // through the full call.
  explicit JsonFields(const JsonLine& json) : m_json(json) {}

  // Decodes on every call and caches nothing. Arrays, objects, booleans and null all become Other.
  Field field(std::string_view name) const override {
    const JsonMember* member = findMember(m_json, name);
    Field field;
    if (!member) return field;
    switch (member->kind) {
      case JsonKind::String:
        field.kind = Field::Kind::String;
        field.text = decodeJsonString(member->text);
        break;
      case JsonKind::Number:
        field.kind = Field::Kind::Number;
        field.integer = jsonInteger(member->text);
        // member->text points into the line and is not NUL-terminated, so strtod gets a copy.
        // "1e2" gives no integer but a number of 100.
        field.number = std::strtod(std::string(member->text).c_str(), nullptr);
        break;
      default:
        field.kind = Field::Kind::Other;
    }
    return field;
  }

 private:
  const JsonLine& m_json;
};

}  // namespace

// The match is exact and case-sensitive.
std::optional<Method> methodNamed(std::string_view name) {
  if (name == "classic") return Method::Classic;
  if (name == "news") return Method::News;
  return std::nullopt;
}

// The order of checks decides which message a record with several faults gets. request may be
// partly filled when a message is returned; for example, article is set before a bad title is
// found.
std::string readRequest(const RecordFields& record, const RecordDefaults& defaults,
                        Request& request) {
  using Kind = Field::Kind;
  Field content = record.field("content");
  if (content.kind == Kind::Missing) return "\"content\" is missing";
  if (content.kind != Kind::String) return "\"content\" is not a string";
  request.article = std::move(content.text);

  Field title = record.field("title");
  if (title.kind != Kind::Missing) {
    if (title.kind != Kind::String) return "\"title\" is not a string";
    request.title = std::move(title.text);
  }

  const Field index = record.field("length");
  const Field chars = record.field("chars");
  const Field sentences = record.field("sentences");
  const Field ratio = record.field("ratio");
  const int modes = (index.kind != Kind::Missing) + (chars.kind != Kind::Missing) +
                    (sentences.kind != Kind::Missing) + (ratio.kind != Kind::Missing);
  if (modes > 1) return "\"length\", \"chars\", \"sentences\" and \"ratio\" exclude each other";
  // When the record names its own mode, the default is dropped and the placeholder is overwritten
  // by that mode's branch below. For example, {"chars":50} gives Chars 50 whatever the defaults
  // say.
  Length length = modes == 1 ? Length{} : defaults.length;

  request.method = defaults.method;
  const Field method = record.field("method");
  if (method.kind != Kind::Missing) {
    // A method that is not a string gets the same message as an unknown name.
    const auto m = method.kind == Kind::String ? methodNamed(method.text) : std::nullopt;
    if (!m) return "\"method\" is not \"classic\" or \"news\"";
    request.method = *m;
  }

  // A whole number as the mode's value; out of range when there is none.
  const auto whole = [](const Field& field, Length::Mode mode) {
    // Since jsonInteger refuses '.' and exponents, "length": 2.0 is refused. The int bounds keep
    // the conversion exact.
    const bool ok = field.kind == Kind::Number && field.integer && *field.integer >= INT_MIN &&
                    *field.integer <= INT_MAX;
    return Length{mode, ok ? static_cast<double>(*field.integer) : 0.5};
  };
  if (index.kind != Kind::Missing) {
    length = whole(index, Length::Mode::List);
    if (!length.inRange()) return "\"length\" is not an integer from -1 to 3";
  }
  const std::pair<const Field*, Length::Mode> counts[] = {{&chars, Length::Mode::Chars},
                                                          {&sentences, Length::Mode::Sentences}};
  // The modes check above lets at most one of these be present, so length is set at most once
  // here.
  for (const auto& [count, mode] : counts) {
    if (count->kind == Kind::Missing) continue;
    length = whole(*count, mode);
    if (!length.inRange()) {
      return "\"" + std::string(mode == Length::Mode::Chars ? "chars" : "sentences") +
             "\" is not an integer from 1 to " + std::to_string(INT_MAX);
    }
  }
  if (ratio.kind != Kind::Missing) {
    // A ratio that is not a number goes through the same range test as the number 0.
    length = Length::ratio(ratio.kind == Kind::Number ? ratio.number : 0);
    if (!length.inRange()) return "\"ratio\" is not a number above 0 and at most 100";
  }
  // The length is set only after every check has passed.
  request.setLength(length);
  return {};
}

RecordLine readRecordLine(std::string_view line, const RecordDefaults& defaults) {
  RecordLine record;
  JsonLineError error;
  const std::optional<JsonLine> json = parseJsonLine(line, &error);
  // Too-deep nesting is tested first, because it comes with its own message rather than a byte
  // offset.
  if (!json && error.tooDeep) {
    record.error =
        "the record is nested more than " + std::to_string(kMaxJsonNesting) + " levels deep";
  } else if (!json) {
    // The offset counts from the start of the line, byte order mark included.
    record.error = "not valid JSON (at byte " + std::to_string(error.offset) + ")";
  } else if (json->kind != JsonKind::Object) {
    record.error = "the record is not a JSON object";
  } else {
    // The id is kept even when the record is refused.
    if (const JsonMember* id = findMember(*json, "id")) record.id = compactJson(id->text);
    Request request;
    record.error = readRequest(JsonFields(*json), defaults, request);
    // On refusal, request stays empty and any partly filled Request is dropped.
    if (record.error.empty()) record.request = std::move(request);
  }
  return record;
}

}  // namespace abrivo::frontend
