// Tested by tests/gui/reading_test.cpp.
#include "Appearance.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace abrivo {

namespace {

// Turns one 0–255 sRGB component into linear light, using the straight segment below 0.04045 and
// the power curve above it; for example, 255 gives 1.0 and 0 gives 0.0.
double channel(int value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance: the linear channels weighted by how bright each looks, from 0 for black to 1
// for white.
double luminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

// Weights each channel by share for over and 1 - share for under, then rounds; for example, share
// 0.35 with 0 over 255 gives 165.75, which rounds to 166.
QColor mix(const QColor& over, const QColor& under, double share) {
  const auto blend = [share](int a, int b) {
    return static_cast<int>(std::lround(a * share + b * (1 - share)));
  };
  const QColor a = over.toRgb();
  const QColor b = under.toRgb();
  return QColor(blend(a.red(), b.red()), blend(a.green(), b.green()), blend(a.blue(), b.blue()));
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // The added 0.05 keeps the division finite against black; black on white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor summaryColour(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  const QColor darkRed(128, 0, 0);
  if (contrastRatio(darkRed, base) >= kMinimumContrast) return darkRed;
  // Reds of rising lightness, from pure red towards pink.
  for (int lightness = 128; lightness <= 250; lightness += 4) {
    const QColor red = QColor::fromHsl(0, 255, lightness);
    if (contrastRatio(red, base) >= kMinimumContrast) return red;
  }
  // A mid-grey base: no red is readable on it, black or white is.
  return contrastRatio(Qt::black, base) >= contrastRatio(Qt::white, base) ? QColor(Qt::black)
                                                                          : QColor(Qt::white);
}

QColor sentenceBackground(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor text = palette.color(QPalette::Active, QPalette::Text);
  // Tries the strongest mix first and weakens it in steps of 0.05, so the first readable
  // background keeps the most highlight.
  for (double share = 0.35; share > 0.05; share -= 0.05) {
    const QColor background = mix(highlight, base, share);
    if (contrastRatio(text, background) >= kMinimumContrast) return background;
  }
  // Returned without a contrast check.
  return mix(highlight, base, 0.05);
}

}  // namespace abrivo
