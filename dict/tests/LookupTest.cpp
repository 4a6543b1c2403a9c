// Dictionary file names and the line rules of the file scan.
#include "dict/Lookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using dict::Lookup;

// Checks dict::lookupInFile on files written for the purpose, and the mapping from word length to
// file name. The line rules are a table: each LineCase gives the bytes of a file, a word and the
// expected verdict, and one parameterised test writes, closes and looks up. Separate tests cover
// very long lines, special files, size and read rights. The verdicts differ in kind: NotFound
// means the file was usable but has no such line, Missing that it could not be used.
QByteArray fifteenA() {
    return QByteArrayLiteral("ABCDEFGHIJKLMNO");
}
QByteArray threeWordsCrLf() {
    return QByteArrayLiteral("ABC\r\nRUE\r\nZOO\r\n");
}

// Keeps the NUL bytes of a literal.
template <size_t N> QByteArray bytes(const char (&text)[N]) {
    // N counts the closing NUL of the literal, hence N - 1. The explicit length matters:
    // "RUE\x00X\n" passed as a plain C string would end after RUE, and the case would then hold a
    // matching line.
    return QByteArray(text, N - 1);
}

struct LineCase {
    // Used twice: printed when a case fails, and turned into the test's name by the function at
    // the end of the table.
    const char* name;
    QByteArray file;
    QString word;
    Lookup expected;
};

// GoogleTest finds this by argument lookup and prints the short name instead of a dump of the
// struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineRules : public testing::TestWithParam<LineCase> {};

TEST_P(LineRules, DecidesWhetherTheWordIsALine) {
    const LineCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("words.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(c.file), c.file.size());
    // Closing flushes the buffered bytes to disk; the lookup opens the file by name and would
    // otherwise see it empty or cut.
    file.close();
    EXPECT_EQ(dict::lookupInFile(file.fileName(), c.word), c.expected);
}

// The cases fix what counts as a line. It ends at CR, LF or both, and must equal the word whole.
// Blanks and control bytes at its end are dropped, so "RUE\t\x01\x1f" matches RUE, but at its
// start they count, so "  RUE" does not. An 18-letter line made of fifteen letters and RUE matches
// neither part.
INSTANTIATE_TEST_SUITE_P(
    Lookup, LineRules,
    testing::Values(
        LineCase{"first line", threeWordsCrLf(), QStringLiteral("ABC"), Lookup::Found},
        LineCase{"middle line", threeWordsCrLf(), QStringLiteral("RUE"), Lookup::Found},
        LineCase{"last line with end", threeWordsCrLf(), QStringLiteral("ZOO"), Lookup::Found},
        LineCase{"last line without end", "ABC\r\nRUE\r\nZOO", QStringLiteral("ZOO"),
                 Lookup::Found},
        LineCase{"longer word", threeWordsCrLf(), QStringLiteral("RUES"), Lookup::NotFound},
        LineCase{"prefix of a line", threeWordsCrLf(), QStringLiteral("RU"), Lookup::NotFound},
        LineCase{"small letters", threeWordsCrLf(), QStringLiteral("rue"), Lookup::NotFound},
        LineCase{"inside other lines", "ECRUE\nRUEE\nARUES\n", QStringLiteral("RUE"),
                 Lookup::NotFound},
        LineCase{"15 letters last with end", "ZOO\n" + fifteenA() + "\n", fifteenA(),
                 Lookup::Found},
        LineCase{"15 letters last without end", "ZOO\n" + fifteenA(), fifteenA(), Lookup::Found},
        LineCase{"trailing blanks ignored", "ABC\nRUE   \nZOO\n", QStringLiteral("RUE"),
                 Lookup::Found},
        LineCase{"trailing controls ignored", "RUE\t\x01\x1f\r\n", QStringLiteral("RUE"),
                 Lookup::Found},
        LineCase{"leading blanks kept", "ABC\n  RUE\nZOO\n", QStringLiteral("RUE"),
                 Lookup::NotFound},
        LineCase{"leading control skips the line", "\tRUE\n", QStringLiteral("\tRUE"),
                 Lookup::NotFound},
        LineCase{"empty lines skipped", "\n\r\n\nABC\n\n\n\r\nRUE\n\n", QStringLiteral("RUE"),
                 Lookup::Found},
        // Long lines are compared whole, never in 15-letter pieces.
        LineCase{"word after 15 letters", fifteenA() + "RUE\n", QStringLiteral("RUE"),
                 Lookup::NotFound},
        LineCase{"first 15 of a longer line", fifteenA() + "P\n", fifteenA(), Lookup::NotFound},
        LineCase{"CR only line ends", "ABC\rRUE\rZOO", QStringLiteral("RUE"), Lookup::Found},
        LineCase{"CR only last line", "ABC\rRUE\rZOO\r", QStringLiteral("ZOO"), Lookup::Found},
        LineCase{"mixed line ends", "ABC\rRUE\r\nZOO\nAIR", QStringLiteral("AIR"), Lookup::Found},
        LineCase{"empty file", "", QStringLiteral("RUE"), Lookup::NotFound},
        LineCase{"binary around a line", bytes("\x00\xff\x80\nRUE\x00\x02\n\xfe\x00"),
                 QStringLiteral("RUE"), Lookup::Found},
        LineCase{"binary inside the line", bytes("RUE\x00X\n"), QStringLiteral("RUE"),
                 Lookup::NotFound},
        LineCase{"Latin-1 bytes", "\xc9T\xc9\n", QString::fromUtf8("ÉTÉ"), Lookup::Found},
        LineCase{"beyond Latin-1", "OEUF\n", QString::fromUtf8("ŒUF"), Lookup::NotFound},
        LineCase{"beyond the BMP", "AB\n", QString::fromUtf8("\U0001F600"), Lookup::NotFound},
        // Words that no line can equal, however the file is cut.
        LineCase{"word with a line end", "ABC\nRUE\n", QStringLiteral("ABC\nRUE"),
                 Lookup::NotFound},
        LineCase{"word with a trailing blank", "RUE \n", QStringLiteral("RUE "), Lookup::NotFound},
        LineCase{"empty word", "  \n\n", QString(), Lookup::NotFound}),
    [](const testing::TestParamInfo<LineCase>& info) {
        // Test names may hold only letters, digits and underscores, so "Latin-1 bytes" becomes
        // Latin_1_bytes. Two case names that differ only in punctuation or blanks would collide
        // here.
        std::string name = info.param.name;
        // The cast inside the loop is needed because isalnum is undefined for negative values,
        // which a plain char can have.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(Lookup, HugeLinesAreScannedWithoutCuttingOrStalling) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge.dat"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One line of 8,388,608 letters with no line end. AAA occurs all through it, so a scan that
    // cut the line into pieces could report a false match.
    file.write(QByteArray(8 << 20, 'A'));
    file.close();
    EXPECT_EQ(dict::lookupInFile(path, QStringLiteral("AAA")), Lookup::NotFound);

    // Append keeps the long line. The leading line end closes it, and AAA follows as the last
    // line, so the scan must get past all 8 MiB to find it.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\nAAA");
    file.close();
    EXPECT_EQ(dict::lookupInFile(path, QStringLiteral("AAA")), Lookup::Found);
}

TEST(Lookup, AbsentFileOrFolderInItsPlaceIsMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(dict::lookupInFile(dir.filePath(QStringLiteral("none.dat")), QStringLiteral("RUE")),
              Lookup::Missing);

    // Here the path exists, so a test for mere existence would not be enough to tell that there is
    // no word file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
    EXPECT_EQ(dict::lookupInFile(dir.filePath(QStringLiteral("folder.dat")), QStringLiteral("RUE")),
              Lookup::Missing);
}

// Opening a pipe must not wait, reading a device must not run on, and a sparse file of gigabytes
// must not be scanned: each counts as missing.
TEST(Lookup, SpecialOrHugeFileInItsPlaceIsMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath(QStringLiteral("Mo2.dat"));
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // lookup that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("Mo3.dat"));
    // The device reports size 0 yet yields bytes without end, so a size limit alone would not stop
    // a read of it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString sparse = dir.filePath(QStringLiteral("Mo4.dat"));
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RUES\n");
    // The file grows to 8,589,934,592 bytes, mostly a hole that takes no disk space. RUES is its
    // very first line, so Missing rather than Found shows that the size is judged before the scan.
    // The LL suffix keeps the shift from overflowing an int.
    ASSERT_TRUE(file.resize(8LL << 30));
    file.close();
    for (const QString& path : {pipe, zero, sparse})
        EXPECT_EQ(dict::lookupInFile(path, QStringLiteral("RUES")), Lookup::Missing)
            << path.toStdString();

    // Up to the cap the file is read, however it is padded.
    ASSERT_TRUE(file.resize(dict::WordFileMaxBytes));
    EXPECT_EQ(dict::lookupInFile(sparse, QStringLiteral("RUES")), Lookup::Found);
}

TEST(Lookup, FileWithoutReadRightIsMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString locked = dir.filePath(QStringLiteral("locked.dat"));
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RUE\n");
    file.close();
    // Leaves the owner only the right to write, so an ordinary user can no longer read the file.
    ASSERT_TRUE(file.setPermissions(QFileDevice::WriteOwner));
    // Root, for one, can read the file whatever its permissions say; the test would then prove
    // nothing, so it is skipped.
    if (file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    EXPECT_EQ(dict::lookupInFile(locked, QStringLiteral("RUE")), Lookup::Missing);
}

TEST(Lookup, FileNamesCoverLengthsTwoToFifteen) {
    // Lengths 2 to 9 give Mo and the digit, 10 to 15 give Mx and the last digit, so 10 is Mx0 and
    // 15 is Mx5. Outside that range the name is empty.
    const std::pair<int, const char*> cases[] = {
        {-1, ""},           {0, ""},           {1, ""},
        {2, "Os/Mo2.dat"},  {9, "Os/Mo9.dat"}, {10, "Os/Mx0.dat"},
        {15, "Os/Mx5.dat"}, {16, ""}};
    for (const auto& [length, name] : cases)
        EXPECT_EQ(dict::dictionaryFileName(length), QString::fromLatin1(name)) << length;
}

} // namespace
