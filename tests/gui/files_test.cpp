// Files in and out of the window: drops on the boxes, Ctrl+O, Ctrl+S and the
// context menus' entries, the warnings for files that are refused or cannot
// be saved, and the same summary as abrivo-cli for the same file.
#include <sys/stat.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "BoxText.h"
#include "FakeDialogs.h"
#include "MainWindow.h"
#include "Samples.h"
#include "TestFiles.h"
#include "abrivo/internal/text/Encoding.h"

using abrivo::boxText;
using abrivo::MainWindow;
using abrivo::SaveEncoding;
using abrivo::toEngineText;
using abrivo::testing::FakeDialogs;
using namespace Qt::StringLiterals;

// Lets SaveEncoding be a QTest data column, as saveWithCtrlS_data adds it with addColumn and
// QFETCH reads it back.
Q_DECLARE_METATYPE(abrivo::SaveEncoding)

namespace {

// Takes the size from the string_view, which need not end in a NUL.
QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives an empty array when the text has no GB18030 form, so a file written from it would be
// empty.
QByteArray toGb18030(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const std::optional<std::string> gb =
      abrivo::utf8ToGb18030(std::string_view(utf8.data(), utf8.size()));
  return gb ? QByteArray(gb->data(), static_cast<qsizetype>(gb->size())) : QByteArray();
}

// Returns a marker text on bytes that are not GB18030, so a failing compare shows it rather than a
// blank.
QString fromGb18030(const QByteArray& bytes) {
  const std::optional<std::string> utf8 =
      abrivo::gb18030ToUtf8(std::string_view(bytes.data(), bytes.size()));
  return utf8 ? fromUtf8(*utf8) : u"(not GB18030)"_s;
}

using abrivo::testing::readFile;
using abrivo::testing::writeFile;

// Drags data onto target and drops it there, as the window system delivers
// a drag from a file manager. Returns whether the drop was accepted.
bool dragAndDrop(QWidget* target, const QMimeData& data) {
  // The events go to the centre of the target, as a copy with the left button held.
  const QPoint pos = target->rect().center();
  QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // A target that refuses the drag enter would get no drop from the window system, so none is sent
  // here.
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  // Accepted means the widget took the drop; a refused file is still taken and answered with a
  // warning, as refusedFileChangesNothing expects.
  return drop.isAccepted();
}

// A file manager offers the file's URL, and the URL as text.
bool dropFile(QWidget* target, const QString& path) {
  QMimeData data;
  const QUrl url = QUrl::fromLocalFile(path);
  data.setUrls({url});
  // With the text too, a box that ignored the URL would insert the URL as text, and the
  // comparisons of the box's text would fail.
  data.setText(url.toString());
  return dragAndDrop(target, data);
}

}  // namespace

// Each slot runs on a fresh window, temporary directory and set of fake dialogs made by init() and
// torn down by cleanup().
class FilesTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void dropOnArticleBox_data();
  void dropOnArticleBox();
  void dropOnTitleBox();
  void refusedFileChangesNothing_data();
  void refusedFileChangesNothing();
  void otherDropsKeepTheirEffect();

  void openWithCtrlO();
  void contextMenus_data();
  void contextMenus();

  void saveWithCtrlS_data();
  void saveWithCtrlS();
  void failedSaveWarns();
  void nothingToSave();

  void sameSummaryAsTheCommandLine_data();
  void sameSummaryAsTheCommandLine();

  void standardDialogs();

 private:
  QLineEdit* titleBox() { return m_window->findChild<QLineEdit*>(u"标题框"_s); }
  QPlainTextEdit* contentBox() { return m_window->findChild<QPlainTextEdit*>(u"内容框"_s); }
  QPlainTextEdit* outputBox() { return m_window->findChild<QPlainTextEdit*>(u"编辑框1"_s); }
  void runSummary() { m_window->findChild<QPushButton*>(u"摘要"_s)->click(); }
  // A path inside the test's temporary directory, removed with it.
  QString path(const QString& name) { return m_dir->filePath(name); }

  std::unique_ptr<QTemporaryDir> m_dir;
  // Declared before m_window, so the window, which is handed a pointer to it in init(), is
  // destroyed first.
  FakeDialogs m_dialogs;
  std::unique_ptr<MainWindow> m_window;
};

void FilesTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(m_dir->isValid());
  // Fresh fakes, so the counts of opens, saves and warnings start at zero for each slot.
  m_dialogs = FakeDialogs();
  m_window = std::make_unique<MainWindow>();
  m_window->setDialogs(&m_dialogs);
  m_window->show();
  // An active window, so the later slots' key clicks reach it.
  QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void FilesTest::cleanup() {
  // The window goes first, then the directory with the test's files.
  m_window.reset();
  m_dir.reset();
}

void FilesTest::dropOnArticleBox_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("article");

  // Each row is a file's bytes and the article the box must show after the drop; in the GBK row a
  // CRLF must become one line break.
  QTest::newRow("UTF-8") << QByteArray("镇上的食堂开张了。\n老人吃上热饭。")
                         << u"镇上的食堂开张了。\n老人吃上热饭。"_s;
  QTest::newRow("GBK, CRLF") << QByteArray("\xD6\xD0\xCE\xC4\r\n\xB5\xC4") << u"中文\n的"_s;
  QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE\x2D\x4E\x87\x65", 6) << u"中文"_s;
}

void FilesTest::dropOnArticleBox() {
  QFETCH(QByteArray, file);
  QFETCH(QString, article);
  // A run first, so there is a summary, status line and engine output for the drop to clear.
  runSummary();
  QVERIFY(!boxText(*outputBox()).isEmpty());

  QVERIFY(writeFile(path(u"article.txt"_s), file));
  // A QPlainTextEdit takes drops on its viewport, not on the edit itself.
  QVERIFY(dropFile(contentBox()->viewport(), path(u"article.txt"_s)));
  // QTRY: the dropped file may be read after the drop event returns.
  QTRY_COMPARE(boxText(*contentBox()), article);
  // The summary, status line and headline of the text before are gone.
  QCOMPARE(boxText(*outputBox()), QString());
  QCOMPARE(m_window->findChild<QLabel*>(u"标签2"_s)->text(), QString());
  QCOMPARE(titleBox()->text(), QString());
  QCOMPARE(m_window->engine().controls.标题框, std::string());
  QCOMPARE(m_window->engine().controls.内容框, toEngineText(article));
  QCOMPARE(m_window->engine().controls.编辑框1, std::string());
  QVERIFY(m_dialogs.warnings.isEmpty());
}

void FilesTest::dropOnTitleBox() {
  const QString article = boxText(*contentBox());
  QVERIFY(writeFile(path(u"title.txt"_s),
                    "\xD5\xF2\xC9\xCF\xB5\xC4\xCA\xB3\xCC\xC3\r\nsecond line\r\n"));
  // The title file holds two lines ending in CRLF; only the first goes into the title box, and the
  // article stays as it was.
  QVERIFY(dropFile(titleBox(), path(u"title.txt"_s)));
  QTRY_COMPARE(titleBox()->text(), u"镇上的食堂"_s);
  QCOMPARE(boxText(*contentBox()), article);
  QCOMPARE(m_window->engine().controls.标题框, toEngineText(u"镇上的食堂"_s));
}

void FilesTest::refusedFileChangesNothing_data() {
  QTest::addColumn<QString>("name");  // in the temporary directory
  QTest::addColumn<bool>("onTitle");
  QTest::addColumn<QString>("reason");

  // Each row names the entry to drop, whether it goes on the title box, and a word the warning
  // must hold.
  QTest::newRow("neither UTF-8 nor GB18030") << u"bad.txt"_s << false << u"GB18030"_s;
  QTest::newRow("NUL bytes") << u"nul.bin"_s << false << u"NUL"_s;
  QTest::newRow("NUL bytes, on the title box") << u"nul.bin"_s << true << u"NUL"_s;
  QTest::newRow("a directory") << u"folder"_s << false << u"文件夹"_s;
  // Opening it would wait for a writer and hold the window.
  QTest::newRow("a named pipe") << u"pipe"_s << false << u"命名管道"_s;
}

void FilesTest::refusedFileChangesNothing() {
  QFETCH(QString, name);
  QFETCH(bool, onTitle);
  QFETCH(QString, reason);
  // All four kinds are made for every row; only the one named by the row is dropped.
  QVERIFY(writeFile(path(u"bad.txt"_s), "ok\xFF\xFF"));
  QVERIFY(writeFile(path(u"nul.bin"_s), QByteArray("PK\x03\x04\0\0", 6)));
  QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
  // A FIFO with owner read and write rights; mkfifo returns 0 on success.
  QVERIFY(mkfifo(QFile::encodeName(path(u"pipe"_s)).constData(), 0600) == 0);
  runSummary();
  const QString title = titleBox()->text();
  const QString article = boxText(*contentBox());
  const QString summary = boxText(*outputBox());

  // The drop itself is accepted; the refusal comes as a warning instead.
  QVERIFY(
      dropFile(onTitle ? static_cast<QWidget*>(titleBox()) : contentBox()->viewport(), path(name)));
  // Exactly one warning, naming both the file and the reason, and the three boxes keep what they
  // showed.
  QTRY_COMPARE(m_dialogs.warnings.size(), 1);
  const QString warning = m_dialogs.warnings.constFirst();
  QVERIFY2(warning.contains(reason), qPrintable(warning));
  QVERIFY2(warning.contains(name), qPrintable(warning));
  QCOMPARE(titleBox()->text(), title);
  QCOMPARE(boxText(*contentBox()), article);
  QCOMPARE(boxText(*outputBox()), summary);
}

void FilesTest::otherDropsKeepTheirEffect() {
  // Dropped text is inserted as before; a link to a remote file is not
  // fetched but handled as the box always did.
  contentBox()->clear();
  // After the clear above, the dropped text is the box's whole content.
  QMimeData text;
  text.setText(u"拖进来的文字"_s);
  QVERIFY(dragAndDrop(contentBox()->viewport(), text));
  QCOMPARE(boxText(*contentBox()), u"拖进来的文字"_s);

  QMimeData remote;
  remote.setUrls({QUrl(u"https://example.org/a.txt"_s)});
  remote.setText(u"https://example.org/a.txt"_s);
  titleBox()->clear();
  // A remote URL dropped on the title box ends as its text, with no warning.
  QVERIFY(dragAndDrop(titleBox(), remote));
  QCOMPARE(titleBox()->text(), u"https://example.org/a.txt"_s);
  // Lets queued events run, so a warning posted after the drop would show up in the compare below.
  QTest::qWait(0);
  QCOMPARE(m_dialogs.warnings, QStringList());
}

void FilesTest::openWithCtrlO() {
  QVERIFY(writeFile(path(u"article.txt"_s), "The tide station opened."));
  // The fake open dialog answers with this path.
  m_dialogs.openAnswer = path(u"article.txt"_s);
  runSummary();
  // From any control: here the headline box and the start button.
  titleBox()->setFocus();
  QTest::keyClick(titleBox(), Qt::Key_O, Qt::ControlModifier);
  // Ctrl+O works from the title box too: one dialog, the file loaded into the article box, the
  // summary cleared.
  QCOMPARE(m_dialogs.opens, 1);
  QCOMPARE(boxText(*contentBox()), u"The tide station opened."_s);
  QCOMPARE(boxText(*outputBox()), QString());

  // The next dialog opens where the last file was; cancelling changes nothing.
  m_dialogs.openAnswer.clear();
  QPushButton* start = m_window->findChild<QPushButton*>(u"摘要"_s);
  start->setFocus();
  QTest::keyClick(start, Qt::Key_O, Qt::ControlModifier);
  QCOMPARE(m_dialogs.opens, 2);
  // openDirectory is what the window passed to the fake dialog: the directory of the file opened
  // before.
  QCOMPARE(QDir(m_dialogs.openDirectory), QDir(m_dir->path()));
  QCOMPARE(boxText(*contentBox()), u"The tide station opened."_s);
}

void FilesTest::contextMenus_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QStringList>("added");  // the entries after the standard ones; "" a separator
  QTest::addColumn<QString>("entry");      // the file entry
  // Each row names the box, the entries the window adds after the standard ones, and the entry
  // that opens a dialog.
  QTest::newRow("article box") << u"内容框"_s << QStringList{u""_s, u"标出摘要句"_s, u"打开文件…"_s}
                               << u"打开文件…"_s;
  QTest::newRow("output box") << u"编辑框1"_s
                              << QStringList{u""_s, u"复制关键词"_s, u"保存摘要…"_s, u""_s,
                                             u"新闻方法"_s}
                              << u"保存摘要…"_s;
}

void FilesTest::contextMenus() {
  QFETCH(QString, box);
  QFETCH(QStringList, added);
  QFETCH(QString, entry);
  runSummary();
  auto* edit = m_window->findChild<QPlainTextEdit*>(box);
  const QPoint pos = edit->viewport()->rect().center();
  // A mouse context-menu event sent to the viewport at its centre, in local and global
  // coordinates, as a right click arrives.
  QContextMenuEvent event(QContextMenuEvent::Mouse, pos, edit->viewport()->mapToGlobal(pos));
  QApplication::sendEvent(edit->viewport(), &event);

  QMenu* menu = nullptr;
  // The menu appears as the active popup; QTRY waits for it.
  QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
  const QList<QAction*> actions = menu->actions();
  // The standard entries (undo, cut, copy, paste, select all ...) stay.
  QVERIFY2(actions.size() > added.size() + 4, qPrintable(QString::number(actions.size())));
  QStringList last;
  // The last added.size() entries, separators read as empty strings, must match the row's list in
  // order.
  for (const QAction* action : actions.mid(actions.size() - added.size()))
    last << (action->isSeparator() ? QString() : action->text());
  QCOMPARE(last, added);

  QPointer<QMenu> closed = menu;
  // Index of the file entry: with, say, ten entries in the article box, 10 - 3 + 2 = 9, the last
  // one.
  actions.at(actions.size() - added.size() + added.indexOf(entry))->trigger();
  menu->close();
  // QPointer turns null once the menu is deleted, so the menu must not outlive its closing.
  QTRY_VERIFY(closed.isNull());  // deleted when closed
  // The file entry opened exactly one dialog, an open or a save.
  QCOMPARE(m_dialogs.opens + m_dialogs.saves, 1);
}

void FilesTest::saveWithCtrlS_data() {
  QTest::addColumn<SaveEncoding>("encoding");
  QTest::newRow("UTF-8") << SaveEncoding::Utf8;
  QTest::newRow("GB18030") << SaveEncoding::Gb18030;
}

void FilesTest::saveWithCtrlS() {
  QFETCH(SaveEncoding, encoding);
  // A summary with a character outside GBK, which GB18030 still holds.
  outputBox()->setPlainText(u"潮汐电站🌊今天发电。\n第二段。"_s);
  // The file exists already, with other text, so the save must replace it whole.
  QVERIFY(writeFile(path(u"摘要.txt"_s), "an older summary, replaced whole"));
  // The fake save dialog answers with the path and the row's encoding.
  m_dialogs.saveAnswer = {path(u"摘要.txt"_s), encoding};
  contentBox()->setFocus();
  // Ctrl+S pressed in the article box saves the output box's summary.
  QTest::keyClick(contentBox(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(m_dialogs.saves, 1);
  QCOMPARE(m_dialogs.warnings, QStringList());

  const QByteArray saved = readFile(path(u"摘要.txt"_s));
  const QString text =
      encoding == SaveEncoding::Utf8 ? QString::fromUtf8(saved) : fromGb18030(saved);
  // A text file: the last line ends with a line break.
  QCOMPARE(text, u"潮汐电站🌊今天发电。\n第二段。\n"_s);
  // The directory holds only the saved file, hidden entries included, so nothing else is left
  // behind next to it.
  QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"摘要.txt"_s});
  QCOMPARE(m_window->findChild<QLabel*>(u"标签2"_s)->text(), u"已保存：摘要.txt"_s);

  // The file loads back as the same text, and the next save is offered in
  // the same directory.
  m_dialogs.openAnswer = path(u"摘要.txt"_s);
  // Opened through the window's method directly, the fake answering with the saved file.
  m_window->openArticleFile();
  QCOMPARE(boxText(*contentBox()), u"潮汐电站🌊今天发电。\n第二段。\n"_s);
  outputBox()->setPlainText(u"x"_s);
  // No save answer stands for a cancelled dialog; only the path it was offered is checked.
  m_dialogs.saveAnswer.reset();
  QTest::keyClick(outputBox(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(m_dialogs.suggestedSave, path(u"摘要.txt"_s));
}

void FilesTest::failedSaveWarns() {
  runSummary();
  // A directory that does not exist, so the file cannot be written.
  m_dialogs.saveAnswer = {path(u"missing/摘要.txt"_s), SaveEncoding::Utf8};
  m_window->saveSummary();
  QCOMPARE(m_dialogs.warnings.size(), 1);
  QVERIFY2(m_dialogs.warnings.constFirst().contains(u"摘要没有保存"_s),
           qPrintable(m_dialogs.warnings.constFirst()));
  // Nothing is created in the directory when the save fails.
  QVERIFY(QDir(m_dir->path()).isEmpty());
}

void FilesTest::nothingToSave() {
  // A fresh window has an empty output box.
  QCOMPARE(boxText(*outputBox()), QString());
  m_window->saveSummary();
  // No dialog opens for an empty summary; a warning comes instead.
  QCOMPARE(m_dialogs.saves, 0);
  QCOMPARE(m_dialogs.warnings.size(), 1);
}

void FilesTest::sameSummaryAsTheCommandLine_data() {
  QTest::addColumn<bool>("gbk");
  QTest::addColumn<bool>("news");        // 新闻方法 checked, --method news
  QTest::addColumn<bool>("separators");  // U+2028 and U+2029 for the line breaks
  // Rows combine the file encoding, the method and the kind of line break; GBK is never combined
  // with the separators.
  QTest::newRow("UTF-8") << false << false << false;
  QTest::newRow("GBK") << true << false << false;
  QTest::newRow("UTF-8, news method") << false << true << false;
  QTest::newRow("GBK, news method") << true << true << false;
  // The box makes them line breaks; so does the library for abrivo-cli.
  QTest::newRow("UTF-8, line and paragraph separators") << false << false << true;
  QTest::newRow("UTF-8, line and paragraph separators, news method") << false << true << true;
}

void FilesTest::sameSummaryAsTheCommandLine() {
#ifndef ABRIVO_CLI
  QSKIP("abrivo-cli is not built");
#else
  QFETCH(bool, gbk);
  QFETCH(bool, news);
  QFETCH(bool, separators);
  // Sample two, the longest, with a headline; GBK files with Windows line
  // breaks, as such files usually come.
  const abrivo::samples::SamplePair pair = abrivo::samples::sample(2);
  // The title file ends with a line break; the title box must show the text without it.
  QString title = fromUtf8(pair.title) + u'\n';
  QString article = fromUtf8(pair.article);
  if (separators) {
    QVERIFY(article.count(u'\n') >= 2);
    // Alternates the breaks: the first (n = 0) becomes U+2028, the second U+2029, the third U+2028
    // again; each search starts at the replaced character, which is no longer a line break.
    for (qsizetype i = article.indexOf(u'\n'), n = 0; i >= 0; i = article.indexOf(u'\n', i), ++n)
      article[i] = n % 2 ? QChar::ParagraphSeparator : QChar::LineSeparator;
  }
  QByteArray titleBytes = title.toUtf8();
  QByteArray articleBytes = article.toUtf8();
  if (gbk) {
    // CRLF is put in before the conversion, so the bytes hold Windows line breaks.
    title.replace(u"\n"_s, u"\r\n"_s);
    article.replace(u"\n"_s, u"\r\n"_s);
    titleBytes = toGb18030(title);
    articleBytes = toGb18030(article);
    // The GB18030 bytes stay within GBK, so reading them with -e gbk gives back the same text.
    QVERIFY(abrivo::isValidGbk(std::string_view(articleBytes.data(), articleBytes.size())));
  }
  QVERIFY(writeFile(path(u"title.txt"_s), titleBytes));
  QVERIFY(writeFile(path(u"article.txt"_s), articleBytes));

  // The article first: a file dropped as the article empties the headline.
  QVERIFY(dropFile(contentBox()->viewport(), path(u"article.txt"_s)));
  // Only the start is compared: the box's line breaks may differ from the file's.
  QTRY_VERIFY(boxText(*contentBox()).startsWith(fromUtf8(pair.article).left(10)));
  QVERIFY(dropFile(titleBox(), path(u"title.txt"_s)));
  QTRY_COMPARE(titleBox()->text(), fromUtf8(pair.title));
  // Index 3 of the length list matches the -l 3 given to abrivo-cli.
  m_window->findChild<QComboBox*>(u"组合框1"_s)->setCurrentIndex(3);
  m_window->findChild<QAction*>(u"新闻方法"_s)->setChecked(news);
  runSummary();

  QProcess cli;
  QStringList arguments{u"-l"_s, u"3"_s, u"--title-file"_s, path(u"title.txt"_s)};
  if (gbk) arguments << u"-e"_s << u"gbk"_s;
  if (news) arguments << u"--method"_s << u"news"_s;
  cli.start(QStringLiteral(ABRIVO_CLI),
            arguments << u"-f"_s << u"json"_s << path(u"article.txt"_s));
  // Waits up to sixty seconds for the program to end.
  QVERIFY(cli.waitForFinished(60000));
  QCOMPARE(cli.exitCode(), 0);
  // UTF-8 whatever the input.
  const QJsonObject result = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
  const QString summary = result.value(u"summary"_s).toString();
  // More than 300 characters, so a real summary is compared, not an empty one.
  QVERIFY(summary.size() > 300);
  QCOMPARE(boxText(*outputBox()), summary);
  // The window's status and keyword labels must match the status and keyword_line members.
  QCOMPARE(m_window->findChild<QLabel*>(u"标签2"_s)->text(), result.value(u"status"_s).toString());
  QCOMPARE(m_window->findChild<QLabel*>(u"标签3"_s)->text(),
           result.value(u"keyword_line"_s).toString());
#endif
}

void FilesTest::standardDialogs() {
  // The standard dialogs, answered by a timer as a user would.
  abrivo::QtDialogs dialogs;
  QString shown;
  // The timer fires inside the modal dialog's own event loop and answers it; with no modal dialog
  // shown it does nothing and the compare below fails.
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = box->windowTitle() + u'|' + box->text();
    box->accept();
  });
  dialogs.warn(m_window.get(), u"打开文件"_s, u"原因"_s);
  QCOMPARE(shown, u"打开文件|原因"_s);

  // Opening offers text files first, and all files.
  QStringList filters;
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    filters = dialog->nameFilters();
    dialog->reject();
  });
  // Rejected, the dialog gives an empty file name.
  QCOMPARE(dialogs.openFileName(m_window.get(), m_dir->path()), QString());
  QCOMPARE(filters, (QStringList{u"文本文件 (*.txt)"_s, u"所有文件 (*)"_s}));

  // The second file type saves in GB18030; a name without a suffix gets .txt.
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // The second filter is the one that saves as GB18030.
    dialog->selectNameFilter(dialog->nameFilters().value(1));
    dialog->selectFile(path(u"summary"_s));
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as the Save button
  });
  const std::optional<abrivo::Dialogs::SaveTarget> target =
      dialogs.saveTarget(m_window.get(), path(u"摘要.txt"_s));
  QVERIFY(target);
  QCOMPARE(target->encoding, SaveEncoding::Gb18030);
  QCOMPARE(target->path, path(u"summary.txt"_s));
}

QTEST_MAIN(FilesTest)
#include "files_test.moc"
