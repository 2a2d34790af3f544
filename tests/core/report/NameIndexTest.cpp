#include "LoadedReportFixture.h"

using namespace telvor;
using namespace telvor::test;

namespace {

class NameIndexOrder : public LoadedReportFixture {};

// Spellings of one name that differ only in case (ann, Ann, ANN) sort as one name and stay in the
// order of their first appearance; a person's appearances under one spelling make one line, and a
// person with a second name has a line for each.
TEST_F(NameIndexOrder, NamesEqualButForCaseKeepTheReportOrder)
{
    load({"0 HEAD\n1 CHAR UTF-8\n"
          "0 @I1@ INDI\n1 NAME Bo /Day/\n1 SEX M\n1 FAMS @F1@\n"
          "0 @I5@ INDI\n1 NAME Eve /Lee/\n1 SEX F\n1 FAMS @F1@\n"
          "0 @I2@ INDI\n1 NAME ann /Day/\n1 SEX F\n1 FAMC @F1@\n1 FAMS @F2@\n"
          "0 @I3@ INDI\n1 NAME ANN /Day/\n1 NAME Cy /Day/\n1 SEX F\n1 FAMC @F1@\n"
          "0 @I4@ INDI\n1 NAME Ann /Day/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
          "0 @I6@ INDI\n1 NAME Dee /Day/\n1 SEX F\n1 FAMC @F2@\n"
          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I5@\n1 CHIL @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
          "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I2@\n1 CHIL @I6@\n0 TRLR\n"});
    const QStringList lines = report({QStringLiteral("1@I1@")});
    const qsizetype day = lines.lastIndexOf(QStringLiteral("Day"));
    ASSERT_GE(day, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(day, 8),
              QStringList({QStringLiteral("Day"), QStringLiteral("    ann Day    F1-2"),
                           QStringLiteral("    Ann Day    F1-2, F1-5"), QStringLiteral("    ANN Day    F1-4"),
                           QStringLiteral("    Bo Day    F1-1"), QStringLiteral("    Cy Day    F1-4"),
                           QStringLiteral("    Dee Day    F1-3"), QString()}))
        << lines.join(u'\n').toStdString();
}

// The index keeps the names its sort made; a refresh after the placeholder for a missing surname
// changed writes the new one, as the entries do.
TEST_F(NameIndexOrder, ARefreshShowsAChangedPlaceholder)
{
    load({"0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Bo //\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Al //\n1 FAMS @F1@\n"
          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n"});
    const QStringList before = report({QStringLiteral("1@I1@")});
    const QString placeholder = table.customText(QStringLiteral("~NONAME2"));
    EXPECT_TRUE(before.contains(QStringLiteral("    Al ") + placeholder + QStringLiteral("    F1-1")))
        << before.join(u'\n').toStdString();

    table.find(QStringLiteral("~NONAME2"))->TagText = QStringLiteral("Unknown");
    ReportOutput output(table);
    FindBufferTarget buffer;
    const ReportOutput::TargetScope scope = output.useTarget(buffer);
    ReportWriter writer(model(), table, output, outline, loops, {});
    for (int position = 0; position < outline.sections().size(); ++position)
        writer.WriteSection(outline.sections().at(position));
    const QStringList after = buffer.text().split(QChar(FindBufferTarget::ParagraphMark));
    EXPECT_TRUE(after.contains(QStringLiteral("    Al Unknown    F1-1"))) << after.join(u'\n').toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("    Bo Unknown    F1-1"))) << after.join(u'\n').toStdString();
}

} // namespace
