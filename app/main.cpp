// abrivo [FILE...]: the window, with FILE as its article. Each FILE opens in
// a window of its own (a desktop may pass several); a file that cannot be
// read is refused with the message Ctrl+O gives, and that window keeps the
// default article.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "MainWindow.h"
#include "QtTranslations.h"
#include "Screenshot.h"
#include "abrivo/abrivo.h"

using namespace Qt::StringLiterals;

namespace {

// --help and --version print and exit, and need no display.
bool onlyPrints(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version")
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::unique_ptr<QCoreApplication> app = onlyPrints(argc, argv)
                                                    ? std::make_unique<QCoreApplication>(argc, argv)
                                                    : std::make_unique<QApplication>(argc, argv);
  const std::string_view version = abrivo::version();
  QApplication::setApplicationVersion(QString::fromLatin1(version.data(), version.size()));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Summarises a Chinese or English news article in a window."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption screenshot(
      QStringLiteral("run-and-screenshot"),
      QStringLiteral("Press the start button, save the window as a PNG file and quit."),
      QStringLiteral("PNG"));
  parser.addOption(screenshot);
  // Further options of the screenshot (tools/screenshot.sh).
  const QCommandLineOption darkPalette(QStringLiteral("dark-palette"),
                                       QStringLiteral("With the screenshot: a dark palette."));
  const QCommandLineOption maximised(QStringLiteral("maximised"),
                                     QStringLiteral("With the screenshot: the window maximised."));
  parser.addOption(darkPalette);
  parser.addOption(maximised);
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("Text files to open as the article."),
                               QStringLiteral("[FILE...]"));
  if (!parser.parse(QApplication::arguments())) {
    std::fprintf(stderr, "abrivo: %s\n%s", qPrintable(parser.errorText()),
                 qPrintable(parser.helpText()));
    return 2;
  }
  // process() prints the help with Qt's own options, and exits.
  if (parser.isSet(QStringLiteral("help-all"))) parser.process(QApplication::arguments());
  if (parser.isSet(QStringLiteral("help"))) parser.showHelp();
  if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
  if (!qobject_cast<QApplication*>(app.get())) {  // "--help" as an option's value
    std::fprintf(stderr, "abrivo: --help and --version take no value\n");
    return 2;
  }

  abrivo::installQtTranslations(*app);
  QStringList files = parser.positionalArguments();
  if (files.isEmpty()) files << QString();  // one window, default article
  std::vector<std::unique_ptr<abrivo::MainWindow>> windows;
  for (const QString& file : files) {
    auto& window = windows.emplace_back(std::make_unique<abrivo::MainWindow>());
    window->show();
    // Once the window is up, so that a refusal has the window to stand over.
    if (!file.isEmpty())
      QTimer::singleShot(0, window.get(), [w = window.get(), file] { w->openArticle(file); });
  }
  // After the files are open: the picture shows the first one's summary.
  if (parser.isSet(screenshot)) {
    QStringList options{u"--run-and-screenshot"_s, parser.value(screenshot)};
    if (parser.isSet(darkPalette)) options << u"--dark-palette"_s;
    if (parser.isSet(maximised)) options << u"--maximised"_s;
    abrivo::scheduleScreenshot(*windows.front(), options);
  }
  return QApplication::exec();
}
