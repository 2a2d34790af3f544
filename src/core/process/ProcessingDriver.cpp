/*
 * Runs the pending work by level: 0 or less does nothing, 1 only refreshes the shown report, 2 and
 * 3 rebuild the report from the loaded model, and 4 or more first reads the inputs again. A reload
 * locates the files, then reads them one by one into the model. Stop requests are polled between
 * steps, and acknowledging one sets the pending level to 0, which keeps the report phase from
 * starting after a stopped reload. m_dataFlag outlives the reload that set it and decides whether
 * later runs assemble a report.
 */
#include "ProcessingDriver.h"

#include "reading/LogWriter.h"
#include "reading/ReaderTextTable.h"
#include "reading/RecordSink.h"
#include "model/Names.h"
#include "texts/TextUtils.h"
#include "texts/CustomTextTable.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace telvor {

namespace {

QString folderOf(const QString &path) { return QFileInfo(path).absolutePath() + u'/'; }

// An empty folder gives the bare file name, which is then looked up relative to the current
// directory. A separator is added only when the folder ends in neither kind: "C:/data" and "a.ged"
// give "C:/data/a.ged".
QString joinPath(const QString &folder, const QString &file)
{
    if (folder.isEmpty())
        return file;
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder + file : folder + u'/' + file;
}

} // namespace

// Without report steps the driver's own m_noReport stands in, so m_report is never null and is
// called unchecked.
ProcessingDriver::ProcessingDriver(GedcomRowList &rows, CustomTextTable &table, PendingLevel &pending,
                                   DriverHost &host, ReportSteps *report)
    : m_rows(rows), m_table(table), m_tables(table), m_host(host), m_report(report ? report : &m_noReport),
      m_pending(pending)
{
}

ProcessingDriver::~ProcessingDriver() { m_model.Discard(); }

void ProcessingDriver::SetPendingLevel(int level) { m_pending.SetPendingLevel(level); }

// Ends the run for the user and drops the pending work. The phase changes before progressText() is
// read, so the host gets the text as it stands after that change.
bool ProcessingDriver::AcknowledgeStop()
{
    m_pending.SetPendingLevel(0);
    if (m_gauge.isRunning())
        m_gauge.StartPhase(ProgressGauge::doneText(), 0);
    m_host.stopAcknowledged(m_gauge.progressText());
    m_host.setStopEnabled(false);
    return true;
}

bool ProcessingDriver::stopCheck()
{
    if (!m_stop.isRequested())
        return false;
    AcknowledgeStop();
    return true;
}

// The log lies beside the organize file, with ".log" added to the full name: "a.org" logs to
// "a.org.log". When opening fails the writer is dropped, so later log lines are skipped by the
// null check.
bool ProcessingDriver::openOrganizeLog(const QString &organizeFilePath)
{
    m_organizeLog = std::make_unique<LogWriter>(m_tables);
    if (m_organizeLog->open(organizeFilePath + QStringLiteral(".log")))
        return true;
    m_organizeLog.reset();
    return false;
}

void ProcessingDriver::closeOrganizeLog() { m_organizeLog.reset(); }

void ProcessingDriver::LogOrganizeLine(const QString &text)
{
    if (m_organizeLog)
        m_organizeLog->writeLine(text);
}

// The factory is called once for each input read, with the model and the input's number counted
// from 1; without one the reader gets a null sink.
void ProcessingDriver::setRecordSinkFactory(std::function<std::unique_ptr<RecordSink>(Model &, int)> factory)
{
    m_sinkFactory = std::move(factory);
}

void ProcessingDriver::RunProcessing()
{
    const int level = m_pending.level();
    if (level <= 0)
        return;
    if (level == 1) {
        m_report->refreshShownReport();
        m_pending.SetPendingLevel(0);
        return;
    }

    m_host.setStopEnabled(true);
    // A request left from an earlier run would end this one at its first check.
    m_stop.clear();
    // The table may have been rebuilt since the last run (a new open), which moves its entries.
    m_tables.clearCache();
    m_report->clearReportView();
    m_model.ClearReportState();
    m_model.InitReportState();
    const bool reload = level >= 4;
    m_reloading = reload;

    if (reload)
        reloadInputs();

    m_table.PrepareReportTexts();
    // A valid m_fixedToday replaces the clock's date, so that repeated runs can use the same day.
    m_today = m_fixedToday.isValid() ? TodayDate::fromLocalDate(m_fixedToday, m_table) : TodayDate::current(m_table);

    // The level is read again, not taken from `level`: a stop during the reload has set it to 0.
    if (m_pending.level() > 1) {
        m_gauge.StartPhase(QStringLiteral("Generating Report"), reload ? 1 : 2);
        // The lambda lets a stop leave the remaining steps by return while the closing calls below
        // it still run.
        [&] {
            for (int row = 0; row < m_rows.rowCount(); ++row) {
                const QString key = m_rows.needToAutoOrgCell(row);
                // Empty and "0" both mean nobody to add. A key is used once and its cell then
                // emptied, so a following run that only rebuilds the report does not add the
                // person again.
                if (!key.isEmpty() && key != u"0") {
                    m_report->addAutoOrganizedFamilies(row, key);
                    m_rows.setNeedToAutoOrgCell(row, QString());
                }
            }
            m_report->buildFamilySections();
            if (stopCheck())
                return;
            m_gauge.StartPhase(QStringLiteral("Checking for Ancestral Loops"), 1);
            m_report->checkAncestralLoops();
            if (stopCheck())
                return;
            m_report->analyseReferences();
            if (stopCheck())
                return;
            if (m_dataFlag)
                m_report->assembleReport();
            m_gauge.Pulse();
            if (stopCheck())
                return;
            if (reload) {
                m_report->refreshTagsList();
                m_table.resetCounts();
            }
            m_gauge.StartPhase(ProgressGauge::doneText(), 0);
        }();
    }
    if (m_gauge.isRunning())
        m_gauge.StartPhase(ProgressGauge::doneText(), 0);
    m_report->runFinished();
    // List edits made by the run's own steps can raise the level; clearing it at the end keeps
    // them from counting as new work.
    m_pending.SetPendingLevel(0);
    m_host.setStopEnabled(false);
}

void ProcessingDriver::reloadInputs()
{
    m_model.FreeModel();
    m_gauge.StartPhase(QStringLiteral("Loading Data"), 1);
    // With an organize file open the report is assembled even if no input yields a record;
    // otherwise readInputs() must find one.
    m_dataFlag = m_organizeFileOpen;
    m_inputsRead.clear();
    // Rows are removed before locating and reading, because the input number is the row's position
    // plus one.
    m_rows.deleteHiddenRows();
    m_model.InitModel();
    m_model.DuplicateCounter = 0;
    m_bytesBeforeInput = 0;

    if (!m_stop.isRequested())
        locateFiles();
    if (!m_stop.isRequested())
        readInputs();

    // An empty list is not an error and brings no message. m_inputsRead is filled only when no
    // organize file is open, and is reversed so that the input read last comes first.
    if (m_dataFlag || m_rows.rowCount() == 0) {
        QStringList recent = m_inputsRead;
        std::reverse(recent.begin(), recent.end());
        if (!recent.isEmpty())
            m_host.addRecentFiles(recent);
    } else {
        m_host.showMessage(QStringLiteral("There were no valid input files to process."));
    }
    if (m_stop.isRequested())
        AcknowledgeStop();
}

// Each row's file is looked for where the row says, then in the folders of the rows above it
// (nearest first), then in the open dialog's folder; a file still missing is asked for.
void ProcessingDriver::locateFiles()
{
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        const QString file = m_rows.file(row);
        QString found;
        // Rows above this one already hold the folders where their files were found, so one file
        // located by the user can lead to the others beside it.
        if (QFileInfo::exists(joinPath(m_rows.path(row), file))) {
            found = joinPath(m_rows.path(row), file);
        } else {
            for (int earlier = row - 1; earlier >= 0 && found.isEmpty(); --earlier) {
                const QString candidate = joinPath(m_rows.path(earlier), file);
                if (QFileInfo::exists(candidate))
                    found = candidate;
            }
            const QString dialogFolder = m_host.openDialogFolder();
            if (found.isEmpty() && !dialogFolder.isEmpty() && QFileInfo::exists(joinPath(dialogFolder, file)))
                found = joinPath(dialogFolder, file);
        }
        // Only checked rows lead to a question. An unchecked row with a missing file keeps its old
        // location.
        if (found.isEmpty() && m_rows.isChecked(row)) {
            const QString question = QStringLiteral("Cannot find: ") + file + QStringLiteral("\r\nin the directory: ") +
                                     m_rows.path(row) + QStringLiteral("\r\n\r\nWould you like to locate it?");
            found = m_host.locateMissingFile(question, file);
            if (!found.isEmpty() && !QFileInfo::exists(found))
                found.clear();
        }
        if (!found.isEmpty()) {
            m_rows.setFileAndPath(row, QFileInfo(found).fileName(), folderOf(found));
        } else if (m_rows.isChecked(row)) {
            m_rows.uncheck(row);
        }
    }
    m_rows.assignPageNumbers();
}

qint64 ProcessingDriver::totalBytesOfCheckedRows() const
{
    qint64 total = 0;
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        // A negative size counts as 0, here and in readInputs(), so the total and the running sum
        // agree.
        if (m_rows.isChecked(row))
            total += std::max<qint64>(0, FileSizeOf(joinPath(m_rows.path(row), m_rows.file(row))));
    }
    return total;
}

void ProcessingDriver::readInputs()
{
    const qint64 totalBytes = totalBytesOfCheckedRows();
    m_gauge.StartCountedPhase(QString(), 48, totalBytes);
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        if (!m_rows.isChecked(row))
            continue;
        const QString path = joinPath(m_rows.path(row), m_rows.file(row));
        const qint64 bytesBefore = m_bytesBeforeInput;
        // Declared before the reader, so the sink is destroyed after the reader that uses it.
        std::unique_ptr<RecordSink> sink = m_sinkFactory ? m_sinkFactory(m_model, row + 1) : nullptr;
        InputReader reader(m_tables, sink.get());
        reader.setModel(&m_model, [this](const Indi &person) { return PersonNames(m_table).NameForNameless(person); });
        reader.setCodePage(m_codePage);
        reader.setStopRequest(&m_stop);
        reader.setPulse([this] { m_gauge.Pulse(); });
        // `characters` counts within this input, so the bytes of earlier inputs are added: 200
        // into the second file after a first of 1000 bytes reports 1200.
        reader.setProgress([this, bytesBefore](qint64 characters) {
            if (bytesBefore + characters >= m_gauge.nextThreshold())
                m_gauge.AdvancePhase(bytesBefore + characters);
            else
                m_gauge.Pulse(); // one percent of a large file is too long a wait
        });

        QElapsedTimer timer;
        timer.start();
        if (m_organizeLog) {
            const QFileInfo info(path);
            m_organizeLog->writeLine();
            m_organizeLog->writeLine(QStringLiteral("----------------------"));
            m_organizeLog->writeLine();
            m_organizeLog->writeLine(QStringLiteral("Input file ") + QString::number(row + 1) + QStringLiteral(": ") + path);
            m_organizeLog->writeLine(QStringLiteral("Last modified: ") +
                                     QLocale().toString(info.lastModified(), QLocale::ShortFormat));
            m_organizeLog->writeLine(QStringLiteral("File size: ") + FileSizeText(info.size()));
        }

        InputSettings settings;
        settings.inputNumber = row + 1;
        settings.concCell = m_rows.concCell(row);
        const InputReadResult result = reader.read(path, settings);
        // A stopped read leaves the row's cell as it was.
        if (!result.concCell.isEmpty() && !result.stopped)
            m_rows.setConcCell(row, result.concCell);
        // The first person of an input heads a family of the report when the row asks for it.
        if (m_rows.needToAutoOrgCell(row) != u"0" && !result.firstPersonKey.isEmpty())
            m_rows.setNeedToAutoOrgCell(row, result.firstPersonKey);

        if (m_organizeLog) {
            m_organizeLog->writeLine(QStringLiteral("Number of lines:  ") + QString::number(result.lines));
            m_organizeLog->writeLine(QStringLiteral("Processing time: ") +
                                     QString::number(timer.elapsed() / 1000.0, 'f', 3) + QStringLiteral(" secs"));
        }

        // Added for a file that failed to open as well, since the total included it. Advancing to
        // this sum puts the gauge at the file's end, wherever the reader's own count stopped.
        m_bytesBeforeInput += std::max<qint64>(0, FileSizeOf(path));
        m_gauge.AdvancePhase(m_bytesBeforeInput);
        m_host.inputRead(row, path, result);
        if (!result.opened) {
            m_host.showMessage(result.error);
        } else if (result.hadRecord) {
            if (!m_organizeFileOpen)
                m_inputsRead.append(path);
            m_dataFlag = true;
        } else if (!result.stopped) {
            m_host.showMessage(QStringLiteral("This file did not have any valid GEDCOM data:  ") + path);
        }
        // Tested after the results are stored, so an input cut off by a stop still counts as read
        // if it had a record.
        if (m_stop.isRequested())
            break;
    }
}

} // namespace telvor
