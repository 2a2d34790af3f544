/*
 * Tests the people command, which lists persons as tab-separated lines in index order. One small
 * family is listed with and without married names, so that only the wife's line should differ.
 */
#include "CommandLine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QString runPeople(const QStringList &args, int *code)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    *code = cli::runCommandLine(QStringList{QStringLiteral("people")} + args, outStream, errStream);
    // QTextStream buffers its text, so out may be incomplete until this flush.
    outStream.flush();
    return out;
}

TEST(PeopleCommand, ListsPeopleInIndexOrderWithAndWithoutMarriedNames)
{
    test::ScratchDir dir;
    const QString file = dir.write(QStringLiteral("f.ged"),
                                   "0 HEAD\n1 CHAR ASCII\n"
                                   "0 @I1@ INDI\n1 NAME John /Jones/\n1 SEX M\n1 BIRT\n2 DATE 1850\n1 FAMS @F1@\n"
                                   "0 @I2@ INDI\n1 NAME Mary /Smith/\n1 SEX F\n1 BIRT\n2 DATE 3 MAR 1852\n1 DEAT\n"
                                   "2 DATE 1900\n1 FAMS @F1@\n"
                                   "0 @I3@ INDI\n1 NAME Ann /Baker/\n"
                                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n0 TRLR\n");
    int code = -1;
    // Mary is indexed under her husband's surname, with her own in brackets. Dates shrink to
    // years, so 3 MAR 1852 becomes 1852, and Ann, who has no dates, keeps an empty last column.
    EXPECT_EQ(runPeople({file}, &code),
              QStringLiteral("1@I3@\tAnn Baker\tBaker\tAnn Baker\t\n"
                             "1@I1@\tJohn Jones\tJones\tJohn Jones\t1850\n"
                             "1@I2@\tMary (Smith) Jones\tJones\tMary Jones\t1852-1900\n"));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(runPeople({QStringLiteral("--no-married-names"), file}, &code),
              QStringLiteral("1@I3@\tAnn Baker\tBaker\tAnn Baker\t\n"
                             "1@I1@\tJohn Jones\tJones\tJohn Jones\t1850\n"
                             "1@I2@\tMary Smith\tSmith\tMary Smith\t1852-1900\n"));
    // Without an input file the command line is refused.
    runPeople({}, &code);
    EXPECT_EQ(code, 2);
}

} // namespace
