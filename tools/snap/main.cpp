// brivane-snap: saves the whole X screen as a PNG, or prints one pixel of a PNG,
// so scripts and end-to-end tests can look at what the game shows.
//
//   brivane-snap OUT.png              grab the screen of $DISPLAY
//   brivane-snap --pixel X Y FILE.png print the colour at (X,Y) as #rrggbb

#include <QByteArray>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// Qt's xcb and font caches live until exit; leak reports would turn every grab into a failure.
extern "C" const char *__asan_default_options() { return "detect_leaks=0"; }
#endif

namespace {

int usage() {
  std::fputs("usage: brivane-snap OUT.png\n"
             "       brivane-snap --pixel X Y FILE.png\n",
             stderr);
  return 2;
}

int fail(const QString &message) {
  std::fprintf(stderr, "brivane-snap: %s\n", qPrintable(message));
  return 1;
}

QtMessageHandler defaultHandler = nullptr;

// Qt aborts with a long plugin list when the X server is unreachable; say it plainly instead.
// Qt's own warnings just before the fatal message say why.
void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type != QtFatalMsg) {
    defaultHandler(type, context, message);
    return;
  }
  std::fprintf(stderr, "brivane-snap: cannot use X display %s (is an X server running there?)\n",
               qgetenv("DISPLAY").constData());
  std::_Exit(1);
}

int printPixel(const char *xArg, const char *yArg, const char *path) {
  bool okX = false;
  bool okY = false;
  const int x = QString::fromLocal8Bit(xArg).toInt(&okX);
  const int y = QString::fromLocal8Bit(yArg).toInt(&okY);
  if (!okX || !okY)
    return usage();
  const QImage image(QString::fromLocal8Bit(path));
  if (image.isNull())
    return fail(QStringLiteral("cannot read image %1").arg(QString::fromLocal8Bit(path)));
  if (!image.valid(x, y))
    return fail(QStringLiteral("(%1,%2) is outside the %3x%4 image")
                    .arg(x)
                    .arg(y)
                    .arg(image.width())
                    .arg(image.height()));
  std::printf("%s\n", qPrintable(image.pixelColor(x, y).name(QColor::HexRgb)));
  return 0;
}

int grabScreen(int argc, char **argv, const char *out) {
  if (qEnvironmentVariableIsEmpty("DISPLAY"))
    return fail(QStringLiteral("DISPLAY is not set: no X display to grab"));
  // The screen of an X server is wanted even if the caller's environment prefers another platform.
  qputenv("QT_QPA_PLATFORM", "xcb");
  defaultHandler = qInstallMessageHandler(onQtMessage);
  QGuiApplication app(argc, argv);
  QScreen *screen = QGuiApplication::primaryScreen();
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

int main(int argc, char **argv) {
  if (argc == 5 && QByteArray(argv[1]) == "--pixel")
    return printPixel(argv[2], argv[3], argv[4]);
  if (argc == 2 && argv[1][0] != '-')
    return grabScreen(argc, argv, argv[1]);
  return usage();
}
