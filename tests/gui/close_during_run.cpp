// Closes the window while a run waits for events. The program must end at
// once with exit code 0; exit code 3 means the run went on after the close,
// 4 that the run never reached its pause. With the argument "news" the run
// is one of the news method, on an article long enough to let events through
// many times before it ends.
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "MainWindow.h"
#include "PausingCounter.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  abrivo::MainWindow window;
  const bool news = argc > 1 && QByteArray(argv[1]) == "news";
  abrivo::testing::PausingCounter counter(window.engine(), [&window](abrivo::Engine& engine) {
    QTimer::singleShot(0, &window, &QWidget::close);
    abrivo::testing::spinUntil(
        engine, [] { return false; }, 20000);
  });
  window.engine().setChineseTermCounter(&counter);
  if (news) {
    window.findChild<QAction*>(QStringLiteral("新闻方法"))->setChecked(true);
    auto* article = window.findChild<QPlainTextEdit*>(QStringLiteral("内容框"));
    article->setPlainText(article->toPlainText().repeated(400));
  }
  window.show();
  QTimer::singleShot(0, &window, [&] {
    // The news method's first chance to let events through closes the
    // window.
    if (news) QTimer::singleShot(0, &window, &QWidget::close);
    window.findChild<QPushButton*>(QStringLiteral("摘要"))->click();
    std::exit(!news && counter.calls() == 0 ? 4 : 3);
  });
  return QApplication::exec();
}
