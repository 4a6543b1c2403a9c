// The window « Vocabulaire » on the small word list of the scenarios: results as the player types,
// hooks on a click, the export, a draw drilled and resumed, a damaged progress file.
#include "app/study/StudyWindow.h"
#include "testing/WordLists.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

struct StudyFixture : ::testing::Test {
    QTemporaryDir data;
    std::unique_ptr<app::StudyWindow> window;

    void SetUp() override { open(); }
    void open() {
        window = std::make_unique<app::StudyWindow>(
            fixtureList(), QString(), data.path());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->waitForList();
    }
    static app::StudyWindow::LexiconFuture fixtureList() {
        return QtFuture::makeReadyFuture(std::shared_ptr<const dict::Lexicon>(
            dict::Lexicon::fromFolder(testing_support::fixtureOs())));
    }
    template <class T> T* child(const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Key by key, as the player types: the field folds and searches after each.
    static void keys(QWidget* field, const QString& text) {
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), {});
    }
    void type(const QString& text) {
        auto* field = child<QLineEdit>("QueryField");
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        keys(field, text);
    }
    // Each group's title, then its words, one line each.
    std::string results() { return window->resultsText().toStdString(); }
};

TEST_F(StudyFixture, ResultsAsThePlayerTypes) {
    EXPECT_TRUE(child<QLabel>("ListLabel")->text().contains(QStringLiteral("liste du jeu")));
    type(QStringLiteral("pârdon"));
    EXPECT_EQ(child<QLineEdit>("QueryField")->text(), QStringLiteral("PARDON"));
    EXPECT_EQ(results(), std::string("6 lettres (1)\nPARDON\n+ 1 : S (1)\nPARDONS\n"));
    EXPECT_EQ(child<QLabel>("CountLabel")->text(), QStringLiteral("1 mot ; « + 1 » : 1 mot"));

    // Typed one key at a time: the results follow each key.
    type(QStringLiteral("RU"));
    EXPECT_EQ(results(), std::string("2 lettres (1)\nRU\n+ 1 : D (1)\nDUR\n+ 1 : E (1)\nRUE\n+ 1 : M (1)\nMUR\n"
                          "+ 1 : S (1)\nSUR\n"));

    child<QComboBox>("SearchKind")->setCurrentIndex(1);
    type(QStringLiteral("RUES"));
    EXPECT_EQ(results(),
              std::string("4 lettres (1)\nRUES\n3 lettres (2)\nRUE\nSUR\n2 lettres (6)\nES\nEU\nRE\nRU\nSE\nUS\n"));

    child<QComboBox>("SearchKind")->setCurrentIndex(2);
    type(QStringLiteral("RUE"));
    EXPECT_EQ(results(), std::string("Devant : aucune (0)\nDerrière : S (1)\nRUES\nBenjamins (0)\n"));

    child<QComboBox>("SearchKind")->setCurrentIndex(3);
    type(QStringLiteral("P*S"));
    EXPECT_EQ(results(), std::string("7 lettres (1)\nPARDONS\n5 lettres (1)\nPARIS\n"));
    type(QStringLiteral("*A*B*"));
    EXPECT_TRUE(child<QLabel>("CountLabel")->text().contains(QStringLiteral("deux * au plus")));
    EXPECT_EQ(results(), "");
}

TEST_F(StudyFixture, AClickShowsTheHooksAndTheResultsExport) {
    child<QComboBox>("SearchKind")->setCurrentIndex(3);
    type(QStringLiteral("RU?"));
    auto* tree = child<QTreeWidget>("Results");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* rue = tree->topLevelItem(0)->child(0);
    ASSERT_EQ(rue->text(0), QStringLiteral("RUE"));
    tree->scrollToItem(rue);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rue).center());
    EXPECT_EQ(child<QLabel>("HooksLabel")->text(),
              QStringLiteral("Raccords de RUE : devant aucune, derrière S"));

    const QString path = data.filePath(QStringLiteral("mots.txt"));
    EXPECT_EQ(window->exportResults(path), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("3 lettres (1)\nRUE\n"));
    EXPECT_FALSE(window->exportResults(data.filePath(QStringLiteral("none/mots.txt"))).isEmpty());
}

TEST_F(StudyFixture, ADrawIsDrilledAndResumedWhereItStopped) {
    child<QPushButton>("DrawButton")->click();
    const QString draw = child<QLabel>("DrawLabel")->text().remove(u' ');
    ASSERT_TRUE(draw == QStringLiteral("ABEIRST") || draw == QStringLiteral("ADNOPRS")) << draw.toStdString();

    // Closed mid-draw: the same draw comes back first.
    window.reset();
    open();
    child<QPushButton>("DrawButton")->click();
    EXPECT_EQ(child<QLabel>("DrawLabel")->text().remove(u' '), draw);

    auto* answer = child<QLineEdit>("AnswerField");
    keys(answer, draw == QStringLiteral("ABEIRST") ? QStringLiteral("abrités")
                                                   : QStringLiteral("pardons"));
    QTest::keyClick(answer, Qt::Key_Return);
    EXPECT_EQ(child<QListWidget>("TypedList")->count(), 1);
    child<QPushButton>("FinishButton")->click();
    EXPECT_TRUE(child<QTextBrowser>("DrawResults")->toPlainText().contains(
        QStringLiteral("1 sur 1 trouvés")));
    QFile progress(data.filePath(QStringLiteral("etude/Os.json")));
    ASSERT_TRUE(progress.open(QIODevice::ReadOnly));
    const QByteArray saved = progress.readAll();
    EXPECT_TRUE(saved.contains("\"boite\": 2")) << saved.constData();
    EXPECT_FALSE(saved.contains("en-cours\": \"" + draw.toLatin1()));
}

TEST_F(StudyFixture, ADamagedProgressFileIsReportedAndKept) {
    window.reset();
    QDir().mkpath(data.filePath(QStringLiteral("etude")));
    QFile file(data.filePath(QStringLiteral("etude/Os.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ broken");
    file.close();
    open();
    auto* status = child<QLabel>("StatusLabel");
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(status->text().contains(QStringLiteral("abîmé"))) << status->text().toStdString();
    EXPECT_EQ(QDir(data.filePath(QStringLiteral("etude")))
                  .entryList({QStringLiteral("Os.json.abime-*")})
                  .size(),
              1);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir data;
    qputenv("BRIVANE_DATA_DIR", data.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
