#include "frontend/Record.h"

#include <climits>

namespace abrivo::frontend {

std::optional<Method> methodNamed(std::string_view name) {
  if (name == "classic") return Method::Classic;
  if (name == "news") return Method::News;
  return std::nullopt;
}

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
  Length length = modes == 1 ? Length{} : defaults.length;

  request.method = defaults.method;
  const Field method = record.field("method");
  if (method.kind != Kind::Missing) {
    const auto m = method.kind == Kind::String ? methodNamed(method.text) : std::nullopt;
    if (!m) return "\"method\" is not \"classic\" or \"news\"";
    request.method = *m;
  }

  // A whole number as the mode's value; out of range when there is none.
  const auto whole = [](const Field& field, Length::Mode mode) {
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
  for (const auto& [count, mode] : counts) {
    if (count->kind == Kind::Missing) continue;
    length = whole(*count, mode);
    if (!length.inRange()) {
      return "\"" + std::string(mode == Length::Mode::Chars ? "chars" : "sentences") +
             "\" is not an integer from 1 to " + std::to_string(INT_MAX);
    }
  }
  if (ratio.kind != Kind::Missing) {
    length = Length::ratio(ratio.kind == Kind::Number ? ratio.number : 0);
    if (!length.inRange()) return "\"ratio\" is not a number above 0 and at most 100";
  }
  request.setLength(length);
  return {};
}

}  // namespace abrivo::frontend
