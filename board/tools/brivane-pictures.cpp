// brivane-pictures: writes the game folder's bitmaps, or PNG previews of every picture.
#include "board/Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace {

int usage() {
    std::fprintf(stderr, "usage: brivane-pictures [--preview] OUTDIR\n"
                         "  writes BrivanGrille.bmp and 00.bmp into OUTDIR;\n"
                         "  with --preview, PNG pictures of the board, tiles, rack and icons\n");
    return 2;
}

bool writePreviews(const QString& dir, QString* error) {
    using board::Icon;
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

int main(int argc, char** argv) {
    // The build runs this tool, often without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QStringList args = QGuiApplication::arguments().mid(1);
    const bool preview = args.removeAll(QStringLiteral("--preview")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')))
        return usage();
    const QString dir = args.first();

    QString error;
    if (preview && !QDir().mkpath(dir))
        error = QStringLiteral("cannot create folder %1").arg(dir);
    else if (preview ? writePreviews(dir, &error) : board::writeGameFolderPictures(dir, &error))
        return 0;
    std::fprintf(stderr, "brivane-pictures: %s\n", qPrintable(error));
    return 1;
}
