// telvor-cli report: one load of the named files, then the whole report written to a file, as text
// or as its outline.
#include "CliLoad.h"
#include "CommandLine.h"
#include "TerminalProgress.h"
#include "organize/OrganizeState.h"
#include "process/ModelPersonNames.h"
#include "process/OrganizeGedcomRows.h"
#include "process/OrganizeReportSteps.h"
#include "process/ReportAssembly.h"
#include "report/FindBufferTarget.h"
#include "report/SectionLabels.h"

#include <QCommandLineParser>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace telvor::cli {

namespace {

const QString NoValidInput = QStringLiteral("There were no valid input files to process.");

struct ReportOptions {
    LoadOptions load;
    QString format = QStringLiteral("txt");
    bool allTags = false;
    QStringList families;
    int order = 0;
    QDate today;
    QString output;
};

// "5 MAR 2024" as a date; invalid when it is none.
QDate parseToday(const QString &text)
{
    static const QStringList months = {QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("APR"), QStringLiteral("MAY"), QStringLiteral("JUN"),
                                       QStringLiteral("JUL"), QStringLiteral("AUG"), QStringLiteral("SEP"), QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC")};
    const QStringList parts = text.simplified().split(u' ');
    if (parts.size() != 3)
        return {};
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts[0].toInt(&dayOk);
    const int month = int(months.indexOf(parts[1].toUpper())) + 1;
    const int year = parts[2].toInt(&yearOk);
    return dayOk && yearOk && month > 0 && parts[2].size() == 4 ? QDate(year, month, day) : QDate();
}

bool isPersonKey(const QString &key)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+@[^@]+@$"));
    return pattern.match(key).hasMatch();
}

bool samePath(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// The section steps with the Families rows of the command line, added once the people are loaded
// (their names give the default family ids). A key that names nobody stops the run.
class CommandLineFamilies : public OrganizeReportSteps {
public:
    CommandLineFamilies(OrganizeState &state, const QStringList &keys, ReportSteps *report)
        : OrganizeReportSteps(state, report), m_state(state), m_keys(keys)
    {
    }
    void attachDriver(ProcessingDriver &driver)
    {
        m_driver = &driver;
        attach(driver);
    }
    const QString &unknownKey() const { return m_unknownKey; }

    void buildFamilySections() override
    {
        for (const QString &key : m_keys) {
            if (!m_driver->model().FindPerson(key)) {
                m_unknownKey = key;
                m_driver->stopRequest().request();
                return;
            }
            m_state.AddToOrganizeFamiliesList(key);
        }
        OrganizeReportSteps::buildFamilySections();
    }

private:
    OrganizeState &m_state;
    const QStringList &m_keys;
    ProcessingDriver *m_driver = nullptr;
    QString m_unknownKey;
};

// One load of the command line's files, read as the program reads them, with the Families list and
// numbering of the command line, through to the report's outline.
class ReportLoad : public DriverHost {
public:
    ReportLoad(const ReportOptions &options, QTextStream &status)
        : m_options(options), m_status(status), m_state((m_table.rebuild(), m_table), m_pending), m_rows(m_state),
          m_assembly(m_state), m_steps(m_state, options.families, &m_assembly),
          m_driver(m_rows, m_table, m_pending, *this, &m_steps), m_names(m_driver.model(), m_table)
    {
        m_state.setPersonNames(&m_names);
        m_steps.attachDriver(m_driver);
        m_assembly.attach(m_driver, m_steps.ancestralLoops());
        m_assembly.output().setAllTags(options.allTags);
        m_driver.setCodePage(options.load.codePage);
        m_driver.setFixedToday(options.today);
        m_state.SetWithinFamilies(NumberingSettings::Ordering(options.order));
        for (const QString &file : options.load.files) {
            if (!m_state.AddGedcom(QFileInfo(file).absoluteFilePath())) {
                m_status << file << ": named twice; read once\n";
                continue;
            }
            if (!options.load.conc.isEmpty())
                m_state.StoreGedcomCONC(m_state.gedcoms().count() - 1, options.load.conc);
            m_rowNames.append(file);
        }
        m_state.UpdateGedcomNumbers();
        if (options.load.allMessages)
            m_table.SetCustomText(QStringLiteral("~XLOGMAX"), m_table.GetCustomText(QStringLiteral("~XLOGMAX")), false);
    }

    void run(QTextStream &err)
    {
        TerminalProgress progress(err, TerminalProgress::standardErrorIsTerminal());
        m_driver.gauge().setDisplay(&progress);
        {
            InterruptToStop interrupt(m_driver.stopRequest());
            m_driver.SetPendingLevel(4);
            m_driver.RunProcessing();
        }
        m_driver.gauge().setDisplay(nullptr);
        for (int row = 0; row < m_rowNames.size(); ++row)
            if (!m_state.IsGedcomChecked(row) && !m_reported.contains(row))
                m_status << m_rowNames[row] << ": cannot be read: file not found\n";
        m_status.flush();
    }

    bool stopped() const { return m_driver.StopRequested() && m_steps.unknownKey().isEmpty(); }
    const QString &unknownKey() const { return m_steps.unknownKey(); }
    bool hasData() const { return m_driver.hasData(); }
    const QStringList &messages() const { return m_messages; }
    ReportAssembly &assembly() { return m_assembly; }
    ProcessingDriver &driver() { return m_driver; }

    void showMessage(const QString &text) override { m_messages.append(text); }
    void inputRead(int row, const QString &path, const InputReadResult &result) override
    {
        const QString name = row < m_rowNames.size() ? m_rowNames[row] : path;
        m_reported.insert(row);
        if (result.stopped)
            m_status << name << ": stopped\n";
        else if (!result.opened)
            m_status << name << ": cannot be read: " << result.error << "\n";
        else if (!result.hadRecord)
            m_status << name << ": no valid GEDCOM data\n";
        else
            m_status << name << ": " << result.errors << (result.errors == 1 ? " error, " : " errors, ")
                     << result.warnings << (result.warnings == 1 ? " warning" : " warnings") << "\n";
        m_status.flush();
    }

private:
    const ReportOptions &m_options;
    QTextStream &m_status;
    CustomTextTable m_table;
    PendingLevel m_pending;
    OrganizeState m_state;
    OrganizeGedcomRows m_rows;
    ReportAssembly m_assembly;
    CommandLineFamilies m_steps;
    ProcessingDriver m_driver;
    ModelPersonNames m_names;
    QStringList m_rowNames;
    QSet<int> m_reported;
    QStringList m_messages;
};

// The find buffer's text as lines: every paragraph one line, LF ends each line.
class PlainTextLines {
public:
    explicit PlainTextLines(QSaveFile &file) : m_file(file) {}

    void add(const QString &text)
    {
        if (text.isEmpty())
            return;
        QString lines = text;
        qsizetype from = 0;
        if (!m_started && lines.front() == QChar(FindBufferTarget::ParagraphMark))
            from = 1; // the first paragraph needs no line break before it
        m_started = true;
        lines.replace(QChar(FindBufferTarget::ParagraphMark), u'\n');
        m_file.write(QStringView(lines).mid(from).toUtf8());
    }
    void finish()
    {
        if (m_started)
            m_file.write("\n");
    }

private:
    QSaveFile &m_file;
    bool m_started = false;
};

// Writes every section of the outline in order; false when a stop was asked for.
bool writeReport(ReportLoad &load, const ReportOptions &options, QSaveFile &file)
{
    ReportAssembly &assembly = load.assembly();
    const SectionList &sections = assembly.outline().sections();
    const StopRequest &stop = load.driver().stopRequest();
    if (options.format == u"outline") {
        ReportWriter writer = assembly.writer();
        for (int position = 0; position < sections.size(); ++position) {
            if (stop.isRequested())
                return false;
            const int item = assembly.outline().treeItemAt(position);
            const int level = item < 0 ? 0 : assembly.outline().treeItems()[size_t(item)].level;
            const QString &id = sections.at(position);
            file.write((QString::number(position) + u'\t' + QString::number(level) + u'\t' + id + u'\t' +
                        writer.labels().SectionLabel(id) + u'\n')
                           .toUtf8());
        }
        return true;
    }

    FindBufferTarget buffer;
    ReportOutput &output = assembly.output();
    const ReportOutput::TargetScope scope = output.useTarget(buffer);
    PlainTextLines lines(file);
    if (!assembly.hasReport()) {
        for (const QString &message : load.messages())
            output.AddMessage(message);
        if (load.messages().isEmpty())
            output.AddMessage(NoValidInput);
        lines.add(buffer.text());
    } else {
        ReportWriter writer = assembly.writer();
        for (const QString &id : sections.ids()) {
            if (stop.isRequested())
                return false;
            writer.WriteSection(id);
            lines.add(buffer.text());
            buffer.clear();
            // Nothing here follows links: the location records of a written section can go.
            output.locations().clear();
        }
    }
    lines.finish();
    return true;
}

QString helpText(const QCommandLineParser &parser)
{
    QString text = parser.helpText();
    text = text.mid(text.indexOf(u'\n') + 1);
    return QStringLiteral("Usage: telvor-cli report [options] -o OUT FILE...\n") + text +
           QStringLiteral("\nExit status: 0 when a report was written, 1 when no input held valid data (the report\n"
                          "then says so) or the run was stopped, 2 on a usage error.\n");
}

} // namespace

int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads all FILEs as one load (inputs numbered 1, 2, ... in the order given, a log beside\n"
                       "each), then writes the whole report to OUT. OUT is written under a temporary name beside\n"
                       "it and renamed when complete, so a failed or stopped run leaves no partial file."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this text."));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("txt (the default): the report's text, one paragraph a line; outline: one line "
                                    "per section: position, tree level (0 for none), id and label, TAB-separated."),
                                    QStringLiteral("txt|outline|html|rtf|docx"), QStringLiteral("txt"));
    const QCommandLineOption allTags(QStringLiteral("all-tags"), QStringLiteral("Write in All Tags mode (by default Selected Tags)."));
    const QCommandLineOption families(QStringLiteral("families"),
                                      QStringLiteral("Person keys (as 1@I1@) whose families head the report, in this order; "
                                      "without it only Related Through Marriage and Everyone follow."),
                                      QStringLiteral("KEY,KEY..."));
    const QCommandLineOption order(QStringLiteral("order"),
                                   QStringLiteral("Families around a chosen person: 0 Down from Ancestors (default), 1 Surname "
                                   "Order, 2 Up to Ancestors, 3 Descendants Only."),
                                   QStringLiteral("0|1|2|3"), QStringLiteral("0"));
    const QCommandLineOption organize(QStringLiteral("organize"), QStringLiteral("An organize file loaded before the files."), QStringLiteral("FILE.tlv"));
    const QCommandLineOption today(QStringLiteral("today"), QStringLiteral("Today's date for the header and for ages, as \"5 MAR 2024\"."),
                                   QStringLiteral("D MON YYYY"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("The report file to write."), QStringLiteral("OUT"));
    const QCommandLineOption allMessages(QStringLiteral("all-messages"),
                                         QStringLiteral("List every message in the logs (by default at most 100 of each kind)."));
    const QCommandLineOption conc(QStringLiteral("conc"),
                                  QStringLiteral("How CONC lines are joined: 0 puts nothing between the joined texts, 1 one space."),
                                  QStringLiteral("0|1"));
    const QCommandLineOption codepage(QStringLiteral("codepage"), QStringLiteral("The code page of files without a byte order mark."),
                                      QStringLiteral("NAME"));
    parser.addOptions({help, format, allTags, families, order, organize, today, output, allMessages, conc, codepage});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("GEDCOM files, read as one load in this order."), QStringLiteral("FILE..."));

    auto usage = [&](const QString &message) {
        err << "telvor-cli report: " << message << "\n\n" << helpText(parser);
        return int(ExitUsage);
    };
    if (!parser.parse(QStringList{QStringLiteral("telvor-cli report")} + args))
        return usage(parser.errorText());
    if (parser.isSet(help)) {
        out << helpText(parser);
        return ExitOk;
    }

    ReportOptions options;
    options.format = parser.value(format);
    if (options.format == u"html" || options.format == u"rtf" || options.format == u"docx")
        return usage(QStringLiteral("--format ") + options.format + QStringLiteral(" is not available yet; use txt or outline"));
    if (options.format != u"txt" && options.format != u"outline")
        return usage(QStringLiteral("--format takes txt, outline, html, rtf or docx"));
    if (parser.isSet(organize))
        return usage(QStringLiteral("--organize: organize files cannot be read yet"));
    bool orderOk = false;
    options.order = parser.value(order).toInt(&orderOk);
    if (!orderOk || options.order < 0 || options.order > 3)
        return usage(QStringLiteral("--order takes 0, 1, 2 or 3"));
    if (parser.isSet(today)) {
        options.today = parseToday(parser.value(today));
        if (!options.today.isValid())
            return usage(QStringLiteral("--today takes a date as \"5 MAR 2024\""));
    }
    if (parser.isSet(families)) {
        for (const QString &key : parser.value(families).split(u',', Qt::SkipEmptyParts)) {
            if (!isPersonKey(key.trimmed()))
                return usage(QStringLiteral("--families: '") + key + QStringLiteral("' is no person key (as 1@I1@)"));
            options.families.append(key.trimmed());
        }
    }
    options.allTags = parser.isSet(allTags);
    options.load.allMessages = parser.isSet(allMessages);
    if (parser.isSet(conc)) {
        options.load.conc = parser.value(conc);
        if (options.load.conc != u"0" && options.load.conc != u"1")
            return usage(QStringLiteral("--conc takes 0 or 1"));
    }
    if (parser.isSet(codepage)) {
        const std::optional<AnsiCodePage> page = AnsiCodePage::fromName(parser.value(codepage));
        if (!page)
            return usage(QStringLiteral("unknown code page '") + parser.value(codepage) + u'\'');
        options.load.codePage = *page;
    }
    options.load.files = parser.positionalArguments();
    options.output = parser.value(output);
    if (options.output.isEmpty())
        return usage(QStringLiteral("no output file (-o OUT)"));
    if (options.load.files.isEmpty())
        return usage(QStringLiteral("no input files"));
    for (const QString &file : options.load.files)
        if (samePath(file, options.output))
            return usage(QStringLiteral("the output file '") + options.output + QStringLiteral("' is one of the inputs"));

    ReportLoad load(options, out);
    load.run(err);
    if (!load.unknownKey().isEmpty())
        return usage(QStringLiteral("--families: no person has the key '") + load.unknownKey() + u'\'');
    if (load.stopped()) {
        err << "telvor-cli: stopped; no report was written\n";
        return ExitInputFailed;
    }

    QSaveFile file(options.output);
    if (!file.open(QIODevice::WriteOnly)) {
        err << "telvor-cli report: cannot write '" << options.output << "': " << file.errorString() << "\n";
        return ExitInputFailed;
    }
    bool written = false;
    {
        InterruptToStop interrupt(load.driver().stopRequest());
        written = writeReport(load, options, file);
    }
    if (!written) {
        file.cancelWriting();
        err << "telvor-cli: stopped; no report was written\n";
        return ExitInputFailed;
    }
    if (!file.commit()) {
        err << "telvor-cli report: cannot write '" << options.output << "': " << file.errorString() << "\n";
        return ExitInputFailed;
    }
    return load.hasData() ? ExitOk : ExitInputFailed;
}

} // namespace telvor::cli
