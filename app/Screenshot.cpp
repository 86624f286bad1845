// Tested by tests/gui/program_test.cpp.
#include "Screenshot.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <cstdio>

#include "MainWindow.h"

namespace abrivo {

namespace {

// A dark theme as desktops give it, on the Fusion style, which follows the
// palette everywhere.
void useDarkPalette() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230);
  // Only the Active and Inactive groups get the full dark set; the Disabled group is given just
  // the three grey text colours below, so its other roles keep what a fresh QPalette holds.
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, base);
    p.setColor(group, QPalette::AlternateBase, window);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Button, QColor(60, 60, 64));
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::Highlight, QColor(38, 79, 120));
    p.setColor(group, QPalette::HighlightedText, Qt::white);
    p.setColor(group, QPalette::ToolTipBase, base);
    p.setColor(group, QPalette::ToolTipText, text);
  }
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150));
  QApplication::setPalette(p);
}

bool onX11() {
  return QGuiApplication::platformName() == QStringLiteral("xcb");
}

// The window with its frame, as an X screen shows it; elsewhere, or without
// a window manager, the window alone.
QPixmap picture(MainWindow& window) {
  const QRect frame = window.frameGeometry();
  // A frame that differs from the inner geometry means a window manager drew one, so that screen
  // area is grabbed; a null grab falls back to the window alone.
  if (onX11() && frame != window.geometry() && window.screen()) {
    const QPixmap shot =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (!shot.isNull()) return shot;
  }
  return window.grab();
}

}  // namespace

bool scheduleScreenshot(MainWindow& window, const QStringList& arguments) {
  const QString option = QStringLiteral("--run-and-screenshot");
  const qsizetype at = arguments.indexOf(option);
  if (at < 0) return true;
  // The file name must follow the option: for {"--run-and-screenshot"}, at is 0 and the size is 1,
  // so the usage is printed.
  if (at + 1 >= arguments.size()) {
    std::fprintf(stderr,
                 "usage: abrivo [--run-and-screenshot FILE [--dark-palette] [--maximised]]\n");
    return false;
  }
  const QString file = arguments.at(at + 1);
  // These flags are looked for anywhere in the arguments, not only after the file.
  if (arguments.contains(QStringLiteral("--dark-palette"))) useDarkPalette();
  if (arguments.contains(QStringLiteral("--maximised"))) window.showMaximized();
  // A zero-delay timer fires only once the event loop runs, so the window is up before the button
  // is pressed; the window as context drops the call if the window is destroyed.
  QTimer::singleShot(0, &window, [&window, file] {
    window.findChild<QPushButton*>(QStringLiteral("摘要"))->click();
    // Time for a window manager to place the window and draw its frame.
    QTimer::singleShot(onX11() ? 1000 : 0, &window, [&window, file] {
      const bool saved = picture(window).toImage().save(file, "PNG");
      if (!saved) std::fprintf(stderr, "abrivo: cannot write %s\n", qPrintable(file));
      // Ends the event loop, so QApplication::exec returns this code.
      QCoreApplication::exit(saved ? 0 : 1);
    });
  });
  return true;
}

}  // namespace abrivo
