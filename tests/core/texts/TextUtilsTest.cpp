/*
 * Covers the small text helpers: cutting fields, finding positions, adjusting end punctuation,
 * building keys that sort naturally, shortening paths, and wording numbers and sizes. The string
 * helpers depend on their arguments alone, so their tests are largely tables of input and expected
 * result. The file helpers are tried on a scratch folder with a file of known size.
 */
#include "texts/TextUtils.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace telvor;

namespace {

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

TEST(TextUtils, FieldsAreCutAtTheSeparator)
{
    struct Case {
        const char16_t *text;
        int n;
        const char16_t *field, *from, *upTo;
    };
    // Fields count from 1. For number 2 of "a,b,,c" the field is "b", the rest from there is
    // "b,,c", and the text up to it is "a,b," with its closing separator. FieldsFrom() gives
    // nothing for field 1. Past the last field UpToField() gives the whole text and the other two
    // give nothing; for field 0 all three are empty.
    const Case cases[] = {
        {u"a,b,,c", 1, u"a", u"", u"a,"},
        {u"a,b,,c", 2, u"b", u"b,,c", u"a,b,"},
        {u"a,b,,c", 3, u"", u",c", u"a,b,,"},
        {u"a,b,,c", 4, u"c", u"c", u"a,b,,c"},
        {u"a,b,,c", 5, u"", u"", u"a,b,,c"},
        {u"abc", 1, u"abc", u"", u"abc"},
        {u"abc", 2, u"", u"", u"abc"},
        {u"a,", 2, u"", u"", u"a,"},
        {u"", 1, u"", u"", u""},
        {u"a,b", 0, u"", u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(s(c.text) + u'#' + QString::number(c.n)).toStdString());
        EXPECT_EQ(FieldOf(s(c.text), u',', c.n), s(c.field));
        EXPECT_EQ(FieldsFrom(s(c.text), u',', c.n), s(c.from));
        EXPECT_EQ(UpToField(s(c.text), u',', c.n), s(c.upTo));
    }
    // A field of a key is what the model's keys are taken apart with.
    EXPECT_EQ(FieldOf(QStringLiteral("2@I15@"), u'@', 2), QStringLiteral("I15"));
}

TEST(TextUtils, PositionsAreOneBasedAndZeroWhenAbsent)
{
    const QString key = QStringLiteral("1@I1@");
    const QString at = QStringLiteral("@");
    EXPECT_EQ(NthPos(at, key, 1), 2);
    EXPECT_EQ(NthPos(at, key, 2), 5);
    EXPECT_EQ(NthPos(at, key, 3), 0);
    EXPECT_EQ(NthPos(at, key, 0), 0);
    EXPECT_EQ(NthPos(QString(), key, 1), 0);
    // Occurrences do not overlap.
    EXPECT_EQ(NthPos(QStringLiteral("aa"), QStringLiteral("aaaa"), 2), 3);
    // After the first match the search goes on at position 3, where only one a is left.
    EXPECT_EQ(NthPos(QStringLiteral("aa"), QStringLiteral("aaa"), 2), 0);

    EXPECT_EQ(LastPos(at, key), 5);
    EXPECT_EQ(LastPos(QStringLiteral("I1"), key), 3);
    EXPECT_EQ(LastPos(QStringLiteral("x"), key), 0);
    EXPECT_EQ(LastPos(QString(), key), 0);

    EXPECT_TRUE(StartsWith(QStringLiteral("1@"), key));
    // An empty prefix matches, whereas the position searches above report an empty text as not
    // found.
    EXPECT_TRUE(StartsWith(QString(), key));
    EXPECT_FALSE(StartsWith(QStringLiteral("1@i"), key));
    EXPECT_FALSE(StartsWith(QStringLiteral("1@I1@x"), key));
}

TEST(TextUtils, EndPunctuation)
{
    struct Case {
        const char16_t *text, *colon, *period, *bare;
    };
    // One closing semicolon, period, comma or colon is replaced or dropped. An exclamation mark is
    // kept, so "a!" becomes "a!:". Empty text gets no mark at all, but a lone ";" still turns into
    // ":" or ".".
    const Case cases[] = {
        {u"Note", u"Note:", u"Note.", u"Note"},
        {u"Born;", u"Born:", u"Born.", u"Born"},
        {u"Born.", u"Born:", u"Born.", u"Born"},
        {u"a,", u"a:", u"a.", u"a"},
        {u"a:", u"a:", u"a.", u"a"},
        {u"a!", u"a!:", u"a!.", u"a!"},
        {u";", u":", u".", u""},
        {u"", u"", u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(s(c.text).toStdString());
        EXPECT_EQ(WithColon(s(c.text)), s(c.colon));
        EXPECT_EQ(WithPeriod(s(c.text)), s(c.period));
        EXPECT_EQ(WithoutEndPunct(s(c.text)), s(c.bare));
    }
}

TEST(TextUtils, SmallTextBuilders)
{
    EXPECT_EQ(Capitalized(QStringLiteral("élan vital")), QStringLiteral("Élan vital"));
    EXPECT_EQ(Capitalized(QStringLiteral("X")), QStringLiteral("X"));
    EXPECT_EQ(Capitalized(QString()), QString());
    // A character outside the basic plane is upper-cased whole, not half of it.
    EXPECT_EQ(Capitalized(s(u"\U00010428x")), s(u"\U00010400x"));

    // The blank becomes U+00A0 and the hyphens U+2011, neither of which allows a line break.
    EXPECT_EQ(NonBreaking(QStringLiteral("St Mary-le-Bow")), s(u"St\u00A0Mary\u2011le\u2011Bow"));

    EXPECT_EQ(SpaceAfter(QStringLiteral("a")), QStringLiteral("a "));
    EXPECT_EQ(CommaAfter(QStringLiteral("a")), QStringLiteral("a, "));
    EXPECT_EQ(SpaceBefore(QStringLiteral("a")), QStringLiteral(" a"));
    // Empty text gets no blank or comma, so optional parts can be joined without stray separators.
    EXPECT_EQ(SpaceAfter(QString()), QString());
    EXPECT_EQ(CommaAfter(QString()), QString());
    EXPECT_EQ(SpaceBefore(QString()), QString());

    const QString file = QStringLiteral("file");
    EXPECT_EQ(CountText(1, file), QStringLiteral("1 file"));
    EXPECT_EQ(CountText(0, file), QStringLiteral("0 files"));
    EXPECT_EQ(CountText(2, file), QStringLiteral("2 files"));
    // Only exactly 1 takes the singular; 0 and -1 take the plural.
    EXPECT_EQ(CountText(-1, file), QStringLiteral("-1 files"));
    EXPECT_EQ(ChooseByCount(1, QStringLiteral("child"), QStringLiteral("children")), QStringLiteral("child"));
    EXPECT_EQ(ChooseByCount(0, QStringLiteral("child"), QStringLiteral("children")), QStringLiteral("children"));

    // Each carriage return is swapped for U+001F, and the second call restores the text exactly.
    const QString shown = s(u"line 1\rline 2\r");
    const QString hidden = s(u"line 1\u001Fline 2\u001F");
    EXPECT_EQ(LineBreaksHidden(shown), hidden);
    EXPECT_EQ(LineBreaksShown(hidden), shown);
}

TEST(TextUtils, TrailingNumber)
{
    struct Case {
        const char16_t *text;
        int value;
    };
    // Digits are read back from the end until another character stops them, so "1 2" gives 2. At
    // most nine are taken, which keeps the value within an int.
    const Case cases[] = {
        {u"Old age: 110", 110}, {u"5", 5},       {u"007", 7},   {u"abc", 0},     {u"", 0},
        {u"a12b", 0},           {u"over 000", 0}, {u"1 2", 2},  {u"x1234567890", 234567890},
        {u"\u0663", 0}, // only the digits 0–9 count
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(s(c.text).toStdString());
        EXPECT_EQ(TrailingNumber(s(c.text)), c.value);
    }
}

TEST(TextUtils, NaturalKeyForm)
{
    // Each number gets its digit count in front, so that plain text order follows the value: 9
    // becomes 19 and 12 becomes 212, which sorts after it. From nine digits on, the prefix is a 9
    // and then the count less nine: 90 for nine digits, 91 for ten.
    EXPECT_EQ(NaturalKey(QStringLiteral("12")), QStringLiteral("212"));
    EXPECT_EQ(NaturalKey(QStringLiteral("9")), QStringLiteral("19"));
    EXPECT_EQ(NaturalKey(QStringLiteral("100")), QStringLiteral("3100"));
    EXPECT_EQ(NaturalKey(QStringLiteral("123456789")), QStringLiteral("90123456789"));
    EXPECT_EQ(NaturalKey(QStringLiteral("1234567890")), QStringLiteral("911234567890"));
    EXPECT_EQ(NaturalKey(QStringLiteral("Lot 10b")), QStringLiteral("Lot 210b"));
    // A leading THE in capitals moves to the end behind a comma; "The" in mixed case stays where
    // it is.
    EXPECT_EQ(NaturalKey(QStringLiteral("THE TIMES 3")), QStringLiteral("TIMES 13, THE"));
    EXPECT_EQ(NaturalKey(QStringLiteral("The Times")), QStringLiteral("The Times"));
    // Digits right after a point get no count, because fractions compare digit by digit: 3.14
    // belongs before 3.9. The 2 in "v.2" is treated the same way.
    EXPECT_EQ(NaturalKey(QStringLiteral("1.25 m")), QStringLiteral("11.25 m"));
    EXPECT_EQ(NaturalKey(QStringLiteral("v.2 no 3")), QStringLiteral("v.2 no 13"));
    EXPECT_EQ(NaturalKey(QString()), QString());
}

TEST(TextUtils, NaturalKeysSortNumbersByValue)
{
    // Each list is in the order its natural keys must sort.
    const QList<QStringList> orders = {
        {QStringLiteral("Lot 2"), QStringLiteral("Lot 9"), QStringLiteral("Lot 10"), QStringLiteral("Lot 99"),
         QStringLiteral("Lot 100")},
        // Around the lengths where the prefix gains a "9": 8, 9, 10, 17, 18 digits.
        {QStringLiteral("99999999"), QStringLiteral("100000000"), QStringLiteral("999999999"),
         QStringLiteral("1000000000"), QStringLiteral("99999999999999999"), QStringLiteral("100000000000000000")},
        {QStringLiteral("S2-1"), QStringLiteral("S2-10"), QStringLiteral("S10-1")},
        // Decimal fractions keep their order.
        {QStringLiteral("3.14"), QStringLiteral("3.9"), QStringLiteral("4"), QStringLiteral("10.5")},
        {QStringLiteral("Page"), QStringLiteral("Page 1"), QStringLiteral("Page 1a"), QStringLiteral("Page 2")},
    };
    for (const QStringList &order : orders) {
        // Comparing neighbours is enough, since text order is transitive.
        for (qsizetype i = 1; i < order.size(); ++i) {
            EXPECT_LT(NaturalKey(order[i - 1]), NaturalKey(order[i])) << order[i - 1].toStdString() << " / "
                                                                      << order[i].toStdString();
        }
    }
}

TEST(TextUtils, ShortenedPath)
{
    const QString shortPath = QStringLiteral("/home/ann/family.ged");
    EXPECT_EQ(ShortenedPath(shortPath, 100), shortPath);
    // A path exactly as long as the limit is not cut.
    EXPECT_EQ(ShortenedPath(shortPath, int(shortPath.size())), shortPath);

    // The file name survives whole; as much of the start as fits comes before "...".
    const QString path = QStringLiteral("/home/ann/Documents/genealogy/smith family/smith.ged");
    // 17 characters of the start, three dots and the 10 of "/smith.ged" make 30.
    EXPECT_EQ(ShortenedPath(path, 30), QStringLiteral("/home/ann/Documen.../smith.ged"));
    const QString windowsPath = QStringLiteral("C:\\Users\\ann\\Documents\\genealogy\\smith.ged");
    // The backslash is recognised as a folder separator too.
    EXPECT_EQ(ShortenedPath(windowsPath, 30), QStringLiteral("C:\\Users\\ann\\Docu...\\smith.ged"));

    // A name too long to leave a useful start: the middle goes instead.
    const QString longName = QStringLiteral("/data/a-very-long-file-name-of-a-family-tree.ged");
    const QString shortened = ShortenedPath(longName, 30);
    // The name alone has 42 characters, more than the limit. 11 from the start, three dots and 16
    // from the end make 30.
    EXPECT_EQ(shortened, QStringLiteral("/data/a-ver...-family-tree.ged"));
    EXPECT_LE(shortened.size(), 30);
    // A name without any folder is cut in the middle too, keeping its extension.
    EXPECT_EQ(ShortenedPath(QStringLiteral("abcdefghijklmnopqrstuvwxyz.ged"), 20),
              QStringLiteral("abcdef...tuvwxyz.ged"));
}

TEST(TextUtils, NumberAndSizeTexts)
{
    EXPECT_EQ(GroupedNumber(0), QStringLiteral("0"));
    EXPECT_EQ(GroupedNumber(999), QStringLiteral("999"));
    EXPECT_EQ(GroupedNumber(1000), QStringLiteral("1,000"));
    EXPECT_EQ(GroupedNumber(-1234567), QStringLiteral("-1,234,567"));
    // The lowest qint64 has no positive counterpart, so negating it first would overflow.
    EXPECT_EQ(GroupedNumber(std::numeric_limits<qint64>::min()), QStringLiteral("-9,223,372,036,854,775,808"));

    struct Case {
        qint64 bytes;
        const char16_t *kb, *text;
    };
    // The KB column rounds up, so 1 byte is 1 KB and 1025 bytes are 2 KB. The longer text shows
    // three significant digits, as in 1.50, 50.0 and 500, followed by the exact count; below 1024
    // bytes it gives only the count, without a comma. In the last row 1,024,000,000,000 / 1024³ is
    // about 953.7, shown as 954 GB.
    const Case cases[] = {
        {0, u"0 KB", u"0 bytes"},
        {1, u"1 KB", u"1 bytes"},
        {1023, u"1 KB", u"1023 bytes"},
        {1024, u"1 KB", u"1.00 KB (1,024 bytes)"},
        {1025, u"2 KB", u"1.00 KB (1,025 bytes)"},
        {1536, u"2 KB", u"1.50 KB (1,536 bytes)"},
        {51200, u"50 KB", u"50.0 KB (51,200 bytes)"},
        {512000, u"500 KB", u"500 KB (512,000 bytes)"},
        {5 * 1024 * 1024, u"5,120 KB", u"5.00 MB (5,242,880 bytes)"},
        {3LL * 1024 * 1024 * 1024, u"3,145,728 KB", u"3.00 GB (3,221,225,472 bytes)"},
        // Every group is separated, however large.
        {1024LL * 1000000000, u"1,000,000,000 KB", u"954 GB (1,024,000,000,000 bytes)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(FileSizeKB(c.bytes), s(c.kb));
        EXPECT_EQ(FileSizeText(c.bytes), s(c.text));
    }
    // -1 is what FileSizeOf() returns when there is no file, and it is shown as 0 KB.
    EXPECT_EQ(FileSizeKB(-1), QStringLiteral("0 KB"));
}

TEST(TextUtils, FileFacts)
{
    const test::ScratchDir dir;
    const QString file = dir.write(QStringLiteral("a.ged"), QByteArray(1536, 'x'));
    EXPECT_EQ(FileSizeOf(file), 1536);
    // A file just written must already have an age above 0, because 0 stands for no file.
    EXPECT_GT(FileAgeOf(file), 0);

    const QString missing = dir.path() + QStringLiteral("/missing.ged");
    // The size of a missing file is -1, since 0 is the size of an empty one.
    EXPECT_EQ(FileSizeOf(missing), -1);
    EXPECT_EQ(FileAgeOf(missing), 0);
    // A folder is answered like a missing file.
    EXPECT_EQ(FileSizeOf(dir.path()), -1);
    EXPECT_EQ(FileAgeOf(dir.path()), 0);
    EXPECT_EQ(FileSizeOf(QString()), -1);

    // The amount varies from run to run, so only its sign can be checked.
    EXPECT_GT(MemoryInUse(), 0);
}
