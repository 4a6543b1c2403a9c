// brivane-snap: saves the whole X screen as a PNG, or reads pixels of a PNG,
// so scripts and end-to-end tests can look at what the game shows.
//
//   brivane-snap OUT.png                                grab the screen of $DISPLAY
//   brivane-snap --pixel X Y FILE.png                   print the colour at (X,Y) as #rrggbb
//   brivane-snap --pixels FILE.png X Y [X Y ...]        print one colour per point, one a line
//   brivane-snap --count-differing X Y W H #rrggbb FILE.png
//                                                       print how many pixels of the rectangle
//                                                       are not that colour
//   brivane-snap --crop X Y W H IN.png OUT.png          save a rectangle of IN as OUT
//   brivane-snap --count-light X Y W H LEVEL FILE.png   print how many pixels of the rectangle
//                                                       have red, green and blue all >= LEVEL
//   brivane-snap --count-changed X Y W H A.png B.png    print how many pixels of the rectangle
//                                                       differ between A and B
//   brivane-snap --distinct X Y W H FILE.png            print how many distinct colours the
//                                                       rectangle holds

#include <QByteArray>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Qt's xcb and font caches live until exit; leak reports would turn every grab into a failure.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
#endif

namespace {

int usage() {
    std::fputs("usage: brivane-snap OUT.png\n"
               "       brivane-snap --pixel X Y FILE.png\n"
               "       brivane-snap --pixels FILE.png X Y [X Y ...]\n"
               "       brivane-snap --count-differing X Y W H #rrggbb FILE.png\n"
               "       brivane-snap --crop X Y W H IN.png OUT.png\n"
               "       brivane-snap --count-light X Y W H LEVEL FILE.png\n"
               "       brivane-snap --count-changed X Y W H A.png B.png\n"
               "       brivane-snap --distinct X Y W H FILE.png\n",
               stderr);
    return 2;
}

int fail(const QString& message) {
    std::fprintf(stderr, "brivane-snap: %s\n", qPrintable(message));
    return 1;
}

QtMessageHandler defaultHandler = nullptr;

// Qt aborts with a long plugin list when the X server is unreachable; say it plainly instead.
// Qt's own warnings just before the fatal message say why.
void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        defaultHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "brivane-snap: cannot use X display %s (is an X server running there?)\n",
                 qgetenv("DISPLAY").constData());
    std::_Exit(1);
}

bool toInt(const char* arg, int& value) {
    bool ok = false;
    value = QString::fromLocal8Bit(arg).toInt(&ok);
    return ok;
}

QString outsideMessage(int x, int y, const QImage& image) {
    return QStringLiteral("(%1,%2) is outside the %3x%4 image")
        .arg(x)
        .arg(y)
        .arg(image.width())
        .arg(image.height());
}

int printPixel(const char* xArg, const char* yArg, const char* path) {
    int x = 0;
    int y = 0;
    if (!toInt(xArg, x) || !toInt(yArg, y))
        return usage();
    const QImage image(QString::fromLocal8Bit(path));
    if (image.isNull())
        return fail(QStringLiteral("cannot read image %1").arg(QString::fromLocal8Bit(path)));
    if (!image.valid(x, y))
        return fail(outsideMessage(x, y, image));
    std::printf("%s\n", qPrintable(image.pixelColor(x, y).name(QColor::HexRgb)));
    return 0;
}

// Many points of one picture in one run: a check of a whole window stays quick.
int printPixels(const char* path, int count, char** coords) {
    if (count == 0 || count % 2 != 0)
        return usage();
    std::vector<QPoint> points;
    for (int i = 0; i < count; i += 2) {
        int x = 0;
        int y = 0;
        if (!toInt(coords[i], x) || !toInt(coords[i + 1], y))
            return usage();
        points.emplace_back(x, y);
    }
    const QImage image(QString::fromLocal8Bit(path));
    if (image.isNull())
        return fail(QStringLiteral("cannot read image %1").arg(QString::fromLocal8Bit(path)));
    for (const QPoint& p : points)
        if (!image.valid(p))
            return fail(outsideMessage(p.x(), p.y(), image));
    for (const QPoint& p : points)
        std::printf("%s\n", qPrintable(image.pixelColor(p).name(QColor::HexRgb)));
    return 0;
}

// Reads X Y W H; the rectangle must lie inside the image.
int readRect(char** args, const QImage& image, QRect& rect) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!toInt(args[0], x) || !toInt(args[1], y) || !toInt(args[2], w) || !toInt(args[3], h) ||
        w <= 0 || h <= 0)
        return usage();
    rect = QRect(x, y, w, h);
    if (!image.rect().contains(rect))
        return fail(QStringLiteral("the %1x%2 rectangle at (%3,%4) is not inside the %5x%6 image")
                        .arg(w)
                        .arg(h)
                        .arg(x)
                        .arg(y)
                        .arg(image.width())
                        .arg(image.height()));
    return 0;
}

// Text drawn on a plain background shows as pixels of another colour: counting them tells
// whether a caption is there without comparing glyphs, which differ between font versions.
int countDiffering(char** args, const char* colourArg, const char* path) {
    const QColor colour(QString::fromLocal8Bit(colourArg));
    if (!colour.isValid())
        return usage();
    const QImage image(QString::fromLocal8Bit(path));
    if (image.isNull())
        return fail(QStringLiteral("cannot read image %1").arg(QString::fromLocal8Bit(path)));
    QRect rect;
    if (const int status = readRect(args, image, rect))
        return status;
    long differing = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y).rgb() != colour.rgb())
                ++differing;
    std::printf("%ld\n", differing);
    return 0;
}

// Reads the picture and the rectangle X Y W H that must lie inside it.
int readPictureRect(char** rectArgs, const char* path, QImage& image, QRect& rect) {
    image = QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return fail(QStringLiteral("cannot read image %1").arg(QString::fromLocal8Bit(path)));
    return readRect(rectArgs, image, rect);
}

// A light fill where there should be none (a button turned into a white block) shows as many
// pixels near white.
int countLight(char** args, const char* levelArg, const char* path) {
    int level = 0;
    if (!toInt(levelArg, level) || level < 0 || level > 255)
        return usage();
    QImage image;
    QRect rect;
    if (const int status = readPictureRect(args, path, image, rect))
        return status;
    long light = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) >= level && qGreen(c) >= level && qBlue(c) >= level)
                ++light;
        }
    std::printf("%ld\n", light);
    return 0;
}

int countChanged(char** args, const char* aPath, const char* bPath) {
    QImage a, b;
    QRect rect;
    if (const int status = readPictureRect(args, aPath, a, rect))
        return status;
    if (const int status = readPictureRect(args, bPath, b, rect))
        return status;
    long changed = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++changed;
    std::printf("%ld\n", changed);
    return 0;
}

// A sharp letter edge goes from ink to paper in a pixel or two; a stretched picture fades
// through many shades, so a line across a letter meets many more colours.
int countDistinct(char** args, const char* path) {
    QImage image;
    QRect rect;
    if (const int status = readPictureRect(args, path, image, rect))
        return status;
    QSet<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y));
    std::printf("%lld\n", static_cast<long long>(colours.size()));
    return 0;
}

int crop(char** args, const char* in, const char* out) {
    const QImage image(QString::fromLocal8Bit(in));
    if (image.isNull())
        return fail(QStringLiteral("cannot read image %1").arg(QString::fromLocal8Bit(in)));
    QRect rect;
    if (const int status = readRect(args, image, rect))
        return status;
    const QString path = QString::fromLocal8Bit(out);
    // Quality 0 is the strongest compression: the pictures go into the repository.
    if (!image.copy(rect).save(path, "PNG", 0))
        return fail(QStringLiteral("cannot write %1").arg(path));
    return 0;
}

int grabScreen(int argc, char** argv, const char* out) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return fail(QStringLiteral("DISPLAY is not set: no X display to grab"));
    // The screen of an X server is wanted even if the caller's environment prefers another
    // platform.
    qputenv("QT_QPA_PLATFORM", "xcb");
    defaultHandler = qInstallMessageHandler(onQtMessage);
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return fail(QStringLiteral("the X display has no screen"));
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull())
        return fail(QStringLiteral("could not grab the screen"));
    const QString path = QString::fromLocal8Bit(out);
    if (!shot.save(path, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(path));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && QByteArray(argv[1]) == "--pixel")
        return printPixel(argv[2], argv[3], argv[4]);
    if (argc >= 3 && QByteArray(argv[1]) == "--pixels")
        return printPixels(argv[2], argc - 3, argv + 3);
    if (argc == 8 && QByteArray(argv[1]) == "--count-differing")
        return countDiffering(argv + 2, argv[6], argv[7]);
    if (argc == 8 && QByteArray(argv[1]) == "--crop")
        return crop(argv + 2, argv[6], argv[7]);
    if (argc == 8 && QByteArray(argv[1]) == "--count-light")
        return countLight(argv + 2, argv[6], argv[7]);
    if (argc == 8 && QByteArray(argv[1]) == "--count-changed")
        return countChanged(argv + 2, argv[6], argv[7]);
    if (argc == 7 && QByteArray(argv[1]) == "--distinct")
        return countDistinct(argv + 2, argv[6]);
    if (argc == 2 && argv[1][0] != '-')
        return grabScreen(argc, argv, argv[1]);
    return usage();
}
