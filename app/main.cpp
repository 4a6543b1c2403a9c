// Entry point of the game.
#include "app/QtDialogs.h"
#include "app/TForm1.h"
#include "board/AppIcon.h"
#include "dict/PlayerLists.h"
#include "files/SafeFile.h"
#include "game/LetterTable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// brivane --import-list FILE NAME: the import without a window (no display needed).
int importList(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brivane"));
    if (argc != 4) {
        std::fprintf(stderr, "brivane: usage: brivane --import-list FICHIER NOM\n");
        return 1;
    }
    QString error;
    const auto report = dict::importPlayerList(
        QFile::decodeName(argv[2]), QString::fromLocal8Bit(argv[3]), files::dataFolder(), &error);
    if (!report) {
        std::fprintf(stderr, "brivane: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::fputs(report->text().toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Under a file-size limit a write past it would end the game on the spot; ignored, it fails
    // like a full disk and the save reports it.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc >= 2 && std::strcmp(argv[1], "--import-list") == 0)
        return importList(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brivane"));
    // The desktop matches the window to its menu entry and shows the same icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.brivane"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(board::drawAppIcon(size)));
    QApplication::setWindowIcon(icon);
    try {
        app::QtDialogs dialogs;
        app::TForm1 form(dialogs, QStringLiteral(BRIVANE_SITE_URL));
        dialogs.setMainWindow(&form);
        // For end-to-end tests: deal this bag (102 letters) instead of shuffling.
        if (const QString bag = qEnvironmentVariable("BRIVANE_BAG"); !bag.isEmpty()) {
            if (game::isFullBag(bag))
                form.state().FixedBag = bag;
            else
                qWarning("BRIVANE_BAG ignored: it must hold the 102 tiles of the distribution");
        }
        form.rememberCoachWindow();
        form.rememberWordList();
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
