#pragma once

#include "TestSupport.h"

#include "model/Model.h"
#include "model/Names.h"
#include "process/FileRowList.h"
#include "process/ProcessingDriver.h"
#include "report/AncestralLoops.h"
#include "report/FindBufferTarget.h"
#include "report/NameIndex.h"
#include "report/ReferenceAnalysis.h"
#include "report/ReportOutline.h"
#include "report/ReportOutput.h"
#include "report/ReportSections.h"
#include "report/ReportWriter.h"
#include "texts/CustomTextTable.h"
#include "texts/PendingLevel.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace telvor::test {

// Three generations of families whose people share a few surnames, are born in a few places and
// cite a few sources with pages and dates, so that the report has person entries with ages, name
// index sections with several people each and record sections with sorted reference lists.
inline QByteArray Generations(int families)
{
    QByteArray out = "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n";
    for (int s = 0; s < 4; ++s)
        out += "0 @S" + QByteArray::number(s) + "@ SOUR\n1 TITL Register " + QByteArray::number(s) + "\n";
    const auto person = [&](int id, int family, bool male, int born, int child) {
        out += "0 @I" + QByteArray::number(id) + "@ INDI\n1 NAME Given" + QByteArray::number(id) + " /Surname" +
               QByteArray::number(id % 5) + "/\n1 SEX " + (male ? "M" : "F") + "\n1 BIRT\n2 DATE " +
               QByteArray::number(1700 + born) + "\n2 PLAC Town" + QByteArray::number(id % 7) + "\n2 SOUR @S" +
               QByteArray::number(id % 4) + "@\n3 PAGE " + QByteArray::number(id) + "\n1 DEAT\n2 DATE " +
               QByteArray::number(1760 + born) + "\n";
        if (family >= 0)
            out += "1 FAMS @F" + QByteArray::number(family) + "@\n";
        if (child >= 0)
            out += "1 FAMC @F" + QByteArray::number(child) + "@\n";
    };
    // Family f: husband 3f+1, wife 3f+2, child 3f+3, who is the husband of family f+1.
    for (int f = 0; f < families; ++f) {
        if (f == 0)
            person(1, 0, true, 0, -1);
        person(3 * f + 2, f, false, 25 * f + 2, -1);
        person(3 * f + 3, f + 1 < families ? f + 1 : -1, true, 25 * f + 25, f);
        out += "0 @F" + QByteArray::number(f) + "@ FAM\n1 HUSB @I" + QByteArray::number(f == 0 ? 1 : 3 * f) +
               "@\n1 WIFE @I" + QByteArray::number(3 * f + 2) + "@\n1 CHIL @I" + QByteArray::number(3 * f + 3) +
               "@\n1 MARR\n2 DATE " + QByteArray::number(1720 + 25 * f) + "\n2 SOUR @S" + QByteArray::number(f % 4) +
               "@\n";
    }
    out += "0 TRLR\n";
    return out;
}

// Inputs read by the real reader, the report's sections chosen from Families rows, then the
// reference analysis; `report` goes on to the outline and writes every section as the find buffer
// receives it, one paragraph a line.
class LoadedReportFixture : public ::testing::Test {
protected:
    LoadedReportFixture() { table.rebuild(); }

    void load(const QList<QByteArray> &inputs)
    {
        for (int i = 0; i < inputs.size(); ++i)
            rows.addFile(dir.write(QStringLiteral("input%1.ged").arg(i + 1), inputs[i]));
        driver = std::make_unique<ProcessingDriver>(rows, table, pending, host);
        driver->SetPendingLevel(4);
        driver->RunProcessing();
    }

    // The report headed by the given people (keys), with Everyone Else when asked for.
    ReferenceAnalysisCounts analyse(const QStringList &heads, bool everyoneElse = false)
    {
        Model &m = model();
        m.ClearReportState();
        m.InitReportState();
        SectionSelection selection;
        int num = 0;
        for (const QString &key : heads)
            selection.rows << FamiliesRow{key, ++num, QStringLiteral("F%1").arg(num), true, false};
        selection.rows << FamiliesRow{EveryoneElseCode.toString(), 0, QString(), everyoneElse, false};
        BuildReportSections(m, table, selection);
        ReferenceAnalysisSettings settings;
        settings.allRecords = everyoneElse;
        settings.registerTag = [this](const QString &type) { table.addTag(type); };
        // As the program does: the analysis while other threads sort the name index.
        ReferenceAnalysisCounts counts;
        FillNameIndex(m, PersonNames(table), {}, [&] { counts = AnalyseReferences(m, table, settings); });
        return counts;
    }

    // The report's outline, after the analysis and the loop search.
    void buildOutline(const QStringList &heads, bool everyoneElse = false)
    {
        analyse(heads, everyoneElse);
        loops.FindAncestralLoops(model());
        BuildReportOutline(outline, model(), table, loops, {everyoneElse, {}});
    }

    // The whole report of the analysed model as text lines.
    QStringList report(const QStringList &heads, bool everyoneElse = false, bool allTags = false)
    {
        buildOutline(heads, everyoneElse);
        ReportOutput output(table);
        output.setAllTags(allTags);
        FindBufferTarget buffer;
        const ReportOutput::TargetScope scope = output.useTarget(buffer);
        ReportWriter writer(model(), table, output, outline, loops, {});
        for (int position = 0; position < outline.sections().size(); ++position)
            writer.WriteSection(outline.sections().at(position));
        QStringList lines = buffer.text().split(QChar(FindBufferTarget::ParagraphMark));
        if (!lines.isEmpty() && lines.front().isEmpty())
            lines.removeFirst();
        return lines;
    }

    void switchOff(const QString &key) { table.SetCustomText(key, table.GetCustomText(key), false); }

    Model &model() { return driver->model(); }

    ScratchDir dir;
    CustomTextTable table;
    FileRowList rows;
    PendingLevel pending;
    DriverHost host;
    std::unique_ptr<ProcessingDriver> driver;
    AncestralLoops loops;
    ReportOutline outline;
};

// The lines after the last line equal to `heading` (a heading is in the contents too) up to the next empty line followed by a line in
// `stops`, or to the end: one record section, or one record type's part of the report.
inline QStringList linesAfter(const QStringList &lines, const QString &heading, const QStringList &stops = {})
{
    const qsizetype start = lines.lastIndexOf(heading);
    if (start < 0)
        return {};
    QStringList out;
    for (qsizetype i = start + 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty() && i + 1 < lines.size() && stops.contains(lines[i + 1]))
            break;
        out << lines[i];
    }
    return out;
}

} // namespace telvor::test
