#include "CommandLine.h"

#include "TerminalProgress.h"
#include "reading/FileRowList.h"
#include "reading/ProcessingDriver.h"
#include "model/ModelCounts.h"
#include "report/CustomTextTable.h"

#include <QSet>

namespace telvor::cli {

namespace {

void printCheckHelp(QTextStream &s)
{
    s << "Usage: telvor-cli check [--all-messages] [--conc 0|1] [--codepage NAME] [--stats] FILE...\n\n"
         "Reads all FILEs as one load (inputs numbered 1, 2, ... in the order given) and writes each\n"
         "input's log beside it as FILE.log (UTF-8, overwritten). Prints one line per input:\n"
         "  FILE: N errors, M warnings\n"
         "or why the input could not be read. Inputs are never changed.\n\n"
         "Options:\n"
         "  --all-messages  list every message in the logs (by default at most 100 of each kind)\n"
         "  --conc 0|1      how CONC lines are joined: 0 puts nothing between the joined texts,\n"
         "                  1 puts one space (by default the file's source program decides)\n"
         "  --codepage NAME the code page of files without a byte order mark\n"
         "                  (default windows-1252; e.g. windows-1250, ibm-850, iso-8859-2)\n"
         "  --stats         after the inputs, print what the load built: persons, families,\n"
         "                  records by type, citations and event references\n"
         "  --help          show this text\n\n"
         "Exit status: 0 when every input was read, 1 when any input could not be opened or held\n"
         "no valid GEDCOM data, 2 on a usage error.\n";
}

// Prints one line per input as the load reads it; a file that cannot be found is not looked for.
class CheckHost : public DriverHost {
public:
    CheckHost(QTextStream &out, const QStringList &files) : m_out(out), m_files(files) {}

    void inputRead(int row, const QString &path, const InputReadResult &result) override
    {
        Q_UNUSED(path);
        const QString &name = m_files[row];
        m_reported.insert(row);
        if (result.stopped) {
            m_out << name << ": stopped\n";
            m_allRead = false;
        } else if (!result.opened) {
            m_out << name << ": cannot be read: " << result.error << "\n";
            m_allRead = false;
        } else if (!result.hadRecord) {
            m_out << name << ": no valid GEDCOM data\n";
            m_allRead = false;
        } else {
            m_out << name << ": " << result.errors << (result.errors == 1 ? " error, " : " errors, ")
                  << result.warnings << (result.warnings == 1 ? " warning" : " warnings") << "\n";
        }
        m_out.flush();
    }

    // Inputs the load never reached (missing files, a stop) count as not read.
    bool allRead() const { return m_allRead && m_reported.size() == m_files.size(); }
    void reportMissing(const FileRowList &rows)
    {
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (!m_reported.contains(row) && !rows.isChecked(row)) {
                m_out << m_files[row] << ": cannot be read: file not found\n";
                m_reported.insert(row);
                m_allRead = false;
            }
        }
    }

private:
    QTextStream &m_out;
    const QStringList &m_files;
    QSet<int> m_reported;
    bool m_allRead = true;
};

} // namespace

int runCheckCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    bool allMessages = false;
    AnsiCodePage codePage = AnsiCodePage::standard();
    bool stats = false;
    QString conc;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == u"--help" || arg == u"-h") {
            printCheckHelp(out);
            return ExitOk;
        }
        if (arg == u"--all-messages") {
            allMessages = true;
        } else if (arg == u"--stats") {
            stats = true;
        } else if (arg == u"--conc") {
            if (i + 1 >= args.size() || (args[i + 1] != u"0" && args[i + 1] != u"1")) {
                err << "telvor-cli check: --conc takes 0 or 1\n";
                return ExitUsage;
            }
            conc = args[++i];
        } else if (arg == u"--codepage") {
            if (i + 1 >= args.size()) {
                err << "telvor-cli check: --codepage takes the name of a code page\n";
                return ExitUsage;
            }
            const std::optional<AnsiCodePage> page = AnsiCodePage::fromName(args[++i]);
            if (!page) {
                err << "telvor-cli check: unknown code page '" << args[i] << "'\n";
                return ExitUsage;
            }
            codePage = *page;
        } else if (arg == u"--") {
            files += args.mid(i + 1);
            break;
        } else if (arg.startsWith(u"--")) {
            err << "telvor-cli check: unknown option '" << arg << "'\n\n";
            printCheckHelp(err);
            return ExitUsage;
        } else {
            files.append(arg);
        }
    }
    if (files.isEmpty()) {
        err << "telvor-cli check: no input files\n\n";
        printCheckHelp(err);
        return ExitUsage;
    }

    CustomTextTable table;
    table.rebuild();
    if (allMessages)
        table.SetCustomText(QStringLiteral("~XLOGMAX"), table.GetCustomText(QStringLiteral("~XLOGMAX")), false);

    FileRowList rows;
    for (const QString &file : std::as_const(files))
        rows.addFile(file, conc);
    CheckHost host(out, files);
    PendingLevel pending;
    ProcessingDriver driver(rows, table, pending, host);
    driver.setCodePage(codePage);
    TerminalProgress progress(err, TerminalProgress::standardErrorIsTerminal());
    driver.gauge().setDisplay(&progress);
    InterruptToStop interrupt(driver.stopRequest());
    driver.SetPendingLevel(4);
    driver.RunProcessing();

    host.reportMissing(rows);
    int exitCode = host.allRead() ? ExitOk : ExitInputFailed;
    if (driver.StopRequested()) {
        err << "telvor-cli check: stopped; the logs of the inputs read so far are complete\n";
        exitCode = ExitInputFailed;
    }
    if (stats)
        out << ModelCountsText(CountModel(driver.model()));
    return exitCode;
}

} // namespace telvor::cli
