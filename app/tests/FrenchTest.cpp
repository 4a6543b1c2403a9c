// The game's dialogs in French with no LANG at all: Qt's file dialog, sizes and dates.
#include "app/common/French.h"
#include "app/libre/LibreTexts.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The English result is asserted first because it proves that the process starts in the C locale.
// Without it, the French results below could come from the machine's own settings.
TEST(French, QtsOwnDialogSizesAndDatesAreFrenchWithoutLang) {
    // Before: the C locale's English.
    ASSERT_EQ(QLocale().formattedDataSize(2048), QStringLiteral("2.00 KiB"));
    // A default-constructed QLocale takes the default in force at that moment, so the same 2048
    // bytes change from "2.00 KiB" to "2,00 Kio" after this call.
    app::speakFrench();
    EXPECT_EQ(QLocale().formattedDataSize(2048), QStringLiteral("2,00 Kio"));
    EXPECT_EQ(QLocale().toString(QDate(2027, 1, 4), QLocale::LongFormat),
              QStringLiteral("lundi 4 janvier 2027"));
    QFileDialog dialog(nullptr, QStringLiteral("Exporter"));
    // A native dialog would take its words from the platform and say nothing of Qt's own
    // translation.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                             QFileDialog::Accept, QFileDialog::Reject}) {
        // The check is for the absence of the English words, so another French wording of a label
        // still passes.
        const QString text = dialog.labelText(label);
        for (const char* english : {"Look in", "File name", "Files of type", "Save", "Cancel"})
            EXPECT_FALSE(text.contains(QLatin1String(english))) << text.toStdString();
    }
    EXPECT_EQ(QFileDialog::tr("Folder"), QStringLiteral("Dossier"));
}

// Sentences built from pieces: the person and the number agree, « vous » included.
TEST(French, SentencesOfPiecesAgreeInPersonAndNumber) {
    using app::libre_view::playedOutText;
    EXPECT_EQ(playedOutText(QStringLiteral("Vous"), true),
              QStringLiteral("Vous avez fini vos lettres."));
    EXPECT_EQ(playedOutText(QStringLiteral("L'ordinateur"), false),
              QStringLiteral("L'ordinateur a fini ses lettres."));
    // French keeps the singular for 0 as well as 1, so the plural starts at 2.
    const struct {
        int n;
        const char* text;
    } counts[] = {{0, "0 tour"}, {1, "1 tour"}, {2, "2 tours"}, {24, "24 tours"}};
    for (const auto& c : counts)
        EXPECT_EQ(core::countText(c.n, QStringLiteral("tour"), QStringLiteral("tours")),
                  QString::fromUtf8(c.text));
    EXPECT_EQ(app::libre_view::pointsText(1), QStringLiteral("1 point"));
    EXPECT_EQ(app::libre_view::pointsText(24), QStringLiteral("24 points"));
}

} // namespace

int main(int argc, char** argv) {
    // No language from the environment at all.
    qunsetenv("LANG");
    qunsetenv("LANGUAGE");
    // LC_ALL outranks LANG and the single LC_ categories. All three are settled before
    // QApplication is built, since it takes up the locale of the environment.
    qputenv("LC_ALL", "C");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
