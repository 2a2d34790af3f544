#include "../organize/OrganizeFixture.h"

#include "TestSupport.h"

#include "process/InstantOrganize.h"
#include "process/ModelPersonNames.h"
#include "process/OrganizeGedcomRows.h"
#include "process/OrganizeReportSteps.h"
#include "reading/ProgressGauge.h"

#include <QFile>

using namespace telvor;
using namespace telvor::test;

namespace {

const QByteArray Family = "0 HEAD\n1 CHAR ASCII\n"
                          "0 @I1@ INDI\n1 NAME Hal /Smith/\n1 FAMS @F1@\n"
                          "0 @I2@ INDI\n1 NAME Wyn /Jones/\n1 FAMS @F1@\n"
                          "0 @I3@ INDI\n1 NAME Cy /Smith/\n1 FAMC @F1@\n"
                          "0 @I4@ INDI\n1 NAME Lee /Lone/\n"
                          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n"
                          "0 TRLR\n";

class CountingHost : public DriverHost {
public:
    void inputRead(int, const QString &, const InputReadResult &) override { ++reads; }
    void stopAcknowledged(const QString &) override { ++stops; }
    int reads = 0;
    int stops = 0;
};

class CountingDisplay : public ProgressDisplay {
public:
    void showProgress(int percent, const QString &) override { bars << percent; }
    void showStatus(const QString &text) override { statuses << text; }
    QList<int> bars;
    QStringList statuses;
};

// The organize state over one input, the driver with the organize steps attached.
class ReportSectionSteps : public OrganizeFixture {
protected:
    ReportSectionSteps() : rows(state), steps(state), driver(rows, table, pending, host, &steps), modelNames(driver.model(), table)
    {
        steps.attach(driver);
        state.setPersonNames(&modelNames);
        driver.gauge().setDisplay(&display);
    }

    // Loads the family file as an opened file is loaded: its first person heads the report.
    QString load()
    {
        const QString path = dir.write(s("family.ged"), Family);
        addInputs({path});
        state.SetGedcomNeedToAutoOrg(0, s("1"));
        driver.SetPendingLevel(4);
        driver.RunProcessing();
        return path;
    }

    QStringList titles()
    {
        QStringList out;
        for (const ReportSectionRec *section = driver.model().FirstReportSection; section;
             section = section->NextReportSection)
            out << section->Title;
        return out;
    }

    ScratchDir dir;
    OrganizeGedcomRows rows;
    CountingHost host;
    CountingDisplay display;
    OrganizeReportSteps steps;
    ProcessingDriver driver;
    ModelPersonNames modelNames;
};

// A load chooses the sections from the Families list it has just filled; a change of the rows then
// rebuilds them from the model without reading the input again.
TEST_F(ReportSectionSteps, ALoadBuildsTheSectionsAndARebuildReusesTheModel)
{
    const QString path = load();
    ASSERT_EQ(host.reads, 1);
    EXPECT_EQ(familyKeys(), (QStringList{s("1@I1@"), s("1@I2@"), s("RM"), s("EE")}));
    EXPECT_EQ(titles(), (QStringList{s("Family of Hal Smith"), s("Descendants of Hal Smith and Wyn Jones"),
                                     s("Family of Wyn Jones"), s("There are No Others Related Through Marriage"),
                                     s("Everyone Else"), s("Unconnected Individuals")}));
    EXPECT_EQ(driver.model().FirstReportSection->NextReportSection->SectionID, s("SMI-"));
    EXPECT_EQ(driver.model().LastReportSection->SectionID, s("XXX-"));
    EXPECT_EQ(steps.sections().lineCount, 4);
    EXPECT_TRUE(steps.ancestralLoops().isEmpty());
    EXPECT_TRUE(display.statuses.contains(s("Now Checking for Ancestral Loops...")));
    // Loading 1 and reading 48, the report 1, the families 6 (a row each, the rest after the loops), the loops 1.
    EXPECT_EQ(display.bars.last(), 57);

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(state.SetFamilyChecked(0, false));
    ASSERT_EQ(pending.level(), 3);
    driver.RunProcessing();
    EXPECT_EQ(host.reads, 1);
    EXPECT_EQ(titles(), (QStringList{s("Family of Wyn Jones"), s("Descendants of Wyn Jones and Hal Smith"),
                                     s("There are No Others Related Through Marriage"), s("Everyone Else"),
                                     s("Unconnected Individuals")}));
    EXPECT_EQ(driver.model().FirstReportSection->NextReportSection->SectionID, s("JON-"));
}

// An input unchecked after the load keeps its people out of the report.
TEST_F(ReportSectionSteps, AnInputUncheckedAfterTheLoadIsLeftOut)
{
    load();
    ASSERT_TRUE(state.SetGedcomChecked(0, false));
    driver.RunProcessing();
    EXPECT_EQ(titles(), QStringList());
}

TEST_F(ReportSectionSteps, AStopDuringTheSelectionEndsTheRun)
{
    load();
    driver.model().ClearReportState();
    driver.model().InitReportState();
    driver.stopRequest().request();
    steps.buildFamilySections();
    EXPECT_TRUE(steps.sections().stopped);
}

// Stop pressed while the sections are chosen: the window's events run inside the choice, the
// choice ends there and so does the run, with nothing assembled after it.
TEST_F(ReportSectionSteps, StopPressedWhileTheSectionsAreChosenEndsTheRunAsStopped)
{
    load();
    struct StopWhileGenerating : ProgressDisplay {
        StopWhileGenerating(ProgressGauge &gauge, StopRequest &stop) : gauge(gauge), stop(stop) {}
        void showProgress(int, const QString &) override {}
        void showStatus(const QString &) override {}
        void processEvents() override
        {
            if (gauge.currentPhase() == u"Generating Report")
                stop.request();
        }
        ProgressGauge &gauge;
        StopRequest &stop;
    } user(driver.gauge(), driver.stopRequest());
    driver.gauge().setDisplay(&user);
    driver.gauge().setPulseMilliseconds(0);
    driver.SetPendingLevel(2);
    driver.RunProcessing();
    EXPECT_TRUE(steps.sections().stopped);
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(driver.pendingLevel(), 0);
    EXPECT_FALSE(driver.gauge().isRunning());
}

// Instant Organize keeps only the people a location names; a location of nobody changes nothing.
TEST_F(ReportSectionSteps, InstantOrganizeAndAddFamilyOf)
{
    load();
    ASSERT_EQ(familyKeys(), (QStringList{s("1@I1@"), s("1@I2@"), s("RM"), s("EE")}));

    EXPECT_FALSE(InstantOrganize(state, driver.model(), u"I1@I99@"));
    EXPECT_EQ(familyKeys(), (QStringList{s("1@I1@"), s("1@I2@"), s("RM"), s("EE")}));

    EXPECT_TRUE(InstantOrganize(state, driver.model(), u"I1@I3@"));
    EXPECT_EQ(familyKeys(), (QStringList{s("1@I3@"), s("RM"), s("EE")}));
    EXPECT_EQ(pending.level(), 3);

    const QString familyLocation = s("T1@I2@") + QChar(0x1C) + s("1@F1@");
    EXPECT_EQ(AddFamilyOf(state, driver.model(), familyLocation), 2);
    EXPECT_EQ(familyKeys(), (QStringList{s("1@I3@"), s("1@I2@"), s("1@I1@"), s("RM"), s("EE")}));
    EXPECT_EQ(AddFamilyOf(state, driver.model(), familyLocation), 0);
}

} // namespace
