#include "SectionFixture.h"

#include "report/AncestralLoops.h"
#include "report/FindBufferTarget.h"
#include "report/ItemTargets.h"
#include "report/ReportOutline.h"
#include "report/ReportOutput.h"
#include "report/ReportWriter.h"

using namespace telvor;
using namespace telvor::test;

namespace {

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts)
        out << QString::fromUtf8(text);
    return out;
}

// The sections of a hand-built model assembled into a report: the outline as one line per entry
// ("<id> L<level> ^<parent id>"; "-" for an entry without a tree item) and any section's text as
// the find buffer receives it, one paragraph per string.
class ReportFixture : public SectionFixture {
protected:
    void assemble(const QList<FamiliesRow> &rows, FamilyOrdering ordering = FamilyOrdering::DownFromAncestors)
    {
        build(rows, ordering);
        loops.FindAncestralLoops(model());
        BuildReportOutline(outline, model(), table, loops, {true, {}});
    }

    QStringList tree() const
    {
        QStringList out;
        const SectionList &sections = outline.sections();
        for (int position = 0; position < sections.size(); ++position) {
            QString id = sections.at(position);
            id.replace(QChar(0x1C), u'|');
            const int item = outline.treeItemAt(position);
            if (item < 0) {
                out << id + QStringLiteral(" -");
                continue;
            }
            const OutlineItem &entry = outline.treeItems()[size_t(item)];
            QString line = id + QStringLiteral(" L") + QString::number(entry.level);
            if (entry.parent >= 0)
                line += QStringLiteral(" ^") + sections.at(outline.treeItems()[size_t(entry.parent)].position);
            out << line.replace(QChar(0x1C), u'|');
        }
        return out;
    }

    QStringList text(const QString &id, ReportFacts facts = {})
    {
        FindBufferTarget buffer;
        const ReportOutput::TargetScope scope = output.useTarget(buffer);
        ReportWriter writer(model(), table, output, outline, loops, std::move(facts));
        writer.WriteSection(id);
        QStringList paragraphs = buffer.text().split(QChar(FindBufferTarget::ParagraphMark));
        if (!paragraphs.isEmpty() && paragraphs.front().isEmpty())
            paragraphs.removeFirst(); // what precedes the first paragraph mark
        return paragraphs;
    }

    void switchOff(const char *key)
    {
        const QString k = QString::fromUtf8(key);
        table.SetCustomText(k, table.GetCustomText(k), false);
    }

    AncestralLoops loops;
    ReportOutline outline;
    ReportOutput output{table};
};

// Hal and Wyn with their son Cy, who married Di and has a daughter Eve.
class OneFamily : public ReportFixture {
protected:
    OneFamily()
    {
        Indi *h = person("H", "Hal /Smith/"), *w = person("W", "Wyn /Jones/"), *c = person("C", "Cy /Smith/");
        Indi *d = person("D", "Di /Brown/"), *e = person("E", "Eve /Smith/");
        couple("F1", h, w, {c});
        couple("F2", c, d, {e});
    }
};

TEST_F(OneFamily, OutlineNestsPeopleUnderTheirParentsAndSpousesShareTheirLine)
{
    assemble({row("1@H@", 1, "SMI")});
    EXPECT_EQ(tree(), lines({
                          "H L1",
                          "T L1",
                          "R1@H@ L1",
                          "T1@H@|1@F1@ L2 ^R1@H@",
                          "I1@H@ -",
                          "I1@W@ -",
                          "I1@C@ L3 ^T1@H@|1@F1@",
                          "I1@D@ -",
                          "I1@E@ L4 ^I1@C@",
                          "B L1",
                      }));
    // The spouse line shares Cy's number: a click on it goes to Cy's group.
    const ReportIndiRec *cy = model().FindPerson(QStringLiteral("1@C@"))->NextReportIndi.First->Ref;
    EXPECT_EQ(cy->JumpID, QStringLiteral("I1@C@"));
    EXPECT_EQ(cy->NextLineLoc->JumpID, QStringLiteral("I1@C@"));
    EXPECT_EQ(outline.sections().SectionIndexOf(QStringLiteral("I1@E@")), 8);

    const ReportWriter writer(model(), table, output, outline, loops, {});
    EXPECT_EQ(writer.labels().SectionLabel(QStringLiteral("I1@C@")), QStringLiteral("1. Cy Smith and Di Brown"));
    EXPECT_EQ(writer.labels().SectionLabel(QStringLiteral("R1@H@")), QStringLiteral("Family of Hal Smith"));
    EXPECT_EQ(writer.labels().SectionLabel(QStringLiteral("Q9")), QStringLiteral("Q9 Unknown Section"));
}

TEST_F(OneFamily, HeaderNamesTheMainPeopleAndTheDateButNotTheResearchLines)
{
    assemble({row("1@H@", 1, "SMI"), row("1@W@", 2, "JON"), row("1@D@", 3, "BRO")});
    ReportFacts facts;
    facts.todayDisplayText = QStringLiteral("5 Mar 2024");
    facts.userName = QStringLiteral("Ann");
    EXPECT_EQ(text(QStringLiteral("H"), facts), lines({
                                                    "",
                                                    "The Totalis Report",
                                                    "",
                                                    "for Hal Smith and Wyn Jones",
                                                    "Di Brown",
                                                    "",
                                                    "Prepared by Ann",
                                                    "on 5 Mar 2024",
                                                    "",
                                                }));
}

TEST_F(OneFamily, ContentsListHeadingsAndFamiliesWithTheirNumbers)
{
    assemble({row("1@H@", 1, "SMI"), row("1@W@", 2, "JON")});
    EXPECT_EQ(text(QStringLiteral("T")), lines({
                                             "",
                                             "Table of Contents",
                                             "",
                                             "Family of Hal Smith",
                                             "Descendants of Hal Smith and Wyn Jones SMI-1",
                                             "",
                                             "Family of Wyn Jones",
                                         }));
    // Wyn's own heading finds her in another family's section: it points there and ends the section.
    EXPECT_EQ(text(QStringLiteral("R1@W@")), lines({"", "Family of Wyn Jones, see above SMI-1"}));
    EXPECT_EQ(text(QStringLiteral("R1@H@")), lines({"", "Family of Hal Smith  SMI-1"}));
    EXPECT_EQ(text(QStringLiteral("T1@H@\x1C" "1@F1@")), lines({"", "Descendants of Hal Smith and Wyn Jones"}));
}

TEST_F(ReportFixture, AReportWithoutDataSaysSoAndHasOnlyItsFrame)
{
    assemble({});
    EXPECT_EQ(tree(), lines({"H L1", "T L1", "B L1"}));
    EXPECT_EQ(text(QStringLiteral("T")), lines({"", "Table of Contents", "", "There is no data to display.", ""}));
}

TEST_F(OneFamily, SwitchedOffHeaderContentsAndTrailerLeaveTheOutline)
{
    switchOff("~HTOR");
    switchOff("~HTOFC");
    switchOff("~HBOR");
    assemble({row("1@H@", 1, "SMI")});
    EXPECT_EQ(tree().first(), QStringLiteral("R1@H@ L1"));
    EXPECT_EQ(tree().last(), QStringLiteral("I1@E@ L4 ^I1@C@"));
    // The header writes its own lines whatever the outline holds.
    EXPECT_EQ(text(QStringLiteral("H")).at(1), QStringLiteral("The Totalis Report"));
}

// One person with 150 marriages, each a family section of its own under one heading.
TEST_F(ReportFixture, ContentsSumUpLevelTwoEntriesAfterTheFirstHundred)
{
    Indi *h = person("H", "Hal /Smith/");
    for (int i = 1; i <= 150; ++i) {
        const QByteArray id = "W" + QByteArray::number(i);
        couple(("F" + QByteArray::number(i)).constData(), h, person(id.constData(), ("Wife /" + id + "/").constData()));
    }
    assemble({row("1@H@", 1, "SMI")}, FamilyOrdering::DescendantsOnly);
    const QStringList contents = text(QStringLiteral("T"));
    // Title, heading, 100 entries, the summing line.
    ASSERT_EQ(contents.size(), 2 + 2 + 100 + 1);
    EXPECT_EQ(contents[4], QStringLiteral("Descendants of Hal Smith and Wife W1 SMI-1"));
    EXPECT_EQ(contents[103], QStringLiteral("Descendants of Hal Smith and Wife W100 SMI-100"));
    EXPECT_EQ(contents.last(), QStringLiteral("Descendants of 50 others  SMI-101...SMI-150"));
}

TEST_F(ReportFixture, LoopsHaveASummaryAndAListingEach)
{
    // Abe is recorded as his own son's son.
    Indi *a = person("A", "Abe /Loop/"), *b = person("B", "Ben /Loop/");
    couple("F1", a, nullptr, {b});
    couple("F2", b, nullptr, {a});
    assemble({row("1@A@", 1, "LOO")});
    const QStringList outlineLines = tree();
    const qsizetype at = outlineLines.indexOf(QStringLiteral("L L1"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(outlineLines[at + 1], QStringLiteral("L+1 L2 ^L"));
    const QStringList summary = text(QStringLiteral("L"));
    EXPECT_EQ(summary.mid(0, 6), lines({"", "Ancestral Loops", "", "Number of ancestral loops: 1",
                                        "Number of people in these loops: 2",
                                        "Number of different people in these loops: 2"}));
    EXPECT_EQ(summary.last(), QStringLiteral(" **Ancestral loops need to be fixed."));
    const QStringList listing = text(QStringLiteral("L+1"));
    EXPECT_EQ(listing.at(1), QStringLiteral("Loop 1:"));
    EXPECT_TRUE(listing.at(2).startsWith(QStringLiteral("1. "))) << listing.at(2).toStdString();
    EXPECT_TRUE(listing.at(2).endsWith(QStringLiteral(" is a parent of"))) << listing.at(2).toStdString();
    // The contents link to the loops section by its id.
    EXPECT_EQ(text(QStringLiteral("T")).last(), QStringLiteral("Ancestral Loops"));
}

TEST_F(OneFamily, TrailerNamesTheBuildTimeAndMemory)
{
    assemble({row("1@H@", 1, "SMI")});
    ReportFacts facts;
    facts.processingSeconds = [] { return 1234.5; };
    facts.memoryKilobytes = [] { return qint64(2048000); };
    const QStringList trailer = text(QStringLiteral("B"), facts);
    ASSERT_EQ(trailer.size(), 4);
    EXPECT_TRUE(trailer[1].startsWith(QStringLiteral("Report generated using Telvor ") +
                                      (sizeof(void *) == 8 ? QStringLiteral("64-bit") : QStringLiteral("32-bit")) +
                                      QStringLiteral(" version ")))
        << trailer[1].toStdString();
    EXPECT_TRUE(trailer[1].endsWith(QStringLiteral(", web: https://telvor.example.org")));
    EXPECT_EQ(trailer[2], QStringLiteral("Processing time: 1,234.500 seconds."));
    EXPECT_EQ(trailer[3], QStringLiteral("Memory use: 2,048,000 KB."));
}

TEST_F(OneFamily, SectionsBeginTheirLocationAndUnknownIdsGetAHeading)
{
    assemble({row("1@H@", 1, "SMI")});
    EXPECT_EQ(text(QStringLiteral("Q9")), lines({"", "Q9 Unknown Section"}));
    EXPECT_EQ(text(QStringLiteral("~TNOELSE")), lines({"", "There is No One Else"}));
    output.locations().clear();
    WorkAreaTarget area(OutputTarget::HtmlExport);
    const ReportOutput::TargetScope scope = output.useTarget(area);
    ReportWriter writer(model(), table, output, outline, loops, {});
    for (int position = 0; position < outline.sections().size(); ++position) {
        const QString id = outline.sections().at(position);
        writer.WriteSection(id);
        ASSERT_FALSE(output.locations().isEmpty());
        EXPECT_EQ(output.locations().record(output.CurrentTag())->LocID, id);
    }
}

// Records come in the order of their type, each type under its heading; a record nobody refers to
// is listed only when everyone else is.
TEST_F(ReportFixture, RecordsFollowTheirHeadingsInTypeOrder)
{
    person("H", "Hal /Smith/");
    build({row("1@H@", 1, "SMI")});
    // Numbers and references of records belong to the report: made after its state was cleared.
    for (const char *key : {"NOTE!1@N1@", "NOTE!1@N2@", "SOUR!1@S1@", "HEAD!1", "HEAD!10", "HEAD!2"}) {
        Structure0 *record = model().FindOrCreateStructure(QString::fromUtf8(key));
        record->SNum = record->SKey; // one group per record
        const QString type = QString::fromUtf8(key).section(u'!', 0, 0);
        model().FindOrCreateStructureType(type)->StructOrder.append(record->SKey);
    }
    model().FindOrCreateStructure(QStringLiteral("NOTE!1@N2@"))->NumRefs = 1;
    model().FindOrCreateStructure(QStringLiteral("SOUR!1@S1@"))->NumRefs = 1;
    // The source cited with two pages (one of them twice) and once without details.
    for (const char *key : {"1@S1@", "1@S1@\rPage 5", "1@S1@\rPage 7", "1@S1@\rp. 5"}) {
        Citation *citation = model().FindOrCreateCitationRecord(QString::fromUtf8(key));
        citation->NumRefs = 1;
        citation->CText = QString::fromUtf8(key).section(u' ', 1) == u"7" ? QStringLiteral("7") : QStringLiteral("5");
    }
    BuildReportOutline(outline, model(), table, loops, {false, {}});
    EXPECT_EQ(tree().mid(3), lines({"~HNOTE L1", "NOTE!1@N2@ L2 ^~HNOTE", "~HSOUR L1", "SOUR!1@S1@ L2 ^~HSOUR",
                                    "SOUR!1@S1@\rPage 5 L3 ^SOUR!1@S1@", "SOUR!1@S1@\rPage 7 L3 ^SOUR!1@S1@",
                                    "~HHEAD L1",
                                    "HEAD!1 L2 ^~HHEAD", "HEAD!2 L2 ^~HHEAD", "HEAD!10 L2 ^~HHEAD", "B L1"}));
    EXPECT_EQ(text(QStringLiteral("T")).mid(4), lines({"", "Note Details", "", "Source Details", "", "File Information"}));
}

} // namespace
