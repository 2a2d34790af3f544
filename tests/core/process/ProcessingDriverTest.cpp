/*
 * Runs whole loads over small GEDCOM files written to a scratch folder and checks what shows from
 * outside: the calls the host receives, the state of the rows, the pending level and the log
 * texts. One struct wires the row list, text table, pending level, recording host and driver
 * together; a test adds rows, may replace the record sink factory or the gauge's display, and then
 * runs. Those two hooks are also where a stop request is raised in the middle of a run. Two tests
 * do without that struct: one sets pending levels on an idle driver, the other steps a progress
 * gauge by itself.
 */
#include "TestSupport.h"

#include "process/FileRowList.h"
#include "process/ProcessingDriver.h"
#include "reading/RecordSink.h"
#include "texts/CustomTextTable.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

// The text has five lines that are not blank and three level 0 records (HEAD, INDI, TRLR), so the
// expected totals follow from the argument: 120 blanks give 125 lines, 5 give 10, and the record
// count stays 3. The blanks sit between the person and the trailer.
QByteArray gedcomWithBlankLines(int blanks, const QByteArray &name = "A")
{
    QByteArray text = "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME " + name + " /B/\n";
    for (int i = 0; i < blanks; ++i)
        text += "\n";
    return text + "0 TRLR\n";
}

// Remembers what the load told it.
class RecordingHost : public DriverHost {
public:
    // Both lists grow by one entry per call, so the same index in each belongs to the same input.
    // The row is counted from 0, while the number handed to a record sink is counted from 1.
    // Nothing is cleared between runs, so a second load appends to the first one's entries.
    void inputRead(int row, const QString &path, const InputReadResult &result) override
    {
        Q_UNUSED(path);
        rowsRead << row;
        results << result;
    }
    void showMessage(const QString &text) override { messages << text; }
    void stopAcknowledged(const QString &) override { ++stops; }

    QList<int> rowsRead;
    QList<InputReadResult> results;
    QStringList messages;
    int stops = 0;

};

// Notes the input number each input's records are built with.
class InputNumberSink : public RecordSink {
public:
    // The number is noted on construction, not when a line arrives, so an input is listed as soon
    // as the driver asks for its sink.
    explicit InputNumberSink(QList<int> &numbers, int number) { numbers << number; }
    void line(const ParsedLine &) override {}
};

// The driver is declared last and so is destroyed first, while the rows, table, level and host it
// was built with still exist. The sink factory captures this, so a Load has to stay at the address
// where it was built.
struct Load {
    CustomTextTable table;
    FileRowList rows;
    PendingLevel pending;
    RecordingHost host;
    QList<int> inputNumbers;
    std::unique_ptr<ProcessingDriver> driver;

    Load()
    {
        table.rebuild();
        driver = std::make_unique<ProcessingDriver>(rows, table, pending, host);
        driver->setRecordSinkFactory([this](Model &, int number) {
            return std::make_unique<InputNumberSink>(inputNumbers, number);
        });
    }
    void run()
    {
        // A finished run leaves the level at 0, so each run has to ask for level 4 again; that is
        // what lets one Load be run twice.
        driver->SetPendingLevel(4);
        driver->RunProcessing();
    }
};

// The log's name is the input's full name with .log added, so a.ged gives a.ged.log in the same
// folder.
QString logOf(const QString &path) { return QString::fromUtf8(test::readAll(path + QStringLiteral(".log"))); }

TEST(ProcessingDriver, EachInputCountsItsOwnMessagesWhileTheCapRunsOverTheLoad)
{
    test::ScratchDir dir;
    const QString first = dir.write(QStringLiteral("first.ged"), gedcomWithBlankLines(120));
    const QString second = dir.write(QStringLiteral("second.ged"), gedcomWithBlankLines(5));
    Load load;
    load.rows.addFile(first);
    load.rows.addFile(second);
    load.run();

    ASSERT_EQ(load.host.results.size(), 2);
    // The only errors here are the blank lines, so each result must equal the argument the file
    // was made with. A count carried over from the first input would show as 125 in the second.
    EXPECT_EQ(load.host.results[0].errors, 120);
    EXPECT_EQ(load.host.results[1].errors, 5);
    const QString secondLog = logOf(second);
    // The key's count is already past 100, so nothing is listed; the summary counts the input's own 5.
    EXPECT_FALSE(secondLog.contains(QStringLiteral("(#121)")));
    EXPECT_TRUE(secondLog.contains(QStringLiteral("There should be no blank lines. Telvor will ignore it. (5)")));
    EXPECT_TRUE(secondLog.contains(QStringLiteral("Only the first 100 of each type of message are listed.")));
    EXPECT_TRUE(secondLog.contains(QStringLiteral("Plus number of blank lines:    5\n")));
    EXPECT_TRUE(secondLog.contains(QStringLiteral("Equals total number of lines:  10\n")));
    EXPECT_TRUE(secondLog.contains(QStringLiteral("Records:  3\n")));
    EXPECT_TRUE(logOf(first).contains(QStringLiteral("Equals total number of lines:  125\n")));
    EXPECT_TRUE(load.driver->hasData()) << secondLog.toStdString();
    EXPECT_EQ(load.driver->pendingLevel(), 0);
}

TEST(ProcessingDriver, RowsAreReadWithTheirOwnRowNumber)
{
    test::ScratchDir dir;
    Load load;
    load.rows.addFile(dir.write(QStringLiteral("a.ged"), gedcomWithBlankLines(0)));
    load.rows.addFile(dir.write(QStringLiteral("b.ged"), gedcomWithBlankLines(0)));
    // Unchecking the first row must not renumber the second: b.ged keeps input number 2 and row
    // index 1, although it is the only input read.
    load.rows.rows()[0].checked = false;
    load.run();
    EXPECT_EQ(load.inputNumbers, QList<int>{2});
    EXPECT_EQ(load.host.rowsRead, QList<int>{1});
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/a.ged.log")));
    EXPECT_EQ(load.rows.rows()[1].pageNum, 2);
}

// Opening files anew rebuilds the keyed text table between two loads of the same driver.
TEST(ProcessingDriver, ALoadAfterTheTableWasRebuiltReadsLikeTheFirst)
{
    test::ScratchDir dir;
    Load load;
    const QString path = dir.write(QStringLiteral("a.ged"), gedcomWithBlankLines(3));
    load.rows.addFile(path);
    load.run();
    // The first log is taken now because the second load logs to the same path.
    const QString first = logOf(path);
    load.table.rebuild();
    load.run();
    ASSERT_EQ(load.host.results.size(), 2);
    EXPECT_EQ(load.host.results[1].warnings, load.host.results[0].warnings);
    EXPECT_TRUE(logOf(path).contains(QStringLiteral("Summary of GEDCOM Tags")));
    EXPECT_TRUE(first.contains(QStringLiteral("Summary of GEDCOM Tags")));
}

TEST(ProcessingDriver, AMovedFileIsFoundInTheFolderOfAnEarlierRow)
{
    test::ScratchDir dir;
    const QString first = dir.write(QStringLiteral("a.ged"), gedcomWithBlankLines(0));
    const QString moved = dir.write(QStringLiteral("b.ged"), gedcomWithBlankLines(0));
    Load load;
    load.rows.addFile(first);
    load.rows.addFile(moved);
    // Only the folder of the row is made wrong; its file name stays b.ged, which the load can then
    // find in the folder of the a.ged row.
    load.rows.rows()[1].path = QStringLiteral("/nonexistent/old/folder/");
    load.run();
    EXPECT_EQ(load.host.rowsRead, (QList<int>{0, 1}));
    // The load has written the folder it found back into the row. Canonical paths are compared so
    // that a symbolic link in the scratch path or a trailing slash makes no difference; a folder
    // that does not exist would give an empty path and fail.
    EXPECT_EQ(QDir(load.rows.rows()[1].path).canonicalPath(), QDir(dir.path()).canonicalPath());
}

TEST(ProcessingDriver, AMissingFileIsUncheckedAndTheLoadGoesOn)
{
    test::ScratchDir dir;
    Load load;
    load.rows.addFile(dir.path() + QStringLiteral("/missing.ged"));
    load.rows.addFile(dir.write(QStringLiteral("b.ged"), gedcomWithBlankLines(0)));
    load.run();
    EXPECT_FALSE(load.rows.rows()[0].checked);
    EXPECT_EQ(load.host.rowsRead, QList<int>{1});
}

TEST(ProcessingDriver, NoValidInputIsSaid)
{
    test::ScratchDir dir;
    Load load;
    const QString text = dir.write(QStringLiteral("notes.ged"), "just words\n");
    load.rows.addFile(text);
    load.run();
    EXPECT_FALSE(load.driver->hasData());
    // The order matters: the message about the single file comes first, and the one about the
    // whole load follows once no row has given any data.
    EXPECT_EQ(load.host.messages, (QStringList{QStringLiteral("This file did not have any valid GEDCOM data:  ") + text,
                                               QStringLiteral("There were no valid input files to process.")}));
}

TEST(ProcessingDriver, StopDuringTheSecondOfThreeInputs)
{
    test::ScratchDir dir;
    Load load;
    for (const char *name : {"a.ged", "b.ged", "c.ged"})
        load.rows.addFile(dir.write(QString::fromLatin1(name), gedcomWithBlankLines(3)));
    // The request arrives as the second input begins: its reading stops at the next line.
    load.driver->setRecordSinkFactory([&](Model &, int number) {
        if (number == 2)
            load.driver->stopRequest().request();
        return std::make_unique<InputNumberSink>(load.inputNumbers, number);
    });
    load.run();
    // The host is told of the stopped input too, so row 1 is listed; row 2 is never begun, and
    // therefore c.ged has no log either.
    EXPECT_EQ(load.host.rowsRead, (QList<int>{0, 1}));
    EXPECT_TRUE(load.host.results[0].hadRecord);
    EXPECT_TRUE(load.host.results[1].stopped);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/c.ged.log")));
    EXPECT_TRUE(logOf(dir.path() + QStringLiteral("/a.ged")).contains(QStringLiteral("Processing time:")));
    EXPECT_EQ(load.host.stops, 1);
    EXPECT_EQ(load.driver->pendingLevel(), 0);
    EXPECT_FALSE(load.driver->gauge().isRunning());
}

// Lets the window's events run as the window does; the user presses Stop once the trailer has been
// read, so the request comes while the checks after reading go through the people.
class StopAfterTheTrailer : public ProgressDisplay, public RecordSink {
public:
    explicit StopAfterTheTrailer(StopRequest &stop) : m_stop(stop) {}
    void showProgress(int, const QString &) override {}
    void showStatus(const QString &) override {}
    void processEvents() override
    {
        // Events may run many times after the trailer, so the check for an earlier request keeps
        // the count at one press.
        if (trailerRead && !m_stop.isRequested()) {
            m_stop.request();
            ++requests;
        }
    }
    // The flag stays set once the trailer has been seen, whatever line follows.
    void line(const ParsedLine &line) override { trailerRead = trailerRead || line.tag == u"TRLR"; }
    bool trailerRead = false;
    int requests = 0;

private:
    StopRequest &m_stop;
};

// A stop during the checks after reading ends the load as a stop while reading does: the input
// counts as stopped, its log gets no summary, no report is built.
TEST(ProcessingDriver, StopDuringTheChecksAfterReading)
{
    QByteArray text = "0 HEAD\n1 CHAR ASCII\n";
    // The many people give the checks after reading enough work for the window's events to run
    // during them.
    for (int person = 1; person <= 2000; ++person)
        text += "0 @I" + QByteArray::number(person) + "@ INDI\n1 NAME A /B/\n";
    test::ScratchDir dir;
    const QString path = dir.write(QStringLiteral("many.ged"), text + "0 TRLR\n");
    Load load;
    load.rows.addFile(path);
    StopAfterTheTrailer user(load.driver->stopRequest());
    load.driver->gauge().setDisplay(&user);
    load.driver->gauge().setPulseMilliseconds(0);
    // The driver takes ownership of the sink it is given, but user is a local object that also
    // serves as the display. This wrapper can be handed over and destroyed while user lives on.
    struct Forward : RecordSink {
        explicit Forward(RecordSink &to) : to(to) {}
        void line(const ParsedLine &line) override { to.line(line); }
        RecordSink &to;
    };
    load.driver->setRecordSinkFactory([&](Model &, int) { return std::make_unique<Forward>(user); });
    load.run();
    EXPECT_EQ(user.requests, 1);
    ASSERT_EQ(load.host.results.size(), 1);
    EXPECT_TRUE(load.host.results[0].stopped);
    // All the records were read before the stop, yet a stopped input must not count as one that
    // gave data.
    EXPECT_FALSE(load.host.results[0].hadRecord);
    EXPECT_FALSE(logOf(path).contains(QStringLiteral("Processing time:")));
    EXPECT_EQ(load.host.stops, 1);
    EXPECT_EQ(load.driver->pendingLevel(), 0);
    EXPECT_FALSE(load.driver->gauge().isRunning());
}

TEST(ProcessingDriver, PendingLevelOnlyRises)
{
    FileRowList rows;
    CustomTextTable table;
    DriverHost host;
    PendingLevel pending;
    ProcessingDriver driver(rows, table, pending, host);
    driver.SetPendingLevel(2);
    // A lower level leaves the higher one standing, so 2 remains after asking for 1. Zero is the
    // exception: it clears the level even from 4.
    driver.SetPendingLevel(1);
    EXPECT_EQ(driver.pendingLevel(), 2);
    driver.SetPendingLevel(4);
    EXPECT_EQ(driver.pendingLevel(), 4);
    driver.SetPendingLevel(0);
    EXPECT_EQ(driver.pendingLevel(), 0);
}

TEST(ProgressGauge, MovesOnlyAcrossPercentBoundariesWithinItsShare)
{
    struct Display : ProgressDisplay {
        void showProgress(int percent, const QString &) override { bars << percent; }
        void showStatus(const QString &text) override { statuses << text; }
        QList<int> bars;
        QStringList statuses;
    } display;
    ProgressGauge gauge(&display);
    gauge.StartPhase(QStringLiteral("Loading Data"), 1);
    // A share of 48 percent over 4800 units makes one percent every 100 units, starting from the 1
    // percent of the phase before.
    gauge.StartCountedPhase(QString(), 48, 4800);
    for (qint64 done = 0; done <= 4800; done += 10)
        if (done >= gauge.nextThreshold())
            gauge.AdvancePhase(done);
    gauge.StartPhase(QStringLiteral("Generating Report"), 1);
    gauge.StartPhase(ProgressGauge::doneText(), 0);
    // One bar for each of the four phase starts plus 48 for the boundaries crossed makes 52. The
    // last value is 50 because the shares add up to 1 + 48 + 1 + 0.
    EXPECT_EQ(display.bars.size(), 1 + 1 + 48 + 1 + 1);
    EXPECT_EQ(display.bars[1], 1);
    EXPECT_EQ(display.bars[2], 2);
    EXPECT_EQ(display.bars.last(), 50);
    // Four phases give three texts, since the counted phase announces nothing, and the done text
    // is shown without the "Now ..." wording.
    EXPECT_EQ(display.statuses, (QStringList{QStringLiteral("Now Loading Data..."),
                                             QStringLiteral("Now Generating Report..."), QStringLiteral("Done")}));
}

} // namespace

namespace {

TEST(ProcessingDriver, AnOpenOrganizeFileGetsABlockPerInput)
{
    test::ScratchDir dir;
    const QString input = dir.write(QStringLiteral("a.ged"), gedcomWithBlankLines(0));
    const QString organizeFile = dir.path() + QStringLiteral("/family.tlv");
    Load load;
    load.rows.addFile(input);
    load.driver->setOrganizeFileOpen(true);
    // The organize log must be open before the run to receive the block of each input, and it is
    // closed before the test reads it back.
    ASSERT_TRUE(load.driver->openOrganizeLog(organizeFile));
    load.run();
    load.driver->closeOrganizeLog();
    const QString log = QString::fromUtf8(test::readAll(organizeFile + QStringLiteral(".log")));
    EXPECT_TRUE(log.contains(QStringLiteral("\nInput file 1: ") + input + u'\n')) << log.toStdString();
    // With no blank lines the input has just its five fixed lines.
    EXPECT_TRUE(log.contains(QStringLiteral("\nNumber of lines:  5\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("\nProcessing time: ")));
    // With an organize file open the inputs are not recent files of their own.
    EXPECT_TRUE(load.driver->inputsRead().isEmpty());
}

} // namespace
