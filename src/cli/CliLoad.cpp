#include "CliLoad.h"

#include "TerminalProgress.h"

namespace telvor::cli {

bool LoadOptions::take(const QStringList &args, qsizetype &i, QString *error)
{
    const QString &arg = args[i];
    if (arg == u"--all-messages") {
        allMessages = true;
    } else if (arg == u"--conc") {
        if (i + 1 >= args.size() || (args[i + 1] != u"0" && args[i + 1] != u"1")) {
            *error = QStringLiteral("--conc takes 0 or 1");
            return true;
        }
        conc = args[++i];
    } else if (arg == u"--codepage") {
        if (i + 1 >= args.size()) {
            *error = QStringLiteral("--codepage takes the name of a code page");
            return true;
        }
        const std::optional<AnsiCodePage> page = AnsiCodePage::fromName(args[++i]);
        if (!page) {
            *error = QStringLiteral("unknown code page '") + args[i] + u'\'';
            return true;
        }
        codePage = *page;
    } else {
        return false;
    }
    return true;
}

const char *LoadOptions::help()
{
    return "  --all-messages  list every message in the logs (by default at most 100 of each kind)\n"
           "  --conc 0|1      how CONC lines are joined: 0 puts nothing between the joined texts,\n"
           "                  1 puts one space (by default the file's source program decides)\n"
           "  --codepage NAME the code page of files without a byte order mark\n"
           "                  (default windows-1252; e.g. windows-1250, ibm-850, iso-8859-2)\n";
}

CliLoad::CliLoad(const LoadOptions &options, QTextStream &status, QTextStream &err)
    : m_options(options), m_status(status), m_err(err), m_driver(m_rows, m_table, m_pending, *this)
{
    m_table.rebuild();
    if (options.allMessages)
        m_table.SetCustomText(QStringLiteral("~XLOGMAX"), m_table.GetCustomText(QStringLiteral("~XLOGMAX")), false);
    for (const QString &file : options.files)
        m_rows.addFile(file, options.conc);
    m_driver.setCodePage(options.codePage);
}

int CliLoad::run()
{
    TerminalProgress progress(m_err, TerminalProgress::standardErrorIsTerminal());
    m_driver.gauge().setDisplay(&progress);
    {
        InterruptToStop interrupt(m_driver.stopRequest());
        m_driver.SetPendingLevel(4);
        m_driver.RunProcessing();
    }
    m_driver.gauge().setDisplay(nullptr);

    // Inputs the load never reached (missing files, a stop) count as not read.
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        if (!m_reported.contains(row) && !m_rows.isChecked(row)) {
            m_status << m_options.files[row] << ": cannot be read: file not found\n";
            m_allRead = false;
        }
    }
    m_status.flush();
    if (m_driver.StopRequested()) {
        m_err << "telvor-cli: stopped; the logs of the inputs read so far are complete\n";
        return ExitInputFailed;
    }
    return m_allRead && m_reported.size() == m_options.files.size() ? ExitOk : ExitInputFailed;
}

void CliLoad::inputRead(int row, const QString &path, const InputReadResult &result)
{
    Q_UNUSED(path);
    const QString &name = m_options.files[row];
    m_reported.insert(row);
    if (result.stopped) {
        m_status << name << ": stopped\n";
        m_allRead = false;
    } else if (!result.opened) {
        m_status << name << ": cannot be read: " << result.error << "\n";
        m_allRead = false;
    } else if (!result.hadRecord) {
        m_status << name << ": no valid GEDCOM data\n";
        m_allRead = false;
    } else {
        m_status << name << ": " << result.errors << (result.errors == 1 ? " error, " : " errors, ") << result.warnings
                 << (result.warnings == 1 ? " warning" : " warnings") << "\n";
    }
    m_status.flush();
}

} // namespace telvor::cli
