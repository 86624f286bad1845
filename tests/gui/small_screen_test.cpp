// The window on a screen smaller than itself: the offscreen screen of 800 x
// 800 pixels at a scale factor of 2 leaves 400 x 400.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "MainWindow.h"
#include "Samples.h"

using abrivo::MainWindow;
using namespace Qt::StringLiterals;

class SmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void windowOpensInsideTheScreen();
  void controlsScrollIntoView();
  void everyControlShownWhenMaximised();
};

void SmallScreenTest::windowOpensInsideTheScreen() {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  QVERIFY2(available.width() < 717 && available.height() < 520, "the screen must be small");
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY2(available.contains(w.frameGeometry()),
           qPrintable(u"%1,%2 %3x%4"_s.arg(w.frameGeometry().x())
                          .arg(w.frameGeometry().y())
                          .arg(w.frameGeometry().width())
                          .arg(w.frameGeometry().height())));
  // The controls keep their places on the client area, which scrolls where
  // the window is narrower than the controls' compact arrangement.
  QCOMPARE(w.minimumSize(), w.size());
  QVERIFY(w.client()->width() >= MainWindow::compactClientSize().width());
  QVERIFY(w.client()->height() >= MainWindow::compactClientSize().height());
  auto* area = qobject_cast<QScrollArea*>(w.centralWidget());
  QVERIFY(area);
  QVERIFY(area->horizontalScrollBar()->isVisible());
}

void SmallScreenTest::controlsScrollIntoView() {
  MainWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  // Tab to a button at the bottom: the area scrolls to show it, and it works.
  auto* sample3 = w.findChild<QPushButton*>(u"按钮3"_s);
  w.findChild<QPushButton*>(u"按钮2"_s)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), sample3);
  auto* area = qobject_cast<QScrollArea*>(w.centralWidget());
  const QRect shown(w.client()->mapFrom(area->viewport(), QPoint()), area->viewport()->size());
  QVERIFY(shown.contains(sample3->geometry()));
  QTest::keyClick(sample3, Qt::Key_Space);
  const std::string_view title = abrivo::samples::sample(3).title;
  QCOMPARE(w.findChild<QLineEdit*>(u"标题框"_s)->text(),
           QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

void SmallScreenTest::everyControlShownWhenMaximised() {
  // A 1366 x 768 screen at a scale factor of 2 gives 683 x 384; a maximised
  // window keeps at least 683 x 350 of it below its title bar and a panel.
  MainWindow w;
  w.resize(683, 350);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* area = qobject_cast<QScrollArea*>(w.centralWidget());
  QTRY_COMPARE(w.client()->size(), area->viewport()->size());
  QVERIFY(!area->horizontalScrollBar()->isVisible());
  QVERIFY(!area->verticalScrollBar()->isVisible());
  const QRect shown = w.client()->rect();
  QList<QWidget*> controls;
  for (QWidget* widget : w.client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (widget->isVisibleTo(&w)) controls << widget;
  QCOMPARE(controls.size(), 11);
  for (QWidget* control : controls) {
    QVERIFY2(shown.contains(control->geometry()), qPrintable(control->objectName()));
    // Nothing covers another control, but 标签1, which lies over the list's
    // right part by design, and the empty part of the status line.
    for (QWidget* other : controls) {
      if (other == control || control->objectName() == u"标签1"_s ||
          other->objectName() == u"标签1"_s || qobject_cast<QLabel*>(control))
        continue;
      QVERIFY2(!control->geometry().intersects(other->geometry()),
               qPrintable(control->objectName() + u" / "_s + other->objectName()));
    }
  }
}

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  SmallScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "small_screen_test.moc"
