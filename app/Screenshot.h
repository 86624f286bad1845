// `abrivo --run-and-screenshot FILE [--dark-palette] [--maximised]`: once the
// window is up, presses 摘要, saves a picture of the window (with the frame a
// window manager drew around it, when there is one) as FILE (PNG) and quits
// with exit code 0, or 1 when the file cannot be written. --dark-palette
// switches the window to a dark palette first; --maximised maximises it.
// Used by tools/screenshot.sh.
#pragma once

#include <QStringList>

namespace abrivo {

class MainWindow;

// Schedules the screenshot when arguments ask for one. Returns false, after
// printing the usage, when the option lacks its file.
bool scheduleScreenshot(MainWindow& window, const QStringList& arguments);

}  // namespace abrivo
