// Entry point of the game.
#include "app/UserFiles.h"
#include "app/classic/TForm1.h"
#include "app/common/French.h"
#include "app/common/QtDialogs.h"
#include "app/report/Report.h"
#include "board/AppIcon.h"
#include "dict/PlayerLists.h"
#include "files/SafeFile.h"
#include "game/LetterTable.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>
#include <QtConcurrent>

#include <fontconfig/fontconfig.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include <sys/stat.h>

namespace {

// The names the per-user folders are found by (`<data>/Brivane/Brivane`, the settings file): the
// same for the game and for its command-line uses.
void nameApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Brivane"));
    QCoreApplication::setApplicationName(QStringLiteral("Brivane"));
}

// Qt's accessibility bridge asks for the session bus on the interface thread as the application
// starts. With no address set, libdbus "autolaunches" a bus: it forks to run dbus-launch while
// the game's pool threads already run, and a child stuck before its exec (seen under the
// sanitizers' allocator) holds the window back forever. So the bus is named here: the session's
// own socket when there is one, else an address that fails at once.
void nameSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString socket = runtime + QStringLiteral("/bus");
        struct stat info {};
        if (::stat(QFile::encodeName(socket).constData(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(socket));
            return;
        }
    }
    // A path under a file can never exist: the connection fails without waiting.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus");
}

// `brivane --export RECORD OUT`: the report of a recorded game, for batch use; no window.
int exportReport(int argc, char* argv[]) {
    // Batch use shows nothing: drawn off screen, it needs no display whatever the session says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    nameApplication();
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 4) {
        std::fputs("Usage : brivane --export PARTIE.jsonl RAPPORT.html|RAPPORT.pdf|FEUILLE.csv\n",
                   stderr);
        return 1;
    }
    QString messages;
    // The word lists are the game's, in the folder it is started from, unless the launcher
    // names the installed ones.
    QString words = qEnvironmentVariable("BRIVANE_WORDS_DIR");
    if (words.isEmpty())
        words = QDir::current().filePath(QStringLiteral("Os"));
    const int code = app::exportRecord(args[2], args[3], words, &messages);
    std::fputs(messages.toLocal8Bit().constData(), stderr);
    return code;
}

// brivane --import-list FILE NAME: the import without a window (no display needed).
int importList(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // The same names as the game, so that the list lands in the folder the game reads.
    nameApplication();
    if (argc != 4) {
        std::fprintf(stderr, "brivane: usage: brivane --import-list FICHIER NOM\n");
        return 1;
    }
    QString error;
    const auto report = dict::importPlayerList(
        QFile::decodeName(argv[2]), QString::fromLocal8Bit(argv[3]), files::dataFolder(), &error,
        QDir::current().absoluteFilePath(QStringLiteral("Os")));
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
    app::ignoreRelativeXdgFolders();
    nameSessionBus();
    if (argc >= 2 && std::strcmp(argv[1], "--export") == 0)
        return exportReport(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--import-list") == 0)
        return importList(argc, argv);
    // Fontconfig reads its configuration (some forty files) when the first font is needed; read
    // while the application connects to the display, it is ready for the window's captions.
    QFuture<void> fontConfiguration = QtConcurrent::run([] { FcInit(); });
    QApplication application(argc, argv);
    nameApplication();
    // The game speaks French, whatever the system's language: Qt's own dialogs too (file
    // dialogs, input boxes), sizes and dates.
    app::speakFrench();
    app::moveOldRecords();
    dict::clearStaleImports(files::dataFolder());
    const QString settingsNote = app::guardSettingsFile();
    // The desktop matches the window to its menu entry and shows the same icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.brivane"));
    // A list of the player's own is read and checked word by word before it serves: meanwhile
    // the window is built.
    QFuture<app::WordListChoice::Kept> keptList =
        QtConcurrent::run(&app::WordListChoice::checkKept);
    // Before the first font: Qt would otherwise read the configuration a second time.
    fontConfiguration.waitForFinished();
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
        form.rememberWordList(keptList.takeResult());
        form.show();
        // The icon is not needed to show the window, and its seven sizes would hold back its first
        // picture: they are drawn off the interface thread once that picture is out.
        form.afterFirstPicture([] {
            QtConcurrent::run([] {
                std::vector<QImage> sizes;
                for (const int size : {16, 24, 32, 48, 64, 128, 256})
                    sizes.push_back(board::drawAppIcon(size));
                return sizes;
            }).then(qApp, [](const std::vector<QImage>& sizes) {
                QIcon icon;
                for (const QImage& size : sizes)
                    icon.addPixmap(QPixmap::fromImage(size));
                QApplication::setWindowIcon(icon);
            });
        });
        form.openModes(QApplication::arguments());
        if (!settingsNote.isEmpty())
            QTimer::singleShot(0, &form,
                               [&dialogs, &settingsNote] { dialogs.message(settingsNote); });
        QApplication::exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Brivane"),
                              QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("Brivane"), QString());
    }
    return 0;
}
