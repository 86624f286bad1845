// Tested by tests/api_test.cpp.
#include "api/Boundary.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "news/News.h"
#include "text/Encoding.h"
#include "text/TextOps.h"

namespace abrivo {

InvalidText::InvalidText(std::string field, std::size_t offset)
    : std::invalid_argument(field + " is not valid UTF-8 at byte " + std::to_string(offset)),
      m_field(std::move(field)),
      m_offset(offset) {}

Cancelled::Cancelled() : std::runtime_error("the run was cancelled") {}

std::string_view version() {
  return ABRIVO_VERSION;
}

namespace boundary {
namespace {

// A weight truncated toward zero, limited to the 64-bit range (NaN gives 0),
// so that the conversion is defined for every value.
std::int64_t toInteger(double weight) {
  const double x = std::trunc(weight);
  if (std::isnan(x)) return 0;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (x >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (x < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

void checkRange(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

}  // namespace

namespace {

constexpr std::string_view kLineSeparator = "\xE2\x80\xA8";       // U+2028
constexpr std::string_view kParagraphSeparator = "\xE2\x80\xA9";  // U+2029

// Valid UTF-8 with U+2028 and U+2029 made line breaks, or nullopt when it
// holds neither.
std::optional<std::string> separatorsAsLineBreaks(std::string_view utf8) {
  if (utf8.find(kLineSeparator) == std::string_view::npos &&
      utf8.find(kParagraphSeparator) == std::string_view::npos)
    return std::nullopt;
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const std::string_view rest = utf8.substr(i);
    if (rest.starts_with(kLineSeparator) || rest.starts_with(kParagraphSeparator)) {
      out += "\r\n";  // a break of its own, never joined to a CR before it
      i += 2;
    } else {
      out += utf8[i];
    }
  }
  return out;
}

}  // namespace

std::string toEngineText(std::string_view utf8, const char* field) {
  ConversionError error{};
  auto gb = utf8ToGb18030(utf8, &error);
  if (!gb) throw InvalidText(field, error.offset);
  // The line and paragraph separators are line breaks, as in the window's
  // boxes, which cannot hold them as characters: every front end gives the
  // engine the same text. Checked first, so that a fault's offset is that
  // of the text as given.
  if (const std::optional<std::string> separated = separatorsAsLineBreaks(utf8))
    gb = utf8ToGb18030(*separated, &error);
  return toEngineLineBreaks(*gb);
}

std::string fromEngineText(std::string_view engineBytes) {
  return fromEngineLineBreaks(gb18030ToUtf8Lenient(engineBytes));
}

Length checkedLength(const Request& request) {
  const int modes =
      request.chars.has_value() + request.sentences.has_value() + request.ratio.has_value();
  checkRange(modes <= 1, "length modes exclude each other: set one of chars, sentences and ratio");
  checkRange(modes == 0 || request.length == 0,
             "length modes exclude each other: length and chars, sentences or ratio");
  checkRange(Length::list(request.length).inRange(), "length must be -1 to 3");
  if (request.chars) {
    checkRange(Length::chars(*request.chars).inRange(), "chars must be at least 1");
    return Length::chars(*request.chars);
  }
  if (request.sentences) {
    checkRange(Length::sentences(*request.sentences).inRange(), "sentences must be at least 1");
    return Length::sentences(*request.sentences);
  }
  if (request.ratio) {
    checkRange(Length::ratio(*request.ratio).inRange(), "ratio must be above 0 and at most 100");
    return Length::ratio(*request.ratio);
  }
  return Length::list(request.length);
}

void applyLength(const Request& request, Engine& engine) {
  engine.summaryLength = checkedLength(request);
}

void fillControls(const Request& request, Engine& engine) {
  engine.controls.标题框 = toEngineText(request.title, "title");
  engine.controls.内容框 = toEngineText(request.article, "article");
  engine.controls.组合框1 = request.length;
  applyLength(request, engine);
}

std::string emptyReason(const Summary& summary) {
  if (!summary.summary.empty()) return {};
  if (!summary.language) return "neither Chinese nor English text found";
  return "no sentence long enough to summarise";
}

Summary readSummary(const Engine& engine) {
  const RunResult& result = engine.result();
  Summary summary;
  summary.language = result.language;
  summary.summary = fromEngineText(engine.controls.编辑框1);
  summary.keywordLine = fromEngineText(engine.controls.标签3);
  for (const std::string& keyword : result.keywords())
    summary.keywords.push_back(fromEngineText(keyword));
  summary.status = fromEngineText(engine.controls.标签2);
  summary.articleSize = result.articleSize;
  summary.summarySize = result.summarySize;
  summary.terms.reserve(result.terms.size());
  for (const TermResult& term : result.terms)
    summary.terms.push_back({fromEngineText(term.text), toInteger(term.weight)});
  summary.sentences.reserve(result.sentences.size());
  for (const SentenceResult& s : result.sentences)
    summary.sentences.push_back({fromEngineText(s.text), s.rank, s.position, s.selected});
  summary.reason = emptyReason(summary);
  return summary;
}

}  // namespace boundary

Summary summarise(const Request& request) {
  if (request.method == Method::News)
    return news::summarise(request, boundary::checkedLength(request));
  Engine engine;
  boundary::fillControls(request, engine);
  if (request.cancelled)
    engine.processEventsHook = [&] {
      if (request.cancelled()) throw Cancelled();
    };
  if (request.progress)
    engine.progressHook = [&](std::string_view text) {
      request.progress(boundary::fromEngineText(text));
    };
  engine.runSummary();
  // A cancellation that came after the last event point still holds: a
  // cancelled request never returns results.
  if (request.cancelled && request.cancelled()) throw Cancelled();
  return boundary::readSummary(engine);
}

}  // namespace abrivo
