#include "../organize/OrganizeFixture.h"

#include "TestSupport.h"

#include "process/ModelPersonNames.h"
#include "process/OrganizeGedcomRows.h"
#include "process/OrganizeReportSteps.h"
#include "process/ProcessingDriver.h"
#include "process/ReportAssembly.h"
#include "reading/ProgressGauge.h"

#include <QMap>

using namespace telvor;
using namespace telvor::test;

namespace {

// Generations of couples, each with two children who make the next couple, everyone born with a
// source that gives a page of its own: enough people, families and citations of one record for
// every long loop of a run to let window events through at least once.
QByteArray generations(int couples)
{
    QByteArray text = "0 HEAD\n1 CHAR ASCII\n0 @S1@ SOUR\n1 TITL Parish book\n";
    const int people = 2 * couples + 2;
    for (int i = 1; i <= people; ++i) {
        const int own = (i + 1) / 2;
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Pat /Line" + QByteArray::number(i % 7) +
                "/\n1 BIRT\n2 DATE 1 JAN " + QByteArray::number(1700 + own) + "\n2 SOUR @S1@\n3 PAGE " +
                QByteArray::number(i) + "\n";
        if (own <= couples)
            text += "1 FAMS @F" + QByteArray::number(own) + "@\n";
        if (own > 1)
            text += "1 FAMC @F" + QByteArray::number(own - 1) + "@\n";
    }
    for (int f = 1; f <= couples; ++f)
        text += "0 @F" + QByteArray::number(f) + "@ FAM\n1 HUSB @I" + QByteArray::number(2 * f - 1) + "@\n1 WIFE @I" +
                QByteArray::number(2 * f) + "@\n1 CHIL @I" + QByteArray::number(2 * f + 1) + "@\n1 CHIL @I" +
                QByteArray::number(2 * f + 2) + "@\n";
    return text + "0 TRLR\n";
}

class StopHost : public DriverHost {
public:
    void stopAcknowledged(const QString &) override { ++stops; }
    void setStopEnabled(bool enabled) override { stopEnabled = enabled; }
    int stops = 0;
    bool stopEnabled = false;
};

// The user: presses Stop when the window's events run for the `stopAt`th time (0: never), and
// notes the phase each run of events came in.
class StopAtEvent : public ProgressDisplay {
public:
    StopAtEvent(ProgressGauge &gauge, StopRequest &stop) : m_gauge(gauge), m_stop(stop) {}
    void showProgress(int, const QString &) override {}
    void showStatus(const QString &) override {}
    void processEvents() override
    {
        ++events;
        phase = m_gauge.currentPhase();
        if (events == stopAt)
            m_stop.request();
        if (events <= stopAt)
            stoppedIn = phase;
    }
    int stopAt = 0;
    int events = 0;
    QString phase;
    QString stoppedIn;

private:
    ProgressGauge &m_gauge;
    StopRequest &m_stop;
};

// The desktop program's load: the organize steps and the report's assembly on one driver.
class DesktopLoad : public OrganizeFixture {
protected:
    DesktopLoad()
        : rows(state), assembly(state), steps(state, &assembly), driver(rows, table, pending, host, &steps),
          modelNames(driver.model(), table)
    {
        steps.attach(driver);
        assembly.attach(driver, steps.ancestralLoops());
        state.setPersonNames(&modelNames);
        driver.gauge().setDisplay(&user);
        driver.gauge().setPulseMilliseconds(0);
        addInputs({dir.write(s("lines.ged"), generations(60))});
    }

    // Reads the input afresh, its first person heading the report.
    void run()
    {
        state.SetGedcomNeedToAutoOrg(0, s("1"));
        driver.SetPendingLevel(4);
        driver.RunProcessing();
    }

    ScratchDir dir;
    OrganizeGedcomRows rows;
    StopHost host;
    ReportAssembly assembly;
    OrganizeReportSteps steps;
    ProcessingDriver driver;
    ModelPersonNames modelNames;
    StopAtEvent user{driver.gauge(), driver.stopRequest()};
};

// Stop pressed at any point where a run lets the window's events through ends the run as stopped:
// the stop is acknowledged once, the level is back at 0, the bar says "Done" and Stop is disabled.
// One case per point, from reading the input to assembling the report.
TEST_F(DesktopLoad, AStopAtAnyEventPointEndsTheRunAsStopped)
{
    run();
    ASSERT_TRUE(assembly.hasReport());
    const int points = user.events;
    QMap<QString, int> casesByPhase;
    for (int at = 1; at <= points; ++at) {
        user.events = 0;
        user.stopAt = at;
        host.stops = 0;
        run();
        SCOPED_TRACE("stop at event " + std::to_string(at) + " in " + user.stoppedIn.toStdString());
        ++casesByPhase[user.stoppedIn];
        // The events of "Done" run as the run ends: a stop pressed then has nothing left to stop.
        const bool ended = user.stoppedIn == ProgressGauge::doneText();
        EXPECT_EQ(host.stops, ended ? 0 : 1);
        EXPECT_EQ(driver.pendingLevel(), 0);
        EXPECT_FALSE(driver.gauge().isRunning());
        EXPECT_FALSE(host.stopEnabled);
        if (host.stops != (ended ? 0 : 1))
            break; // one failing point says enough
    }
    // The run lets events through while reading, choosing the sections, and in the steps after the loops.
    EXPECT_GT(casesByPhase.value(s("Loading Data")), 1);
    EXPECT_GT(casesByPhase.value(s("Generating Report")), 1);
    EXPECT_GT(casesByPhase.value(s("Checking for Ancestral Loops")), 1);

    // Without a stop the next run builds the whole report again.
    user.stopAt = 0;
    host.stops = 0;
    run();
    EXPECT_EQ(host.stops, 0);
    EXPECT_TRUE(assembly.hasReport());
}

} // namespace
