// The built program as a child process: the screenshot option of
// tools/screenshot.sh, the files named on the command line, the options, and
// closing the window in the middle of a run.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "Samples.h"
#include "TestFiles.h"
#include "TextFile.h"

using namespace Qt::StringLiterals;

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void screenshotShowsTheSummary();
  void opensTheFileItIsGiven();
  void options_data();
  void options();
  void closingDuringARunEndsTheProgram_data();
  void closingDuringARunEndsTheProgram();

 private:
  static QProcessEnvironment offscreen() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
  }
  // The window as `abrivo --run-and-screenshot PNG arguments...` saves it.
  static QImage screenshot(const QTemporaryDir& dir, const QStringList& arguments) {
    static int count = 0;
    const QString file = dir.filePath(u"shot%1.png"_s.arg(++count));
    QProcess program;
    program.setProcessEnvironment(offscreen());
    program.start(QStringLiteral(ABRIVO_APP),
                  QStringList{u"--run-and-screenshot"_s, file} + arguments);
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit ||
        program.exitCode() != 0)
      return {};
    return QImage(file);
  }
  // The output box of a screenshot: the summary.
  static QImage summaryIn(const QImage& shot) { return shot.copy(8, 312, 704, 152); }
};

void ProgramTest::screenshotShowsTheSummary() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("shot.png"));
  QProcess program;
  program.setProcessEnvironment(offscreen());
  program.start(QStringLiteral(ABRIVO_APP), {QStringLiteral("--run-and-screenshot"), file});
  QVERIFY(program.waitForFinished(120000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);

  const QImage shot(file);
  QCOMPARE(shot.size(), QSize(717, 520));
  // The summary stands in the output box in dark red.
  int darkRed = 0;
  for (int y = 312; y < 312 + 152; ++y) {
    for (int x = 8; x < 8 + 704; ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() > 90 && c.green() < 60 && c.blue() < 60) ++darkRed;
    }
  }
  QVERIFY2(darkRed > 200, qPrintable(QString::number(darkRed)));
}

void ProgramTest::opensTheFileItIsGiven() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QImage plain = screenshot(dir, {});
  QVERIFY(!plain.isNull());

  // Sample two as a UTF-8 file and as a GBK file: both give its summary, not
  // the default article's, so the GBK file was decoded as Ctrl+O decodes it.
  const auto& pair = abrivo::samples::sample(2);
  const QByteArray utf8(pair.article.data(), qsizetype(pair.article.size()));
  const QString utf8File = dir.filePath(u"article.txt"_s);
  const QString gbkFile = dir.filePath(u"article-gbk.txt"_s);
  QVERIFY(abrivo::testing::writeFile(utf8File, utf8));
  QVERIFY(abrivo::testing::writeFile(
      gbkFile, abrivo::encodeText(QString::fromUtf8(utf8), abrivo::SaveEncoding::Gb18030)));
  const QImage fromUtf8 = screenshot(dir, {utf8File});
  QVERIFY(!fromUtf8.isNull());
  QVERIFY(summaryIn(fromUtf8) != summaryIn(plain));
  QCOMPARE(summaryIn(screenshot(dir, {gbkFile})), summaryIn(fromUtf8));
  // The screenshot's further options are taken with a file too.
  for (const QString& option : {u"--maximised"_s, u"--dark-palette"_s})
    QVERIFY2(!screenshot(dir, {option, utf8File}).isNull(), qPrintable(option));
  // Of several files, the picture shows the first one's window.
  QCOMPARE(summaryIn(screenshot(dir, {utf8File, gbkFile})), summaryIn(fromUtf8));

  // A file Ctrl+O refuses (a NUL byte) leaves the default article.
  const QString refused = dir.filePath(u"binary.txt"_s);
  QVERIFY(abrivo::testing::writeFile(refused, QByteArray("text\0more", 9)));
  QCOMPARE(summaryIn(screenshot(dir, {refused})), summaryIn(plain));
}

void ProgramTest::options_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("output");  // the start of standard output

  QTest::newRow("--version") << QStringList{u"--version"_s} << 0
                             << u"abrivo %1\n"_s.arg(ABRIVO_VERSION);
  QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << u"Usage: "_s;
  QTest::newRow("--help-all") << QStringList{u"--help-all"_s} << 0 << u"Usage: "_s;
  QTest::newRow("unknown option") << QStringList{u"--frobnicate"_s} << 2 << QString();
  QTest::newRow("screenshot without its file")
      << QStringList{u"--run-and-screenshot"_s} << 2 << QString();
}

void ProgramTest::options() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, output);
  QProcess program;
  program.setProcessEnvironment(offscreen());
  program.start(QStringLiteral(ABRIVO_APP), arguments);
  QVERIFY(program.waitForFinished(60000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), exitCode);
  const QString printed = QString::fromUtf8(program.readAllStandardOutput());
  QVERIFY2(printed.startsWith(output), qPrintable(printed));
  if (exitCode != 0) QVERIFY(!program.readAllStandardError().isEmpty());
}

void ProgramTest::closingDuringARunEndsTheProgram_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::newRow("classic method") << QStringList();
  QTest::newRow("news method") << QStringList{u"news"_s};
}

void ProgramTest::closingDuringARunEndsTheProgram() {
  QFETCH(QStringList, arguments);
  QProcess program;
  program.setProcessEnvironment(offscreen());
  program.start(QStringLiteral(ABRIVO_CLOSE_DURING_RUN), arguments);
  QVERIFY(program.waitForFinished(60000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
