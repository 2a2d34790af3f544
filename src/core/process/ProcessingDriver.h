#pragma once

#include "texts/AnsiCodePage.h"
#include "reading/InputReader.h"
#include "reading/ProgressGauge.h"
#include "reading/ReaderTextTable.h"
#include "reading/StopRequest.h"
#include "model/Model.h"
#include "model/TodayDate.h"
#include "texts/PendingLevel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace telvor {

class CustomTextTable;
class RecordSink;

// The GEDCOM list as the driver sees it: the rows to load, in reading order.
class GedcomRowList {
public:
    virtual ~GedcomRowList() = default;
    virtual int rowCount() const = 0;
    virtual bool isHidden(int row) const = 0;
    virtual bool isChecked(int row) const = 0;
    virtual QString file(int row) const = 0;
    virtual QString path(int row) const = 0;        // the folder, ending with a separator
    virtual QString concCell(int row) const = 0;
    virtual QString needToAutoOrgCell(int row) const = 0;

    virtual void setFileAndPath(int row, const QString &file, const QString &path) = 0;
    virtual void setConcCell(int row, const QString &value) = 0;
    // The list keeps its own copy: value may be a key lent by the model.
    virtual void setNeedToAutoOrgCell(int row, QStringView value) = 0;
    // Every row gets its position (1, 2, …) as its input number for this load.
    virtual void assignPageNumbers() = 0;
    // Unchecks a row whose file is missing; the list renumbers itself.
    virtual void uncheck(int row) = 0;
    // Deletes the hidden rows (removed inputs waiting for a reload), last to first, and renumbers.
    virtual void deleteHiddenRows() = 0;
};

// What the driver asks of the window or the command line. Every answer has a harmless default.
class DriverHost {
public:
    virtual ~DriverHost() = default;
    // "Cannot find: …" — the full path the user chose, or empty for No.
    virtual QString locateMissingFile(const QString &question, const QString &file) { Q_UNUSED(question); Q_UNUSED(file); return {}; }
    // The folder the open dialog starts in; a missing file is looked for there last.
    virtual QString openDialogFolder() const { return {}; }
    // A message paragraph in the report view.
    virtual void showMessage(const QString &text) { Q_UNUSED(text); }
    // One input has been read (or could not be).
    virtual void inputRead(int row, const QString &path, const InputReadResult &result) { Q_UNUSED(row); Q_UNUSED(path); Q_UNUSED(result); }
    // The inputs read by this load, for the recent-files list, last one first.
    virtual void addRecentFiles(const QStringList &paths) { Q_UNUSED(paths); }
    // The stop was acknowledged: the wait window says "Stopping...".
    virtual void stopAcknowledged(const QString &progressText) { Q_UNUSED(progressText); }
    // A run is busy: the Stop action is enabled.
    virtual void setStopEnabled(bool enabled) { Q_UNUSED(enabled); }
};

// The steps that turn a loaded model into the report. The load driver calls them in order; what
// each does is filled in by the report's own code.
class ReportSteps {
public:
    virtual ~ReportSteps() = default;
    virtual void refreshShownReport() {}
    virtual void clearReportView() {}
    // personKey is lent by the model: whoever keeps it copies it.
    virtual void addAutoOrganizedFamilies(int row, QStringView personKey) { Q_UNUSED(row); Q_UNUSED(personKey); }
    virtual void buildFamilySections() {}
    virtual void checkAncestralLoops() {}
    virtual void analyseReferences() {}
    virtual void assembleReport() {}
    virtual void refreshTagsList() {}
    // The run has ended (done or stopped).
    virtual void runFinished() {}
};

// The one routine that turns the settings into a report: it does the least work the pending level
// asks for — refresh the shown report (1), rebuild it from the model (2, 3), or reload every checked
// input first (4 and above). It owns the model of the load and frees it whole.
class ProcessingDriver {
public:
    // The pending level is shared with the organize state, whose edits raise it.
    ProcessingDriver(GedcomRowList &rows, CustomTextTable &table, PendingLevel &pending, DriverHost &host,
                     ReportSteps *report = nullptr);
    ~ProcessingDriver();

    // Raises the pending level to the larger of the two; 0 resets it.
    void SetPendingLevel(int level);
    int pendingLevel() const { return m_pending.level(); }
    void RunProcessing();

    // The report's steps, for an owner that makes them after the driver (they need its model).
    void setReportSteps(ReportSteps *report) { m_report = report ? report : &m_noReport; }

    StopRequest &stopRequest() { return m_stop; }
    bool StopRequested() const { return m_stop.isRequested(); }
    bool AcknowledgeStop();

    ProgressGauge &gauge() { return m_gauge; }
    Model &model() { return m_model; }
    // The texts in force for the report being built.
    const CustomTextTable &texts() const { return m_table; }
    // The table itself, for the report steps that add what they meet (record types as tags).
    CustomTextTable &textTable() { return m_table; }
    // Whether the current run reloads the inputs (level 4 and above) rather than only rebuilding the report.
    bool isReloading() const { return m_reloading; }
    const TodayDate &today() const { return m_today; }
    // Fixes today's date for every later run (reproducible reports); an invalid date uses the system's.
    void setFixedToday(const QDate &date) { m_fixedToday = date; }

    // Settings of the load.
    void setCodePage(const AnsiCodePage &codePage) { m_codePage = codePage; }
    void setOrganizeFileOpen(bool open) { m_organizeFileOpen = open; }
    // The log beside an opened organize file: a short block per input.
    bool openOrganizeLog(const QString &organizeFilePath);
    void closeOrganizeLog();
    // One line of the organize log; nothing when none is open.
    void LogOrganizeLine(const QString &text = QString());
    bool organizeLogOpen() const { return m_organizeLog != nullptr; }
    // Builds each input's records; none reads the inputs for their logs only.
    void setRecordSinkFactory(std::function<std::unique_ptr<RecordSink>(Model &, int inputNumber)> factory);

    bool hasData() const { return m_dataFlag; }
    // The paths of the inputs read by the last reload.
    const QStringList &inputsRead() const { return m_inputsRead; }

private:
    void reloadInputs();
    void locateFiles();
    void readInputs();
    qint64 totalBytesOfCheckedRows() const;
    bool stopCheck();

    GedcomRowList &m_rows;
    CustomTextTable &m_table;
    ReaderTextTable m_tables;
    DriverHost &m_host;
    ReportSteps *m_report;
    ReportSteps m_noReport;

    PendingLevel &m_pending;
    StopRequest m_stop;
    ProgressGauge m_gauge;
    Model m_model;
    TodayDate m_today;
    QDate m_fixedToday;
    AnsiCodePage m_codePage = AnsiCodePage::standard();
    bool m_organizeFileOpen = false;
    bool m_dataFlag = false;
    bool m_reloading = false;
    QStringList m_inputsRead;
    std::unique_ptr<class LogWriter> m_organizeLog;
    std::function<std::unique_ptr<RecordSink>(Model &, int)> m_sinkFactory;

    // Load-wide counters, reset at the start of every reload.
    qint64 m_bytesBeforeInput = 0;
};

} // namespace telvor
