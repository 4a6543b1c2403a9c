// Entry point of the game.
#include "app/QtDialogs.h"
#include "app/TForm1.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivane"));
    try {
        app::QtDialogs dialogs;
        app::TForm1 form(dialogs, QStringLiteral(BRIVANE_SITE_URL));
        dialogs.setMainWindow(&form);
        form.show();
        QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Brivane"),
                              QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Brivane"), QString());
    }
    return 0;
}
