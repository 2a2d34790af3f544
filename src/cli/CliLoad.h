#pragma once

#include "CommandLine.h"
#include "texts/AnsiCodePage.h"
#include "process/FileRowList.h"
#include "process/ProcessingDriver.h"
#include "texts/CustomTextTable.h"

#include <QSet>
#include <QStringList>
#include <QTextStream>

namespace telvor::cli {

// The options every command that reads GEDCOM files understands.
struct LoadOptions {
    bool allMessages = false;
    QString conc;
    AnsiCodePage codePage = AnsiCodePage::standard();
    QStringList files;

    // Takes args[i] (and its value) when it is a load option; false otherwise. A bad value is a usage
    // error: `error` says why.
    bool take(const QStringList &args, qsizetype &i, QString *error);
    static const char *help();
};

// One load of the files named on the command line, as the program would read them: a log beside
// each, one status line per input, a gauge on a terminal, Ctrl+C to stop at the next line.
class CliLoad : public DriverHost {
public:
    CliLoad(const LoadOptions &options, QTextStream &status, QTextStream &err);

    // Switches before the run: a print flag of the text table (married names, say).
    CustomTextTable &table() { return m_table; }
    // Runs the load; the exit code: 0 when every input was read, 1 otherwise.
    int run();
    Model &model() { return m_driver.model(); }

    void inputRead(int row, const QString &path, const InputReadResult &result) override;

private:
    const LoadOptions &m_options;
    QTextStream &m_status;
    QTextStream &m_err;
    CustomTextTable m_table;
    FileRowList m_rows;
    PendingLevel m_pending;
    ProcessingDriver m_driver;
    QSet<int> m_reported;
    bool m_allRead = true;
};

} // namespace telvor::cli
