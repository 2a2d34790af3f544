#pragma once

#include "../model/HandBuiltModel.h"

#include "report/ReportSections.h"
#include "texts/CustomTextTable.h"

#include "QStringPrinter.h"

#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

namespace telvor::test {

// The id part of a key: "A" of "1@A@".
inline QString idOf(const Indi *person)
{
    if (!person)
        return QStringLiteral("-");
    const QString &key = person->IndiKey;
    const qsizetype first = key.indexOf(u'@');
    return key.mid(first + 1, key.indexOf(u'@', first + 1) - first - 1);
}

// A hand-built model with the built-in texts, and the report sections written out as text so that
// a test can compare the whole selection at a glance:
//   "<type> L<level> [<SectionID>] <title>" for a section, and for each of its lines
//   "  d<depth> r<role> c<child number> #<DesNum> <person id>[*]" (* on the person's primary line),
//   followed by "/<spouse id>" when the line shows a spouse.
class SectionFixture : public ::testing::Test {
protected:
    SectionFixture() { table.rebuild(); }

    Indi *person(const char *id, const char *name, int input = 1)
    {
        const QByteArray key = QByteArray::number(input) + '@' + id + '@';
        return built.person(key.constData(), name);
    }
    Fam *couple(const char *id, Indi *husband, Indi *wife, std::initializer_list<Indi *> children = {})
    {
        const QByteArray key = QByteArray("1@") + id + '@';
        return built.couple(key.constData(), husband, wife, false, children);
    }
    Model &model() { return built.model; }

    static FamiliesRow row(const char *key, int famNum, const char *famId)
    {
        return {QString::fromUtf8(key), famNum, QString::fromUtf8(famId), true, false};
    }

    SectionBuildResult build(const QList<FamiliesRow> &rows, FamilyOrdering ordering = FamilyOrdering::DownFromAncestors,
                             std::function<bool(int)> inputChecked = {})
    {
        model().ClearReportState();
        model().InitReportState();
        SectionSelection selection;
        selection.rows = rows;
        selection.ordering = ordering;
        selection.isInputChecked = std::move(inputChecked);
        return BuildReportSections(model(), table, selection);
    }

    QStringList dump() const
    {
        QStringList out;
        for (const ReportSectionRec *section = built.model.FirstReportSection; section;
             section = section->NextReportSection) {
            out << section->SectionType + QStringLiteral(" L") + QString::number(section->Level) +
                       (section->SectionID.isEmpty() ? QString() : QStringLiteral(" [") + section->SectionID + u']') +
                       u' ' + section->Title;
            for (const ReportIndiRec *line = section->FirstReportLineLoc; line; line = line->NextLineLoc) {
                EXPECT_EQ(line->ReportSection, section);
                out << QStringLiteral("  d%1 r%2 c%3 #%4 ")
                               .arg(line->Depth)
                               .arg(line->SpouseNum)
                               .arg(line->ChildNum)
                               .arg(line->DesNum) +
                           idOf(line->Loc) + (line->PrimaryRef ? QStringLiteral("*") : QString()) +
                           (line->SpouseLoc ? u'/' + idOf(line->SpouseLoc) : QString());
            }
        }
        return out;
    }

    // Every person of the checked inputs has exactly one primary line, the others none; every
    // person's list of lines holds exactly the lines that place him; every family with children
    // that a line shows was expanded once.
    void expectEveryoneOnce(std::function<bool(const Indi &)> included = {})
    {
        QHash<const Indi *, int> primary;
        QHash<const Indi *, int> lines;
        for (const ReportSectionRec *section = model().FirstReportSection; section; section = section->NextReportSection)
            for (const ReportIndiRec *line = section->FirstReportLineLoc; line; line = line->NextLineLoc) {
                ++lines[line->Loc];
                if (line->PrimaryRef)
                    ++primary[line->Loc];
            }
        model().PersonTree.ForEach([&](const QString &key, Indi *someone) {
            const bool wanted = !included || included(*someone);
            EXPECT_EQ(primary.value(someone), wanted ? 1 : 0) << key.toStdString();
            int listed = 0;
            for (const ReportIndiRec *line : someone->NextReportIndi) {
                EXPECT_EQ(line->Loc, someone);
                ++listed;
            }
            EXPECT_EQ(listed, lines.value(someone)) << key.toStdString();
            if (!wanted) {
                EXPECT_TRUE(someone->ToDo) << key.toStdString();
            }
        });
    }

    CustomTextTable table;
    HandBuiltModel built;
};

} // namespace telvor::test
