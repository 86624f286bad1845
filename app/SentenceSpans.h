// Where the summary's sentences lie in the article. The engine keeps its
// sentences after normalising them ("Bay's" becomes "Bay is", a line break a
// full stop, a lead-in may be cut), so a sentence is found by its letters and
// digits only, anchored by its first and last few of them.
//
// Tested by tests/gui/reading_test.cpp.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace abrivo {

struct TextSpan {
  qsizetype start = 0;
  qsizetype end = 0;  // one past the last character
  bool operator==(const TextSpan&) const = default;
};

// The spans of sentences (in article order) in article, in the same order;
// a sentence that cannot be found is left out. A span ends after the
// punctuation that closes its sentence.
QList<TextSpan> locateSentences(const QString& article, const QStringList& sentences);

}  // namespace abrivo
