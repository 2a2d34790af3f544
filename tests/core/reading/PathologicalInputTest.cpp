#include "BuildFixtures.h"

#include <gtest/gtest.h>

// Hostile shapes of input: each must load in about linear time without exhausting the stack. The
// ctest time limit is the guard against a quadratic path; the assertions check that nothing was lost.

using namespace telvor;
using namespace telvor::test;

namespace {

QString header() { return QStringLiteral("0 HEAD\n1 CHAR ASCII\n"); }

// The i-th of n dates that fall day by day backwards from a date some 80 years after 1000.
QString reverseOrderDate(int i, int n)
{
    static const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int k = n - 1 - i;
    return QString::number(1 + k % 28) + u' ' + QString::fromLatin1(months[(k / 28) % 12]) + u' ' +
           QString::number(1000 + k / 336);
}

TEST(PathologicalInput, DeepNestingAttempts)
{
    QString text = header() + QStringLiteral("0 @I1@ INDI\n");
    text.reserve(text.size() + 100000 * 24);
    // 100,000 lines that keep climbing: pointer lines open structures at every level up to 99.
    for (int i = 0; i < 100000; ++i) {
        const int level = 1 + i % 99;
        text += QString::number(level) + (i % 3 == 0 ? QStringLiteral(" SOUR @S1@\n") : QStringLiteral(" NOTE deeper\n"));
    }
    text += QStringLiteral("0 TRLR\n");
    ModelLoad load;
    const LineReaderResult result = load.read(text);
    EXPECT_EQ(result.lines, 100000 + 4);
    ASSERT_NE(load.person("1@I1@"), nullptr);
    EXPECT_FALSE(load.person("1@I1@")->EventLines.isEmpty());
}

TEST(PathologicalInput, FiftyMegabyteLine)
{
    const qsizetype size = 50 * 1000 * 1000;
    QString text = header() + QStringLiteral("0 @N1@ NOTE ");
    text.reserve(text.size() + size + 16);
    text += QString(size, u'x');
    text += QStringLiteral("\n0 TRLR\n");
    ModelLoad load;
    load.read(text);
    EXPECT_EQ(load.log.count(QStringLiteral("~MLONGLINE")), 1);
    const Structure0 *note = load.structure("NOTE!1@N1@");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->OptValue.size(), size);
}

TEST(PathologicalInput, MillionConcLinesUnderOneNote)
{
    const int lines = 1000000;
    QString text = header() + QStringLiteral("0 @N1@ NOTE start\n");
    text.reserve(text.size() + lines * 12 + 16);
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("1 CONC abcd\n");
    text += QStringLiteral("0 TRLR\n");
    ModelLoad load;
    load.read(text);
    const Structure0 *note = load.structure("NOTE!1@N1@");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->OptValue.size(), 5 + 4 * lines);
}

TEST(PathologicalInput, FamilyWithHundredThousandChildrenOutOfBirthOrder)
{
    const int children = 100000;
    QString text = header() + QStringLiteral("0 @F1@ FAM\n");
    text.reserve(children * 60);
    for (int i = 0; i < children; ++i)
        text += QStringLiteral("1 CHIL @I") + QString::number(i) + QStringLiteral("@\n");
    // Born in the reverse of the order the family lists them: every child a day before the one
    // listed ahead of it.
    for (int i = 0; i < children; ++i)
        text += QStringLiteral("0 @I") + QString::number(i) + QStringLiteral("@ INDI\n1 BIRT\n2 DATE ") +
                reverseOrderDate(i, children) + QStringLiteral("\n1 FAMC @F1@\n");
    text += QStringLiteral("0 TRLR\n");
    ModelLoad load;
    load.read(text);
    const QStringList order = childKeys(load.family("1@F1@"));
    ASSERT_EQ(order.size(), children);
    EXPECT_EQ(order.first(), QStringLiteral("1@I") + QString::number(children - 1) + u'@');
    EXPECT_EQ(order.last(), QStringLiteral("1@I0@"));
}

TEST(PathologicalInput, PersonWithTenThousandFamilies)
{
    const int families = 10000;
    QString text = header() + QStringLiteral("0 @I1@ INDI\n1 SEX M\n");
    for (int i = 0; i < families; ++i)
        text += QStringLiteral("1 FAMS @F") + QString::number(i) + QStringLiteral("@\n");
    // Each marriage a day before the one listed ahead of it.
    for (int i = 0; i < families; ++i)
        text += QStringLiteral("0 @F") + QString::number(i) + QStringLiteral("@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE ") +
                reverseOrderDate(i, families) + u'\n';
    text += QStringLiteral("0 TRLR\n");
    ModelLoad load;
    load.read(text);
    const QStringList order = ownFamilyKeys(load.person("1@I1@"));
    ASSERT_EQ(order.size(), families);
    EXPECT_EQ(order.first(), QStringLiteral("1@F") + QString::number(families - 1) + u'@');
}

TEST(PathologicalInput, MillionUndefinedRecords)
{
    const int records = 1000000;
    QString text = header();
    text.reserve(records * 20);
    for (int i = 0; i < records; ++i)
        text += QStringLiteral("0 @X") + QString::number(i) + QStringLiteral("@ _UNDEF\n");
    text += QStringLiteral("0 TRLR\n");
    ModelLoad load;
    load.read(text);
    EXPECT_GE(load.model.StructureTree.Count(), records);
}

} // namespace
