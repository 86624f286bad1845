// The window as a reader uses it: growing it, light and dark palettes,
// undoing loads, the summary's sentences marked in the article, and the
// keywords. Nothing here depends on the fonts installed.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include "Appearance.h"
#include "BoxText.h"
#include "FakeDialogs.h"
#include "MainWindow.h"
#include "SentenceSpans.h"
#include "TestFiles.h"

using abrivo::boxText;
using abrivo::contrastRatio;
using abrivo::MainWindow;
using abrivo::TextSpan;
using namespace Qt::StringLiterals;

namespace {

// Looks the child up by object name and ends the whole run with qFatal when it is missing, so
// every caller can use the pointer without a null check, and a renamed control fails loudly at
// once.
template <typename Widget>
Widget* control(MainWindow& window, const QString& name) {
  auto* widget = window.findChild<Widget*>(name);
  if (!widget) qFatal("no control %s", qPrintable(name));
  return widget;
}
// These four wrappers hold the object names that the tests use to reach the title, article, output
// and status controls, so a renamed control needs changing in one place only.
QLineEdit* titleBox(MainWindow& w) {
  return control<QLineEdit>(w, u"标题框"_s);
}
QPlainTextEdit* contentBox(MainWindow& w) {
  return control<QPlainTextEdit>(w, u"内容框"_s);
}
QPlainTextEdit* outputBox(MainWindow& w) {
  return control<QPlainTextEdit>(w, u"编辑框1"_s);
}
QLabel* statusLine(MainWindow& w) {
  return control<QLabel>(w, u"标签2"_s);
}

// A dark theme as desktops give it: light text on dark grounds.
QPalette darkPalette() {
  // Every role that shownColours reads is set in all three groups, so no role falls back to a
  // light default that could hide an unreadable pairing.
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230);
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, text);
    p.setColor(group, QPalette::Base, base);
    p.setColor(group, QPalette::AlternateBase, window);
    p.setColor(group, QPalette::Text, text);
    p.setColor(group, QPalette::Button, window);
    p.setColor(group, QPalette::ButtonText, text);
    p.setColor(group, QPalette::Highlight, QColor(38, 79, 120));
    p.setColor(group, QPalette::HighlightedText, Qt::white);
    p.setColor(group, QPalette::ToolTipBase, base);
    p.setColor(group, QPalette::ToolTipText, text);
  }
  return p;
}

QPalette lightPalette() {
  // The QPalette(QColor) constructor derives the other roles from this button colour; only Base,
  // Text and Highlight are then set explicitly.
  QPalette p(QColor(240, 240, 240));
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::Highlight, QColor(0, 120, 215));
  return p;
}

// The text and ground colours of every shown text in the window.
struct Colours {
  QString control;
  QColor text;
  QColor ground;
};
// Only direct children of client() are checked. Labels give WindowText on Window, buttons and
// combo boxes give ButtonText on Button, and every other widget gives Text on Base in both the
// Active and Inactive groups, so each text box adds two entries.
QList<Colours> shownColours(MainWindow& w) {
  QList<Colours> colours;
  for (QWidget* widget : w.client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Controls hidden within the window are skipped, since their colours never reach the reader.
    if (!widget->isVisibleTo(&w)) continue;
    const QPalette& p = widget->palette();
    if (qobject_cast<QLabel*>(widget))
      colours << Colours{widget->objectName(), p.color(QPalette::WindowText),
                         p.color(QPalette::Window)};
    else if (qobject_cast<QPushButton*>(widget) || qobject_cast<QComboBox*>(widget))
      colours << Colours{widget->objectName(), p.color(QPalette::ButtonText),
                         p.color(QPalette::Button)};
    else
      for (const auto group : {QPalette::Active, QPalette::Inactive})
        colours << Colours{widget->objectName(), p.color(group, QPalette::Text),
                           p.color(group, QPalette::Base)};
  }
  return colours;
}

// The letters and digits of a text, to compare a marked span with the
// engine's normalised sentence.
QString lettersOf(const QString& text) {
  // Keeps only case-folded letters and digits, so spacing, punctuation and case drop out; for
  // example "it  said." and "it said." both give "itsaid".
  QString letters;
  for (const QChar c : text)
    if (c.isLetterOrNumber()) letters += c.toCaseFolded();
  return letters;
}

// The tests read the output box straight after this returns, so the summary is expected to be
// finished by the end of the click.
void runSummary(MainWindow& w) {
  control<QPushButton>(w, u"摘要"_s)->click();
}

}  // namespace

class ReadingTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();

  void growingGivesTheBoxesRoom_data();
  void growingGivesTheBoxesRoom();
  void cannotShrinkBelowItsSize();

  void coloursStayReadable_data();
  void coloursStayReadable();
  void themeChangeWhileOpen();
  void summaryColourRule_data();
  void summaryColourRule();
  void lengthListShowsWholeItems();

  void undoLoads_data();
  void undoLoads();

  void locateSentences_data();
  void locateSentences();
  void summarySentencesMarked_data();
  void summarySentencesMarked();
  void markingSwitchedOffAndByEdits();

  void keywordsWithinReach();
};

// Runs after every test function and data row; coloursStayReadable and themeChangeWhileOpen set an
// application-wide palette that would otherwise carry over into the next window.
void ReadingTest::cleanup() {
  QApplication::setPalette(QPalette());
}

void ReadingTest::growingGivesTheBoxesRoom_data() {
  // Which edges a control keeps its distance to when the window grows by
  // (dx, dy), and how much of each it takes.
  QTest::addColumn<QRect>("place");  // at the default size
  // The grown size, 1017 x 728, is the default 717 x 520 plus 300 x 208.
  QTest::addColumn<QRect>("grown");  // after growing by 300 x 208

  // In the top row the title box takes all 300 extra pixels of width, and each control to its
  // right moves right by 300 at an unchanged size.
  QTest::newRow("标题框") << QRect(8, 8, 304, 24) << QRect(8, 8, 604, 24);
  QTest::newRow("按钮1") << QRect(312, 8, 48, 24) << QRect(612, 8, 48, 24);
  QTest::newRow("组合框1") << QRect(482, 10, 118, 20) << QRect(782, 10, 118, 20);
  QTest::newRow("标签1") << QRect(544, 8, 56, 24) << QRect(844, 8, 56, 24);
  QTest::newRow("摘要") << QRect(613, 8, 96, 24) << QRect(913, 8, 96, 24);
  // 208 more pixels: 132 for the article box, 76 for the output box.
  QTest::newRow("内容框") << QRect(8, 40, 704, 264) << QRect(8, 40, 1004, 396);
  // The output box moves down by the article box's 132 (312 to 444) and grows by 76 (152 to 228);
  // 132 + 76 makes up the 208.
  QTest::newRow("编辑框1") << QRect(8, 312, 704, 152) << QRect(8, 444, 1004, 228);
  // Everything below the output box moves down by the full 208 (464 to 672, 480 to 688), and the
  // controls on the right also move by 300.
  QTest::newRow("标签2") << QRect(344, 464, 360, 24) << QRect(644, 672, 360, 24);
  QTest::newRow("按钮2") << QRect(8, 480, 104, 24) << QRect(8, 688, 104, 24);
  QTest::newRow("按钮3") << QRect(120, 480, 104, 24) << QRect(120, 688, 104, 24);
  QTest::newRow("标签4") << QRect(464, 488, 240, 24) << QRect(764, 696, 240, 24);
}

void ReadingTest::growingGivesTheBoxesRoom() {
  QFETCH(QRect, place);
  QFETCH(QRect, grown);
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // The data tag is the control's object name, so each row checks one control.
  auto* widget = control<QWidget>(w, QString::fromUtf8(QTest::currentDataTag()));
  QCOMPARE(widget->geometry(), place);
  w.resize(1017, 728);
  // The resize may reach the client only through events, so the test waits for it before reading
  // geometry that would otherwise still be the old layout.
  QTRY_COMPARE(w.client()->size(), QSize(1017, 728));
  QCOMPARE(widget->geometry(), grown);
  // Back to the default size, everything is where it was.
  w.resize(717, 520);
  // A round trip must land exactly on the first layout, so places are computed from the current
  // size, not accumulated step by step.
  QTRY_COMPARE(widget->geometry(), place);
}

void ReadingTest::cannotShrinkBelowItsSize() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  w.resize(500, 300);
  // The smaller size is refused and the window keeps its default size, and with no scroll bar
  // showing, the client fits the scroll area exactly.
  QCOMPARE(w.size(), QSize(717, 520));
  auto* area = qobject_cast<QScrollArea*>(w.centralWidget());
  QVERIFY(!area->horizontalScrollBar()->isVisible());
  QVERIFY(!area->verticalScrollBar()->isVisible());
}

void ReadingTest::coloursStayReadable_data() {
  QTest::addColumn<QPalette>("palette");
  QTest::addColumn<bool>("darkRed");  // the summary keeps (128, 0, 0)
  // With the light palette the summary keeps exactly (128, 0, 0); with the dark one it must change
  // to stay readable.
  QTest::newRow("light") << lightPalette() << true;
  QTest::newRow("dark") << darkPalette() << false;
}

void ReadingTest::coloursStayReadable() {
  QFETCH(QPalette, palette);
  QFETCH(bool, darkRed);
  QApplication::setPalette(palette);
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  runSummary(w);

  const QColor red = outputBox(w)->palette().color(QPalette::Text);
  QCOMPARE(red == QColor(128, 0, 0), darkRed);
  // Whatever colour is chosen must stay reddish: its red exceeds twice the larger of green and
  // blue.
  QVERIFY2(red.red() > 2 * std::max(red.green(), red.blue()) || red == QColor(128, 0, 0),
           qPrintable(red.name()));
  // 4.5 is the WCAG minimum contrast for normal text.
  for (const Colours& c : shownColours(w))
    QVERIFY2(contrastRatio(c.text, c.ground) >= 4.5,
             qPrintable(u"%1: %2 on %3"_s.arg(c.control, c.text.name(), c.ground.name())));

  // The marks of the summary's sentences keep the article readable.
  const QList<QTextEdit::ExtraSelection> marks = contentBox(w)->extraSelections();
  QVERIFY(!marks.isEmpty());
  // Only the first mark's background is checked: it must differ from Base to be seen, yet keep the
  // palette's Text readable on top of it.
  const QColor ground = marks.constFirst().format.background().color();
  QVERIFY(ground != palette.color(QPalette::Base));
  QVERIFY(contrastRatio(palette.color(QPalette::Text), ground) >= 4.5);
}

void ReadingTest::themeChangeWhileOpen() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QApplication::setPalette(darkPalette());
  // A palette change reaches widgets through events, hence the wait; the output box must take on
  // the dark Base.
  QTRY_COMPARE(outputBox(w)->palette().color(QPalette::Base), QColor(30, 30, 30));
  QVERIFY(contrastRatio(outputBox(w)->palette().color(QPalette::Text), QColor(30, 30, 30)) >= 4.5);
  QApplication::setPalette(lightPalette());
  // Switching back restores the dark red, so the summary colour is recomputed on every palette
  // change rather than fixed when the window is built.
  QTRY_COMPARE(outputBox(w)->palette().color(QPalette::Text), QColor(128, 0, 0));
}

void ReadingTest::summaryColourRule_data() {
  QTest::addColumn<QColor>("base");
  QTest::newRow("white") << QColor(Qt::white);
  QTest::newRow("cream") << QColor(255, 250, 235);
  QTest::newRow("black") << QColor(Qt::black);
  QTest::newRow("dark blue") << QColor(20, 24, 40);
  QTest::newRow("mid grey") << QColor(119, 119, 119);
}

void ReadingTest::summaryColourRule() {
  QFETCH(QColor, base);
  QPalette palette;
  palette.setColor(QPalette::Base, base);
  const QColor colour = abrivo::summaryColour(palette);
  QVERIFY2(contrastRatio(colour, base) >= 4.5, qPrintable(colour.name()));
  // Where the dark red already reaches 4.5 on this Base it must be kept exactly; other grounds
  // only need the contrast. The mid grey row lies between the light and dark rows.
  if (contrastRatio(QColor(128, 0, 0), base) >= 4.5) QCOMPARE(colour, QColor(128, 0, 0));
}

void ReadingTest::lengthListShowsWholeItems() {
  MainWindow w;
  auto* list = control<QComboBox>(w, u"组合框1"_s);
  QStyleOptionComboBox option;
  option.initFrom(list);
  // Compares each item's width with the edit field that the style gives the combo box, so no item
  // is cut off when it is selected.
  const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, list);
  for (int i = 0; i < list->count(); ++i)
    QVERIFY2(list->fontMetrics().horizontalAdvance(list->itemText(i)) <= field.width(),
             qPrintable(list->itemText(i)));
}

void ReadingTest::undoLoads_data() {
  QTest::addColumn<QString>("action");
  QTest::newRow("清空") << u"按钮1"_s;
  QTest::newRow("例文二") << u"按钮2"_s;
  QTest::newRow("例文三") << u"按钮3"_s;
  QTest::newRow("file") << u"file"_s;
}

void ReadingTest::undoLoads() {
  QFETCH(QString, action);
  QTemporaryDir dir;
  // The fake dialogs stand in for the file dialog; openArticleFile opens whatever path openAnswer
  // holds.
  abrivo::testing::FakeDialogs dialogs;
  MainWindow w;
  w.setDialogs(&dialogs);
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  const QString title = titleBox(w)->text();
  const QString article = boxText(*contentBox(w));
  runSummary(w);
  // Title, article and summary as they were before the load, to compare with after Ctrl+Z.
  const QString summary = boxText(*outputBox(w));

  if (action == u"file"_s) {
    dialogs.openAnswer = dir.filePath(u"a.txt"_s);
    QVERIFY(abrivo::testing::writeFile(dialogs.openAnswer, "另一篇的文章。"));
    w.openArticleFile();
    QCOMPARE(boxText(*contentBox(w)), u"另一篇的文章。"_s);
  } else {
    control<QPushButton>(w, action)->click();
    QVERIFY(boxText(*contentBox(w)) != article);
  }

  // Each box is paired with a reader of its text. The loop focuses each box in turn and sends one
  // Ctrl+Z, so the load must be a single undoable edit in every box it replaced, the output box
  // included.
  const std::pair<QWidget*, std::function<QString()>> boxes[] = {
      {contentBox(w), [&] { return boxText(*contentBox(w)); }},
      {titleBox(w), [&] { return titleBox(w)->text(); }},
      {outputBox(w), [&] { return boxText(*outputBox(w)); }},
  };
  const QString before[] = {article, title, summary};
  for (std::size_t i = 0; i < std::size(boxes); ++i) {
    boxes[i].first->setFocus();
    QTest::keyClick(boxes[i].first, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(boxes[i].second(), before[i]);
  }
  // The engine reads the boxes at the next run: the restored article is
  // summarised again.
  runSummary(w);
  // An unchanged summary shows that the engine read the restored article and not a copy kept from
  // the load.
  QCOMPARE(boxText(*outputBox(w)), summary);
}

void ReadingTest::locateSentences_data() {
  QTest::addColumn<QString>("article");
  QTest::addColumn<QStringList>("sentences");
  QTest::addColumn<QStringList>("found");  // the article's text of each span

  // The span of the quoted sentence takes in the opening quotation mark, although the given
  // sentence starts after it.
  QTest::newRow("Chinese") << u"第一句话在这里。第二句话是摘要。“第三句引语。”第四句。"_s
                           << QStringList{u"第二句话是摘要。"_s, u"第三句引语。”"_s}
                           << QStringList{u"第二句话是摘要。"_s, u"“第三句引语。”"_s};
  // The engine's forms of "Bay's" and of a line break.
  QTest::newRow("English, normalised")
      << u"Calder Bay's council voted on Tuesday.\nThe station opens in 2027, it said."_s
      << QStringList{u"Calder Bay is council voted on Tuesday."_s,
                     u"The station opens in 2027, it  said."_s}
      << QStringList{u"Calder Bay's council voted on Tuesday."_s,
                     u"The station opens in 2027, it said."_s};
  // A sentence given without the clause before the comma is found as just that part of the
  // article.
  QTest::newRow("a lead-in cut off")
      << u"据报道，该县共建成食堂十二家。其余正在建设。"_s
      << QStringList{u"该县共建成食堂十二家。"_s} << QStringList{u"该县共建成食堂十二家。"_s};
  // Sentences are looked for in the given order, each after the previous span, so the repeated one
  // matches its later occurrence (checked below).
  QTest::newRow("the same sentence twice: in order")
      << u"好消息来了。坏消息也来了。好消息来了。"_s
      << QStringList{u"坏消息也来了。"_s, u"好消息来了。"_s}
      << QStringList{u"坏消息也来了。"_s, u"好消息来了。"_s};
  // A sentence that is not in the article, and an empty one, give no span at all.
  QTest::newRow("not in the article")
      << u"今天天气很好。"_s << QStringList{u"完全不同的一段文字内容。"_s, u""_s} << QStringList{};
}

void ReadingTest::locateSentences() {
  QFETCH(QString, article);
  QFETCH(QStringList, sentences);
  QFETCH(QStringList, found);
  QStringList texts;
  const QList<TextSpan> spans = abrivo::locateSentences(article, sentences);
  // A span's end is exclusive, hence the length end - start.
  for (const TextSpan& span : spans) texts << article.mid(span.start, span.end - span.start);
  QCOMPARE(texts, found);
  if (QTest::currentDataTag() == QByteArrayLiteral("the same sentence twice: in order"))
    QCOMPARE(spans.constLast().start, article.lastIndexOf(u"好消息"_s));
}

void ReadingTest::summarySentencesMarked_data() {
  QTest::addColumn<int>("sample");
  QTest::addColumn<int>("length");
  // Columns are the sample number and the length list's index; sample 1 is the article loaded at
  // start, so it has no button.
  QTest::newRow("default article") << 1 << 0;
  QTest::newRow("sample two, <500字") << 2 << 3;
  QTest::newRow("sample three, English") << 3 << 1;
}

void ReadingTest::summarySentencesMarked() {
  QFETCH(int, sample);
  QFETCH(int, length);
  MainWindow w;
  if (sample > 1) control<QPushButton>(w, u"按钮%1"_s.arg(sample))->click();
  control<QComboBox>(w, u"组合框1"_s)->setCurrentIndex(length);
  const QString article = boxText(*contentBox(w));
  runSummary(w);
  // Marks are extra selections, so the article's text stays exactly as it was.
  QCOMPARE(boxText(*contentBox(w)), article);  // marked, not changed

  // Every sentence of the summary is marked, and nothing else: the marked
  // texts, joined, hold the summary's letters and digits. (The engine's
  // forms of "'s" and "'t" add letters to an English summary.)
  const QList<QTextEdit::ExtraSelection> marks = contentBox(w)->extraSelections();
  // One mark for each span the window holds.
  QCOMPARE(marks.size(), w.summarySpans().size());
  QVERIFY(!marks.isEmpty());
  QString marked;
  for (const QTextEdit::ExtraSelection& mark : marks) marked += mark.cursor.selectedText();
  const QString summary = lettersOf(boxText(*outputBox(w)));
  if (sample == 3) {
    // In English the engine's forms add a few letters (for example "Bay is" gives one letter more
    // than "Bay's"), so only a difference of up to 8 letters and the first 8 letters are checked.
    QVERIFY(std::abs(lettersOf(marked).size() - summary.size()) <= 8);
    QVERIFY(lettersOf(marked).startsWith(summary.left(8)));
  } else {
    QCOMPARE(lettersOf(marked), summary);
  }
}

void ReadingTest::markingSwitchedOffAndByEdits() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  auto* mark = control<QAction>(w, u"标出摘要句"_s);
  QVERIFY(mark->isCheckable());
  QVERIFY(mark->isChecked());
  runSummary(w);
  const qsizetype marks = contentBox(w)->extraSelections().size();
  QVERIFY(marks > 0);
  // Switching the mark off clears the marks; switching it back on must bring back the same count,
  // so the spans are kept while it is off.
  mark->setChecked(false);
  QVERIFY(contentBox(w)->extraSelections().isEmpty());
  mark->setChecked(true);
  QCOMPARE(contentBox(w)->extraSelections().size(), marks);

  // Typing in the article: the marks no longer fit, and go.
  contentBox(w)->setFocus();
  QTest::keyClick(contentBox(w), Qt::Key_X);
  // One typed character clears both the marks and the stored spans, since their positions no
  // longer fit the text.
  QVERIFY(contentBox(w)->extraSelections().isEmpty());
  QVERIFY(w.summarySpans().isEmpty());
}

void ReadingTest::keywordsWithinReach() {
  MainWindow w;
  runSummary(w);
  const QString line = control<QLabel>(w, u"标签3"_s)->text();
  QVERIFY(line.startsWith(u"关键词："_s));
  QCOMPARE(statusLine(w)->toolTip(), line.trimmed());

  QApplication::clipboard()->clear();
  control<QAction>(w, u"复制关键词"_s)->trigger();
  const QString copied = QApplication::clipboard()->text();
  // The four-character prefix is dropped, and simplified collapses the spacing, so the clipboard
  // holds the keywords separated by single spaces; the default article gives three.
  QCOMPARE(copied, line.mid(4).simplified());
  QCOMPARE(copied.split(u' ').size(), 3);

  // Cleared with the status line.
  control<QPushButton>(w, u"按钮1"_s)->click();
  // Clearing with the button also empties the status line's tooltip.
  QCOMPARE(statusLine(w)->toolTip(), QString());
}

// QTEST_MAIN creates a full QApplication, which the widgets and the clipboard need.
QTEST_MAIN(ReadingTest)

#include "reading_test.moc"
