// The yardstick for the game's start-up: the barest Qt Widgets window of the same size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(1176, 745);
    window.show();
    return QApplication::exec();
}
