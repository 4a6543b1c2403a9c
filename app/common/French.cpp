// The game speaks French whatever the environment says.
#include "app/common/French.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

void speakFrench() {
    static QTranslator* qtFrench = nullptr;
    if (qtFrench)
        return;
    // Sizes in « Kio », dates in French, decimal commas: the locale a French player expects.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    qtFrench = new QTranslator(QCoreApplication::instance());
    if (qtFrench->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtFrench);
}

} // namespace app
