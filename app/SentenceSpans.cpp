// Tested by tests/gui/reading_test.cpp.
#include "SentenceSpans.h"

#include <algorithm>

namespace abrivo {

namespace {

// The letters and digits of a text, folded (case, full-width forms), with
// the position of each in the text.
struct Key {
  QString chars;
  QList<qsizetype> positions;
};

Key keyOf(const QString& text) {
  Key key;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text.at(i);
    if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E) c = QChar(c.unicode() - 0xFEE0);
    if (!c.isLetterOrNumber()) continue;
    key.chars += c.toCaseFolded();
    key.positions << i;
  }
  return key;
}

// Anchors of this many characters; a shorter sentence is its own anchor.
constexpr qsizetype kAnchor = 8;
// How far an anchor may slide past characters that normalising changed.
constexpr qsizetype kSlide = 24;

}  // namespace

QList<TextSpan> locateSentences(const QString& article, const QStringList& sentences) {
  const Key text = keyOf(article);
  QList<TextSpan> spans;
  qsizetype from = 0;  // in text.chars
  for (const QString& sentence : sentences) {
    const QString key = keyOf(sentence).chars;
    if (key.isEmpty()) continue;
    const qsizetype anchor = std::min(kAnchor, key.size());
    const qsizetype slides = std::min(kSlide, key.size() - anchor);

    qsizetype start = -1;
    for (qsizetype offset = 0; offset <= slides && start < 0; ++offset) {
      const qsizetype at = text.chars.indexOf(QStringView(key).mid(offset, anchor), from);
      if (at >= 0) start = std::max(from, at - offset);
    }
    if (start < 0) continue;

    qsizetype end = -1;
    for (qsizetype offset = 0; offset <= slides && end < 0; ++offset) {
      const qsizetype at =
          text.chars.indexOf(QStringView(key).mid(key.size() - anchor - offset, anchor), start);
      if (at >= 0) end = std::min(text.chars.size(), at + anchor + offset);
    }
    // An end far beyond the sentence's own length belongs to another one.
    if (end <= start || end - start > 2 * key.size() + kSlide) continue;

    TextSpan span{text.positions.at(start), text.positions.at(end - 1) + 1};
    const auto opens = [](QChar c) {
      return c.category() == QChar::Punctuation_Open ||
             c.category() == QChar::Punctuation_InitialQuote;
    };
    // An opening bracket or quote just before it belongs to it too.
    while (span.start > 0 && opens(article.at(span.start - 1))) --span.start;
    // The closing punctuation and quotes belong to the sentence.
    while (span.end < article.size()) {
      const QChar c = article.at(span.end);
      if (c.isLetterOrNumber() || c.isSpace() || !(c.isPunct() || c.isSymbol())) break;
      if (opens(c)) break;  // it starts the next sentence
      ++span.end;
    }
    spans << span;
    from = end;
  }
  return spans;
}

}  // namespace abrivo
