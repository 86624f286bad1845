// Colours that follow the palette: the summary's red and the background of
// the article's summary sentences, each kept readable (a contrast of at
// least 4.5:1 by the WCAG formula) on light and dark palettes alike.
//
// Tested by tests/gui/reading_test.cpp.
#pragma once

#include <QColor>

class QPalette;

namespace abrivo {

inline constexpr double kMinimumContrast = 4.5;

// The WCAG contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The summary's text colour on the palette's Base: dark red (128, 0, 0)
// where that is readable, else the darkest lighter red that is.
QColor summaryColour(const QPalette& palette);

// A background for the article's summary sentences: the palette's Highlight
// mixed into Base, as strongly as the palette's Text stays readable on it.
QColor sentenceBackground(const QPalette& palette);

}  // namespace abrivo
