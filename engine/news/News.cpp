#include "news/News.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "api/Boundary.h"
#include "news/Sentences.h"
#include "news/Terms.h"
#include "text/Encoding.h"
#include "text/Gbk.h"
#include "text/TextOps.h"

namespace abrivo::news {

namespace {

// The weights of the ranking, tuned on news with human summaries (see
// bench/quality).
struct Weights {
  double position;    // the opening sentences
  double decay;       // sentences over which the position weight falls to 1/e
  double centrality;  // the article's repeated terms the sentence holds
  double lengthNorm;  // centrality per (number of units)^lengthNorm
  double headline;    // share of the headline's terms the sentence holds
  double redundancy;  // overlap with a sentence already chosen
  double shortUnits;  // sentences of fewer units weigh less
  double fill;        // how well the sentence alone fills the budget
};

// English reports run long and repeat their subject's words; short Chinese
// items put the gist first and are best told in one sentence that fills the
// length.
constexpr Weights kEnglishWeights{1.0, 3.0, 1.5, 0.5, 0.6, 0.5, 6, 0};
constexpr Weights kChineseWeights{1.0, 2.0, 0.5, 0.5, 0.6, 0.5, 6, 1.0};

// How many chosen sentences the redundancy looks at; beyond, long
// summaries are filled in rank order.
constexpr std::size_t kRedundancyWindow = 64;
constexpr std::size_t kSentencesBetweenChecks = 4096;

// Text with every line break ("\r\n", "\n", "\r", U+2028 or U+2029) as
// "\n" and no NUL bytes, as the engine reads it.
std::string plainLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') continue;
    if (c == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
        (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      out += '\n';
      i += 2;
      continue;
    }
    out += c;
  }
  return out;
}

// The size in engine bytes (GB18030, "\r\n" line breaks) of each character
// of the article, by the offset where it starts in the UTF-8 text, as sizes
// count them (textSize): a character outside GBK counts two. The two texts
// hold the same characters in the same order.
std::vector<std::uint8_t> engineSizes(std::string_view utf8, std::string_view engine) {
  std::vector<std::uint8_t> sizes(utf8.size(), 0);
  std::size_t j = 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size() && j < engine.size(); i += n) {
    decodeAt(utf8, i, &n);
    const std::size_t m = utf8[i] == '\n' ? 2 : charSize(engine, j);
    sizes[i] = static_cast<std::uint8_t>(m == 4 ? 2 : m);
    j += m;
  }
  return sizes;
}

// Engine bytes of a sentence's text: a run of whitespace is one space.
int spanBytes(std::string_view utf8, const std::vector<std::uint8_t>& sizes,
              const SentenceSpan& span) {
  int bytes = 0;
  bool space = false;
  std::size_t n = 0;
  for (std::size_t i = span.begin; i < span.end; i += n) {
    const char32_t c = decodeAt(utf8, i, &n);
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      space = true;
      continue;
    }
    bytes += (space ? 1 : 0) + sizes[i];
    space = false;
  }
  return bytes;
}

double listBudgetBytes(int index, Language language) {
  if (index >= 0 && index <= 3) return 400 + 200 * index;
  return language == Language::Chinese ? 600 : 400;
}

// The byte budget of a length mode other than a sentence count, as the
// classic method reckons it.
double budgetBytes(const Length& length, int listIndex, int articleBytes, Language language) {
  switch (length.mode) {
    case Length::Mode::Chars:
      return 2 * length.value;
    case Length::Mode::Ratio: {
      const double unit = language == Language::Chinese ? 2 : 1;
      const double size =
          language == Language::Chinese ? floorToInt(articleBytes / 2.0) : articleBytes;
      return unit * size * length.value / 100.0;
    }
    default:
      return listBudgetBytes(listIndex, language);
  }
}

bool exceedsBudget(double bytes, double budget, Language language) {
  if (language == Language::Chinese) return bytes - budget > 0.0000001;
  return bytes > budget;
}

// The request's callbacks: cancellation asked at every stage and every few
// thousand sentences; progress, as the status line shows it, after each
// stage of a Chinese run (an English run shows none, as with the classic
// method).
class Cancellation {
 public:
  explicit Cancellation(const Request& request) : m_request(request) {}
  void check() const {
    if (m_request.cancelled && m_request.cancelled()) throw Cancelled();
  }
  void stage(bool chinese, int percent) const {
    check();
    if (chinese && m_request.progress) m_request.progress(std::to_string(percent) + "%");
  }
  void tick(std::size_t i) const {
    if (i % kSentencesBetweenChecks == kSentencesBetweenChecks - 1) check();
  }

 private:
  const Request& m_request;
};

// The distinct units of each sentence, with how many sentences hold each.
struct UnitSets {
  std::vector<std::vector<int>> sets;
  std::vector<int> sentenceCount;
  std::vector<int> occurrences;
};

UnitSets unitSets(const Units& units) {
  UnitSets u;
  u.sentenceCount.assign(static_cast<std::size_t>(units.count), 0);
  u.occurrences.assign(static_cast<std::size_t>(units.count), 0);
  u.sets.reserve(units.sentences.size());
  for (const std::vector<int>& list : units.sentences) {
    for (const int id : list) ++u.occurrences[static_cast<std::size_t>(id)];
    std::vector<int> set = list;
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    for (const int id : set) ++u.sentenceCount[static_cast<std::size_t>(id)];
    u.sets.push_back(std::move(set));
  }
  return u;
}

// Overlap of two sorted unit sets, as a cosine of their indicator vectors.
double overlap(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.empty() || b.empty()) return 0;
  std::size_t shared = 0;
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] < b[j]) {
      ++i;
    } else if (b[j] < a[i]) {
      ++j;
    } else {
      ++shared;
      ++i;
      ++j;
    }
  }
  return static_cast<double>(shared) / std::sqrt(static_cast<double>(a.size() * b.size()));
}

// The base score of every sentence.
std::vector<double> baseScores(const UnitSets& u, const std::vector<int>& title,
                               const std::vector<int>& sizes, const std::vector<int>& bytes,
                               std::optional<double> budget, const Weights& w,
                               const Cancellation& cancellation) {
  const std::size_t n = u.sets.size();
  std::vector<double> unitWeight(u.occurrences.size(), 0);
  for (std::size_t k = 0; k < unitWeight.size(); ++k) {
    // A unit that repeats weighs by its repeats; one that is in most
    // sentences says little about any of them.
    const double repeats = std::log(static_cast<double>(u.occurrences[k]));
    const double spread = static_cast<double>(u.sentenceCount[k]) / static_cast<double>(n);
    unitWeight[k] = repeats * (n >= 4 && spread > 0.5 ? 1 - spread : 1);
  }
  std::vector<bool> inTitle(unitWeight.size(), false);
  for (const int id : title) inTitle[static_cast<std::size_t>(id)] = true;
  std::vector<double> centrality(n, 0);
  double top = 0;
  for (std::size_t i = 0; i < n; ++i) {
    cancellation.tick(i);
    double sum = 0;
    for (const int id : u.sets[i]) sum += unitWeight[static_cast<std::size_t>(id)];
    const double units = static_cast<double>(std::max<std::size_t>(u.sets[i].size(), 1));
    centrality[i] = sum / std::pow(units, w.lengthNorm);
    top = std::max(top, centrality[i]);
  }
  std::vector<double> scores(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double position = std::exp(-static_cast<double>(i) / w.decay);
    const double central = top > 0 ? centrality[i] / top : 0;
    std::size_t shared = 0;
    for (const int id : u.sets[i]) shared += inTitle[static_cast<std::size_t>(id)] ? 1 : 0;
    const double headline =
        title.empty() ? 0 : static_cast<double>(shared) / static_cast<double>(title.size());
    double score =
        w.position * position + w.centrality * central + w.headline * std::min(headline, 1.0);
    if (budget && *budget > 0) {
      const double b = bytes[i];
      score += w.fill * (b <= *budget ? b / *budget : *budget / b);
    }
    const double size = static_cast<double>(sizes[i]);
    if (size < w.shortUnits) score *= size / w.shortUnits;
    scores[i] = score;
  }
  return scores;
}

// The chosen sentences, in article order, and what joins them.
class Choice {
 public:
  Choice(const std::vector<SentenceSpan>& spans, const std::vector<int>& bytes, Language language)
      : m_spans(spans), m_bytes(bytes), m_language(language) {}

  // Bytes the summary grows by when sentence i joins it.
  double growth(int i) const {
    const auto next = m_chosen.lower_bound(i);
    const int after = next == m_chosen.end() ? -1 : *next;
    const int before = next == m_chosen.begin() ? -1 : *std::prev(next);
    return m_bytes[static_cast<std::size_t>(i)] + joint(before, i) + joint(i, after) -
           joint(before, after);
  }
  void add(int i) {
    m_total += growth(i);
    m_chosen.insert(i);
  }
  double total() const { return m_total; }
  const std::set<int>& chosen() const { return m_chosen; }

  // Sentences of one paragraph are joined by a space (English) or nothing
  // (Chinese); paragraphs by a line break, two bytes as the engine counts.
  int joint(int a, int b) const {
    if (a < 0 || b < 0) return 0;
    if (m_spans[static_cast<std::size_t>(a)].paragraph !=
        m_spans[static_cast<std::size_t>(b)].paragraph)
      return 2;
    return m_language == Language::English ? 1 : 0;
  }

 private:
  const std::vector<SentenceSpan>& m_spans;
  const std::vector<int>& m_bytes;
  Language m_language;
  std::set<int> m_chosen;
  double m_total = 0;
};

// Best first, each sentence's score lowered by its overlap with the
// sentences already chosen; a sentence that does not fit is passed over for
// the next that does. Returns the chosen sentences in order of choice.
std::vector<int> choose(const std::vector<double>& scores, const UnitSets& u, Choice& choice,
                        std::optional<int> count, std::optional<double> budget, Language language,
                        const Weights& w, const Cancellation& cancellation) {
  using Entry = std::pair<double, int>;  // score, -index: ties go to the earlier sentence
  std::priority_queue<Entry> queue;
  for (std::size_t i = 0; i < scores.size(); ++i) queue.push({scores[i], -static_cast<int>(i)});
  std::vector<int> order;
  std::vector<double> redundancy(scores.size(), 0);
  std::vector<std::size_t> seen(scores.size(), 0);  // chosen sentences compared with
  std::size_t steps = 0;
  while (!queue.empty()) {
    if (count && static_cast<int>(order.size()) >= *count) break;
    cancellation.tick(++steps);
    const Entry top = queue.top();
    queue.pop();
    const int i = -top.second;
    const auto k = static_cast<std::size_t>(i);
    // The best sentence is always taken, even when it alone exceeds the
    // budget, as with the classic method; the others must fit.
    if (budget && !order.empty() &&
        exceedsBudget(choice.total() + choice.growth(i), *budget, language))
      continue;
    // Compare with the chosen sentences not yet seen; scores only fall, so
    // an entry that still leads after the update is the best.
    const std::size_t window = std::min(order.size(), kRedundancyWindow);
    for (; seen[k] < window; ++seen[k])
      redundancy[k] = std::max(
          redundancy[k], overlap(u.sets[k], u.sets[static_cast<std::size_t>(order[seen[k]])]));
    const double score = scores[k] - w.redundancy * redundancy[k];
    if (!queue.empty() && score < queue.top().first) {
      queue.push({score, top.second});
      continue;
    }
    choice.add(i);
    order.push_back(i);
  }
  return order;
}

}  // namespace

Summary summarise(const Request& request, const Length& length) {
  const Cancellation cancellation(request);
  // Checked as the classic method checks them: the title first.
  boundary::toEngineText(request.title, "title");
  const std::string engineArticle = boundary::toEngineText(request.article, "article");
  // The texts as the engine sees them, in UTF-8: "\n" line breaks and no
  // NUL bytes.
  const std::string article = plainLineBreaks(request.article);
  const std::string title = plainLineBreaks(request.title);

  Summary summary;
  summary.language = detectLanguage(engineArticle);
  if (!summary.language) {
    summary.reason = boundary::emptyReason(summary);
    cancellation.check();
    return summary;
  }
  const Language language = *summary.language;
  const bool chinese = language == Language::Chinese;

  const std::vector<SentenceSpan> spans = splitSentences(article, language);
  std::vector<std::string> texts;
  std::vector<int> bytes;
  texts.reserve(spans.size());
  bytes.reserve(spans.size());
  {
    const std::vector<std::uint8_t> sizes = engineSizes(article, engineArticle);
    for (const SentenceSpan& span : spans) {
      cancellation.tick(texts.size());
      texts.push_back(spanText(article, span));
      bytes.push_back(spanBytes(article, sizes, span));
    }
  }
  cancellation.stage(chinese, 25);

  Units units;
  std::vector<TermWeight> terms;
  if (chinese) {
    ChineseAnalysis analysis = analyseChinese(texts, title);
    units = std::move(analysis.units);
    terms = std::move(analysis.terms);
  } else {
    units = englishUnits(texts, title);
    terms = englishTerms(texts, title);
  }
  cancellation.stage(chinese, 50);
  for (const TermWeight& t : terms) summary.terms.push_back({t.term, t.weight});
  summary.keywordLine = boundary::fromEngineText(gbk::kKeywordPrefix);
  for (std::size_t k = 0; k < terms.size() && k < 3; ++k) {
    summary.keywords.push_back(terms[k].term);
    summary.keywordLine += terms[k].term + " ";
  }

  const Weights& weights = chinese ? kChineseWeights : kEnglishWeights;
  const UnitSets sets = unitSets(units);
  std::vector<int> sizes(spans.size());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    // Units of English; ideographs and words of Chinese, about a unit each.
    sizes[i] = chinese ? bytes[i] / 2 : static_cast<int>(units.sentences[i].size());
  }
  const int articleBytes = textSize(engineArticle);
  std::optional<int> count;
  std::optional<double> budget;
  if (length.mode == Length::Mode::Sentences)
    count = static_cast<int>(length.value);
  else
    budget = budgetBytes(length, request.length, articleBytes, language);
  const std::vector<double> scores =
      baseScores(sets, units.title, sizes, bytes, budget, weights, cancellation);
  cancellation.stage(chinese, 75);

  Choice choice(spans, bytes, language);
  std::vector<int> order =
      choose(scores, sets, choice, count, budget, language, weights, cancellation);
  if (order.empty() && !spans.empty()) {
    // Nothing fits: the best sentence alone, as the classic method does.
    const auto best = std::max_element(scores.begin(), scores.end()) - scores.begin();
    order.push_back(static_cast<int>(best));
    choice.add(static_cast<int>(best));
  }

  std::string text;
  int previous = -1;
  for (const int i : choice.chosen()) {
    if (previous >= 0) text += choice.joint(previous, i) == 2 ? "\n" : (chinese ? "" : " ");
    text += texts[static_cast<std::size_t>(i)];
    previous = i;
  }
  summary.summary = std::move(text);

  // Ranks: the chosen sentences in order of choice, then the others by score.
  std::vector<int> ranking = order;
  std::vector<bool> selected(spans.size(), false);
  for (const int i : order) selected[static_cast<std::size_t>(i)] = true;
  std::vector<int> rest;
  for (std::size_t i = 0; i < spans.size(); ++i)
    if (!selected[i]) rest.push_back(static_cast<int>(i));
  std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) {
    return scores[static_cast<std::size_t>(a)] > scores[static_cast<std::size_t>(b)];
  });
  ranking.insert(ranking.end(), rest.begin(), rest.end());
  summary.sentences.reserve(ranking.size());
  for (std::size_t r = 0; r < ranking.size(); ++r) {
    const auto i = static_cast<std::size_t>(ranking[r]);
    summary.sentences.push_back({texts[i], static_cast<int>(r) + 1, ranking[r], selected[i]});
  }

  const int summaryBytes = textSize(boundary::toEngineText(summary.summary, "summary"));
  summary.articleSize = chinese ? floorToInt(articleBytes / 2.0) : articleBytes;
  summary.summarySize = chinese ? floorToInt(summaryBytes / 2.0) : summaryBytes;
  summary.status =
      boundary::fromEngineText(renderStatusLine(summary.articleSize, summary.summarySize));
  summary.reason = boundary::emptyReason(summary);
  cancellation.stage(chinese, 100);
  cancellation.check();
  return summary;
}

}  // namespace abrivo::news
