/*
 * Turns command line options into one load and runs it. LoadOptions checks the values; the CliLoad
 * constructor then prepares the texts, takes in the organize file and adds the named files as
 * rows; run() drives the processing, which calls back inputRead() with an input's result. Three
 * lists indexed by GEDCOM row (name, checked at start, reported) tie these steps together and
 * decide the exit code. A failure during construction is kept in m_setupError and reported by
 * run().
 */
#include "CliLoad.h"

#include "CommandLine.h"
#include "TerminalProgress.h"
#include "organize/LanguageFile.h"
#include "organize/SettingsStore.h"

#include <QFileInfo>

namespace telvor::cli {

// Keeps "not given" apart from "wrong": no --order gives -1, "2" gives 2, while "5" and "x" both
// give -2. toInt() returns 0 for "x", so without the ok flag it would pass as order 0.
int FamilyChoiceOptions::orderGiven(const QCommandLineParser &parser) const
{
    if (!parser.isSet(order))
        return -1;
    bool ok = false;
    const int given = parser.value(order).toInt(&ok);
    return ok && given >= 0 && given <= 3 ? given : -2;
}

// The option names here are looked up again as plain strings in read(), so both places must change
// together.
void LoadOptions::addTo(CommandParser &parser, bool withOrganize)
{
    parser.addOption({QStringLiteral("all-messages"),
                      QStringLiteral("List every message in the logs (by default at most 100 of each kind).")});
    parser.addOption({QStringLiteral("conc"),
                      QStringLiteral("How CONC lines are joined: 0 puts nothing between the joined texts, 1 puts one "
                                     "space (by default the file's source program decides)."),
                      QStringLiteral("0|1")});
    parser.addOption({QStringLiteral("codepage"),
                      QStringLiteral("The code page of files without a byte order mark (default windows-1252; e.g. "
                                     "windows-1250, ibm-850, iso-8859-2)."),
                      QStringLiteral("NAME")});
    parser.addOption({QStringLiteral("language"),
                      QStringLiteral("A language file whose texts replace the built-in ones (messages in the logs, "
                                     "words of the report)."),
                      QStringLiteral("FILE")});
    if (withOrganize)
        parser.addOption({QStringLiteral("organize"),
                          QStringLiteral("An organize file (.tlv) loaded first: its GEDCOM files, families, numbering, "
                                         "texts and print flags; FILEs are added after its own."),
                          QStringLiteral("F.tlv")});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("GEDCOM files, read as one load in this order."),
                                 QStringLiteral("FILE..."));
}

// Goes from syntax to values to presence, and the first failure ends the command. An organize file
// alone is enough, because it can bring its own GEDCOM files.
std::optional<int> LoadOptions::parse(CommandParser &command, const QStringList &args, QTextStream &out,
                                      QTextStream &err)
{
    if (const std::optional<int> ended = command.parse(args, out, err))
        return ended;
    QString error;
    if (!read(command.parser(), &error))
        return command.usageError(error, err);
    if (files.isEmpty() && organizeFile.isEmpty())
        return command.usageError(QStringLiteral("no input files"), err);
    return std::nullopt;
}

// Fills the fields from a parser that has already parsed. On false, *error holds the reason and
// the fields may be partly set, so the caller must not go on to load.
bool LoadOptions::read(const QCommandLineParser &parser, QString *error)
{
    allMessages = parser.isSet(QStringLiteral("all-messages"));
    if (parser.isSet(QStringLiteral("conc"))) {
        // Stays empty when --conc is absent, which addFiles() takes as leaving the row's own
        // setting alone.
        conc = parser.value(QStringLiteral("conc"));
        if (conc != u"0" && conc != u"1") {
            *error = QStringLiteral("--conc takes 0 or 1");
            return false;
        }
    }
    if (parser.isSet(QStringLiteral("codepage"))) {
        const QString name = parser.value(QStringLiteral("codepage"));
        const std::optional<AnsiCodePage> page = AnsiCodePage::fromName(name);
        if (!page) {
            *error = QStringLiteral("unknown code page '") + name + u'\'';
            return false;
        }
        codePage = *page;
    }
    languageFile = parser.value(QStringLiteral("language"));
    // A command may not have added --organize, and Qt warns when asked for the value of an option
    // it does not know. optionNames() lists just the options found, so the question is asked only
    // when it is valid.
    if (parser.optionNames().contains(QStringLiteral("organize")))
        organizeFile = parser.value(QStringLiteral("organize"));
    files = parser.positionalArguments();
    return true;
}

QString LoadOptions::exitStatusText()
{
    return QStringLiteral("Exit status: 0 when every input was read, 1 when any input could not be opened or held\n"
                          "no valid GEDCOM data (or the organize file could not be read), 2 on a usage error.\n");
}

// Members are built in the order the header declares them, and later ones hold references to
// earlier ones. The comma expression makes prepareTable() run before m_state first sees m_table;
// by then the options, m_setupError and the table exist. The options are held by reference, so
// they must outlive this object.
CliLoad::CliLoad(const LoadOptions &options, QTextStream &status, QTextStream &err)
    : m_options(options), m_status(status), m_err(err), m_state((prepareTable(), m_table), m_pending),
      m_rows(m_state), m_driver(m_rows, m_table, m_pending, *this), m_steps(m_state, m_driver.model()),
      m_names(m_driver.model(), m_table)
{
    m_driver.setReportSteps(&m_steps);
    m_state.setPersonNames(&m_names);
    m_driver.setCodePage(options.codePage);
    // Skipped after a language file error, so the first error is the one reported.
    if (m_setupError.isEmpty())
        loadOrganizeFile();
    addFiles();
    // The command line's own print flag comes after this step and after the organize file, so it
    // has the last word.
    m_state.SaveChangedTagAndCustomTextInfo();
    if (options.allMessages)
        setTextPrinted(QStringLiteral("~XLOGMAX"), false);
}

// Runs in the middle of the constructor's initializer list, so it may touch only members declared
// before m_state. The table is rebuilt even when the language file fails; the error then stops
// run().
void CliLoad::prepareTable()
{
    if (!m_options.languageFile.isEmpty()) {
        StoreResult result;
        if (auto language = LanguageFile::read(m_options.languageFile, &result, m_options.codePage))
            m_table.setLanguageRows(std::move(language));
        else
            m_setupError = result.error;
    }
    m_table.rebuild();
}

// Must run before addFiles(), so that the organize file's rows come first and the named files
// follow them.
void CliLoad::loadOrganizeFile()
{
    if (m_options.organizeFile.isEmpty())
        return;
    const QFileInfo info(m_options.organizeFile);
    TElIniFile store;
    store.setAnsiCodePage(m_options.codePage);
    store.setTextFile(info.absoluteFilePath());
    const StoreResult loaded = store.load();
    if (!loaded.ok()) {
        m_setupError = loaded.error;
        return;
    }
    m_state.LoadSetOrganizeInfo(store, QStringLiteral("Load"), QString());
    // The folder that openDialogFolder() gives the driver.
    m_organizeFolder = info.absolutePath();
    // The organize file's own rows are named by the path they are read from, known once found.
    for (int row = 0; row < m_state.gedcoms().count(); ++row)
        m_rowNames.append(QString());
    m_driver.setOrganizeFileOpen(true);
    m_driver.openOrganizeLog(info.absoluteFilePath());
}

// Adds one row and one name for each file accepted. A refused file gets neither, which keeps
// m_rowNames in step with the state's rows.
void CliLoad::addFiles()
{
    for (const QString &file : m_options.files) {
        if (!m_state.AddGedcom(QFileInfo(file).absoluteFilePath())) {
            m_status << file << ": named twice; read once\n";
            continue;
        }
        // The row just added is the last one.
        const int row = m_state.gedcoms().count() - 1;
        if (!m_options.conc.isEmpty())
            m_state.StoreGedcomCONC(row, m_options.conc);
        m_rowNames.append(file);
    }
    m_state.UpdateGedcomNumbers();
    // Recorded now because the load may uncheck a row whose file is missing, and run() must still
    // know that it was meant to be read.
    for (int row = 0; row < m_state.gedcoms().count(); ++row)
        m_checkedAtStart.append(m_state.IsGedcomChecked(row));
    m_reported = QList<bool>(m_rowNames.size(), false);
}

// The flag is kept in two places, the state's row and the table. The table is set even when the
// state has no such row, and its text is passed back unchanged.
void CliLoad::setTextPrinted(const QString &key, bool printed)
{
    const int row = m_state.customTexts().LookForItem(CustomTextColumn::Tag, key);
    if (row >= 0)
        m_state.SetCustomTextChecked(row, printed);
    m_table.SetCustomText(key, m_table.GetCustomText(key), printed);
}

// Meant for one call per object: m_allRead is never set back to true.
int CliLoad::run()
{
    if (!m_setupError.isEmpty()) {
        m_err << "telvor-cli: " << m_setupError << "\n";
        m_err.flush();
        return ExitInputFailed;
    }
    TerminalProgress progress(m_err, TerminalProgress::standardErrorIsTerminal());
    m_driver.gauge().setDisplay(&progress);
    {
        // The block limits the interrupt handler's life to the processing itself.
        InterruptToStop interrupt(m_driver.stopRequest());
        m_driver.SetPendingLevel(4);
        m_driver.RunProcessing();
    }
    // The gauge belongs to the driver, which outlives the local progress object, so the pointer
    // must be taken back before returning.
    m_driver.gauge().setDisplay(nullptr);
    m_driver.closeOrganizeLog();

    // Inputs that were to be read but never were (missing files, a stop) count as not read.
    for (int row = 0; row < m_rowNames.size(); ++row) {
        // With a.ged read and b.ged missing, row 1 was checked at the start but never reported.
        // The load has unchecked it by now, so "file not found" is printed and the result is 1. A
        // row still checked was passed over by a stop and gets no line of its own.
        if (!m_reported[row] && m_checkedAtStart[row]) {
            m_allRead = false;
            if (!m_state.IsGedcomChecked(row)) // the load unchecked it: its file is missing
                m_status << (m_rowNames[row].isEmpty() ? m_state.GedcomFullPath(row) : m_rowNames[row])
                         << ": cannot be read: file not found\n";
        }
    }
    m_status.flush();
    // A stop gives exit code 1 whatever the inputs read so far reported.
    if (m_driver.StopRequested()) {
        m_err << "telvor-cli: stopped; the logs of the inputs read so far are complete\n";
        return ExitInputFailed;
    }
    return m_allRead ? ExitOk : ExitInputFailed;
}

// Called back by the driver with the result of an input. Marking the row as reported keeps run()
// from counting it as unread.
void CliLoad::inputRead(int row, const QString &path, const InputReadResult &result)
{
    // Rows from the organize file have an empty name, so the path they were read from stands in.
    const QString name = row < m_rowNames.size() && !m_rowNames[row].isEmpty() ? m_rowNames[row] : path;
    if (row < m_reported.size())
        m_reported[row] = true;
    // Tested first, so an interrupted read is not shown with counts that cover only part of the
    // file.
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
        // Errors found in the data leave m_allRead alone: an input with 3 errors was still read
        // and does not change the exit code.
        m_status << name << ": " << result.errors << (result.errors == 1 ? " error, " : " errors, ") << result.warnings
                 << (result.warnings == 1 ? " warning" : " warnings") << "\n";
    }
    // Shows each line as soon as its input is done, not at the end of the whole load.
    m_status.flush();
}

} // namespace telvor::cli
