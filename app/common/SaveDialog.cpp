// Where an export goes: the dialog the game asks it with, and the message when it fails.
#include "app/common/SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

namespace app {

namespace {
const QString LastFolderKey = QStringLiteral("export/folder");
} // namespace

QString exportFolder() {
    const QString last = QSettings().value(LastFolderKey).toString();
    // The folder may have been removed or unmounted since the last export, so it is checked at
    // each call.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString askExportPath(QWidget* parent, const QString& title, const QString& suggestedName,
                      const QString& filter, QString* selectedFilter) {
    const QString path =
        QFileDialog::getSaveFileName(parent, title, QDir(exportFolder()).filePath(suggestedName),
                                     filter, selectedFilter, QFileDialog::DontUseNativeDialog);
    // A cancelled dialog gives an empty path and leaves the remembered folder alone. The folder is
    // kept as soon as it is chosen, before the caller writes anything there.
    if (!path.isEmpty())
        QSettings().setValue(LastFolderKey, QFileInfo(path).absolutePath());
    return path;
}

void exportFailed(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    // By default Qt guesses the format, and a text that looks like HTML would be rendered as such.
    // This must come before exec(), which blocks until the box closes.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace app
