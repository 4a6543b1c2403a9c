// The ways of playing the main window opens, one row each: its name (the command-line option
// `--NAME`, the settings key of its window's place, the menu entry's action), its title, its
// key and its button; and how its window is made. The launcher buttons, the F-keys, the options
// and the menu entry's actions are all read from here.
#pragma once

#include "app/common/ModeWindow.h"

#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace app {

class TForm1;

struct Mode {
    QString name;  // "duplicate"
    QString title; // the menu entry's action: « Partie duplicate »
    int key = 0;   // Qt::Key_F3
    struct Button {
        QString objectName;
        QString text;
        QString toolTip;
        QRect geometry;
        int fontSize = 11;
        bool inCommandsPanel = false; // else on the window itself
    } button;
    // The window, a QWidget that is a ModeWindow, for the list in use.
    std::function<std::unique_ptr<QWidget>(TForm1& form)> make;
};

const std::vector<Mode>& modes();
const Mode* modeNamed(const QString& name);

} // namespace app
