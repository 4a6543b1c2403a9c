// brivane-pictures: writes the game folder's bitmaps, the desktop icons, or PNG previews of every
// picture.
#include "board/AppIcon.h"
#include "board/Pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace {

// Prints the usage text and returns 2, which main passes on as the exit code, so a wrong call can
// be told from a failed write, which ends with 1.
int usage() {
    std::fprintf(stderr, "usage: brivane-pictures [--preview] OUTDIR\n"
                         "       brivane-pictures --icons NAME OUTDIR\n"
                         "  writes BrivanGrille.bmp and 00.bmp into OUTDIR;\n"
                         "  with --preview, PNG pictures of the board, tiles, rack and icons;\n"
                         "  with --icons, the desktop icon NAME at the usual sizes and as SVG,\n"
                         "  in OUTDIR/hicolor/<size>/apps/\n");
    return 2;
}

// The sizes desktops look for in the hicolor theme.
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes one PNG for each entry of IconSizes, then the SVG, and stops at the first failure,
// leaving the files already written. `error` must come in empty: it is also the signal by which
// `folder` reports that it failed.
bool writeIcons(const QString& name, const QString& dir, QString* error) {
    const QDir root(dir);
    // Returns the path even when the folder could not be made, so the caller has to look at
    // `error` before it uses the result.
    auto folder = [&](const QString& size) {
        const QString path = QStringLiteral("hicolor/%1/apps").arg(size);
        if (!root.mkpath(path))
            *error = QStringLiteral("cannot create folder %1").arg(root.filePath(path));
        return root.filePath(path);
    };
    for (const int size : IconSizes) {
        // A single arg() fills both %1 marks, so size 48 gives hicolor/48x48/apps/NAME.png under
        // `dir`.
        const QString path = folder(QStringLiteral("%1x%1").arg(size)) + '/' + name + ".png";
        if (!error->isEmpty())
            return false;
        if (!board::drawAppIcon(size).save(path, "png")) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    QFile svg(folder(QStringLiteral("scalable")) + '/' + name + ".svg");
    if (!error->isEmpty())
        return false;
    const QByteArray text = board::appIconSvg();
    // A short write counts as a failure just like a refused open. The open is tried first, so
    // nothing is written to a closed file.
    if (!svg.open(QIODevice::WriteOnly) || svg.write(text) != text.size()) {
        *error = QStringLiteral("cannot write %1").arg(svg.fileName());
        return false;
    }
    return true;
}

bool writePreviews(const QString& dir, QString* error) {
    using board::Icon;
    // The whole array is drawn before the first file is written.
    const std::pair<const char*, QImage> pictures[] = {
        {"board.png", board::drawEmptyBoard()},
        {"tiles.png", board::drawTileStrip()},
        {"rack.png", board::drawRackBackground()},
        {"slot.png", board::drawEmptySlot()},
        {"icon-stop.png", board::drawIcon(Icon::Stop)},
        {"icon-erase.png", board::drawIcon(Icon::Erase)},
        {"icon-quit.png", board::drawIcon(Icon::Quit)},
        {"icon-site.png", board::drawIcon(Icon::Site)},
        {"icon-help.png", board::drawIcon(Icon::Help)},
        {"icon-placeh.png", board::drawIcon(Icon::PlaceH)},
        {"icon-placev.png", board::drawIcon(Icon::PlaceV)},
    };
    for (const auto& [name, picture] : pictures) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(name));
        if (!picture.save(path, "png")) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return true;
}

} // namespace

// Exit codes are 0 when all was written, 1 with a message on stderr when something could not be,
// and 2 for a wrong call.
int main(int argc, char** argv) {
    // The build runs this tool, often without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable has to be set before it.
    QGuiApplication app(argc, argv);

    QStringList args = QGuiApplication::arguments().mid(1);
    // This form needs exactly three arguments with --icons first. Anything else, such as --icons
    // with a name but no folder, falls through to the checks below and ends in the usage text.
    if (args.size() == 3 && args.first() == QStringLiteral("--icons")) {
        QString error;
        if (writeIcons(args.at(1), args.at(2), &error))
            return 0;
        std::fprintf(stderr, "brivane-pictures: %s\n", qPrintable(error));
        return 1;
    }
    // removeAll takes the flag out wherever it stands, before or after the folder, so that only
    // the folder should remain.
    const bool preview = args.removeAll(QStringLiteral("--preview")) > 0;
    // A lone argument with a leading dash is taken for a mistyped option, not for a folder name.
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')))
        return usage();
    const QString dir = args.first();

    QString error;
    // Only preview mode makes the folder here, since writePreviews expects it to exist. If that
    // fails, no picture is drawn and control goes to the message below.
    if (preview && !QDir().mkpath(dir))
        error = QStringLiteral("cannot create folder %1").arg(dir);
    else if (preview ? writePreviews(dir, &error) : board::writeGameFolderPictures(dir, &error))
        return 0;
    std::fprintf(stderr, "brivane-pictures: %s\n", qPrintable(error));
    return 1;
}
