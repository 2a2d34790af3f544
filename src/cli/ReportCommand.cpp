// telvor-cli report: one load of the named files, then the whole report written to a file, as text,
// as its outline, or saved as HTML, RTF or DOCX.
#include "CliLoad.h"
#include "CommandLine.h"
#include "CommandParser.h"
#include "TerminalProgress.h"
#include "organize/OrganizeState.h"
#include "process/OrganizeReportSteps.h"
#include "process/ReportAssembly.h"
#include "report/ExportVariants.h"
#include "report/ExportWriter.h"
#include "report/FileWriteback.h"
#include "report/FindBufferTarget.h"
#include "report/MainPeople.h"
#include "report/WholeReport.h"
#include "report/SectionLabels.h"
#include "report/SectionPieces.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace telvor::cli {

namespace {

const QString NoValidInput = QStringLiteral("There were no valid input files to process.");

struct ReportOptions {
    LoadOptions load;
    QString format = QStringLiteral("txt");
    bool allTags = false;
    QStringList families;
    int order = -1; // the organize file's (or the default) when not given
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
// (their names give the default family ids). A key that names nobody leaves the report without sections;
// the command then ends with a usage error.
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
                return;
            }
        }
        for (const QString &key : m_keys)
            m_state.AddToOrganizeFamiliesList(key);
        OrganizeReportSteps::buildFamilySections();
    }
    void assembleReport() override
    {
        if (m_unknownKey.isEmpty())
            OrganizeReportSteps::assembleReport();
    }

private:
    OrganizeState &m_state;
    const QStringList &m_keys;
    ProcessingDriver *m_driver = nullptr;
    QString m_unknownKey;
};

// One load of the command line's files as every command reads them, carried on to the report's outline.
class ReportLoad {
public:
    ReportLoad(const ReportOptions &options, QTextStream &status, QTextStream &err)
        : m_load(options.load, status, err), m_assembly(m_load.organize()),
          m_steps(m_load.organize(), options.families, &m_assembly)
    {
        ProcessingDriver &driver = m_load.driver();
        driver.setReportSteps(&m_steps);
        m_steps.attachDriver(driver);
        m_assembly.attach(driver, m_steps.ancestralLoops());
        m_assembly.output().setAllTags(options.allTags);
        driver.setFixedToday(options.today);
        if (options.order >= 0)
            m_load.organize().SetWithinFamilies(NumberingSettings::Ordering(options.order));
    }

    void run() { m_load.run(); }

    const QString &setupError() const { return m_load.setupError(); }
    bool stopped() { return m_load.driver().StopRequested(); }
    const QString &unknownKey() const { return m_steps.unknownKey(); }
    bool hasData() { return m_load.driver().hasData(); }
    ReportAssembly &assembly() { return m_assembly; }
    ProcessingDriver &driver() { return m_load.driver(); }

private:
    CliLoad m_load;
    ReportAssembly m_assembly;
    CommandLineFamilies m_steps;
};

// Appends the find buffer's text as lines: every paragraph one line (its mark a line break). The
// text is encoded straight into the bytes: a report has a section per person, and a conversion of
// its own for each would cost more than the writing of it.
void appendLines(QByteArray &bytes, QStringEncoder &encoder, QStringView text)
{
    const qsizetype start = bytes.size();
    bytes.resize(start + encoder.requiredSpace(text.size()));
    char *const begin = bytes.data() + start;
    char *const end = encoder.appendToBuffer(begin, text);
    bytes.truncate(end - bytes.constData());
    // The mark is one byte in UTF-8, replaced there without copying the text first; marks are a
    // line apart, so they are looked for with memchr rather than byte by byte.
    for (char *at = begin; (at = static_cast<char *>(std::memchr(at, FindBufferTarget::ParagraphMark, size_t(end - at))));)
        *at++ = '\n';
}

// Writes one thread's sections into a find buffer of its own and makes their text into pieces of
// lines.
class PlainTextPieceMaker final : public SectionPieceMaker {
public:
    explicit PlainTextPieceMaker(SectionWriterSet set)
        : m_set(std::move(set)), m_scope(m_set.output->useTarget(m_buffer))
    {
    }

    void writeSection(int, const QString &sectionId) override
    {
        m_buffer.clear();
        m_set.writeSection(sectionId);
        // Nothing here follows links: the location records of a written section can go.
        m_set.output->locations().clear();
        appendLines(m_bytes, m_encoder, m_buffer.view());
        if (m_bytes.size() >= PieceBytes)
            spillOver();
    }

    ReportPiece takePiece(bool) override
    {
        // The piece takes only its bytes; the room the encoder asked for stays here for the next one.
        ReportPiece piece;
        piece.bytes = QByteArray(m_bytes.constData(), m_bytes.size());
        m_bytes.truncate(0);
        return piece;
    }

private:
    SectionWriterSet m_set;
    FindBufferTarget m_buffer;
    ReportOutput::TargetScope m_scope;
    // Each section on its own, as a whole text is encoded: nothing carries over between sections.
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_bytes;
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

    // Lines of text: the first paragraph needs no line break before it, and a line break ends the last.
    bool started = false;
    FileWriteback writeback(file);
    const auto writeLines = [&writeback, &started](QByteArrayView bytes) {
        if (!started && !bytes.isEmpty()) {
            started = true;
            if (bytes.front() == '\n')
                bytes = bytes.sliced(1);
        }
        return writeback.write(bytes.data(), bytes.size());
    };
    if (!assembly.hasReport()) {
        FindBufferTarget buffer;
        ReportOutput &output = assembly.output();
        const ReportOutput::TargetScope scope = output.useTarget(buffer);
        output.AddMessage(NoValidInput);
        QByteArray bytes;
        QStringEncoder encoder(QStringEncoder::Utf8);
        appendLines(bytes, encoder, buffer.view());
        writeLines(bytes);
    } else {
        const SectionPiecesResult written = WriteSectionsInPieces(
            sections, [&assembly] { return std::make_unique<PlainTextPieceMaker>(assembly.threadWriterSet()); },
            [&writeLines](ReportPiece &piece) { return writeLines(piece.bytes); },
            [&stop] { return !stop.isRequested(); });
        // A failed write is the file's to tell when it is committed.
        if (written.stopped)
            return false;
    }
    if (started)
        file.write("\n");
    return true;
}

std::optional<ExportVariant> exportVariantOfFormat(const QString &format)
{
    if (format == u"html")
        return ExportVariant::Html;
    if (format == u"rtf")
        return ExportVariant::Rtf;
    if (format == u"docx")
        return ExportVariant::Docx;
    return std::nullopt;
}

// Saves the whole report in a format of the export, as the program's export does. The writer puts
// the file in place only when it is complete.
int exportReport(ReportLoad &load, const ReportOptions &options, ExportVariant variant, QTextStream &err)
{
    ReportAssembly &assembly = load.assembly();
    ProcessingDriver &driver = load.driver();
    const StopRequest &stop = driver.stopRequest();
    const std::unique_ptr<ExportWriter> writer = CreateExportWriter(variant);
    ExportDocumentInfo info;
    info.title = HtmlPageTitle(driver.texts(), MainPeopleText(driver.model(), driver.texts()));
    ExportResult result;
    {
        InterruptToStop interrupt(driver.stopRequest());
        const auto keepGoing = [&stop] { return !stop.isRequested(); };
        if (assembly.hasReport()) {
            result = ExportWholeReport(
                assembly.outline().sections(), [&assembly] { return assembly.threadWriterSet(); }, *writer,
                options.output, info, keepGoing);
        } else {
            // No report: the page says why, as the report view does.
            SectionList messagePage;
            messagePage.append(QStringLiteral("H"));
            ReportOutput &output = assembly.output();
            const auto writeMessages = [&output](const QString &) { output.AddMessage(NoValidInput); };
            result = ExportWholeReport(output, messagePage, writeMessages, *writer, options.output, info, keepGoing);
        }
    }
    if (result.stopped) {
        err << "telvor-cli: stopped; no report was written\n";
        return ExitInputFailed;
    }
    if (!result.written) {
        err << exportVariantInfo(variant).errorText << "\n"
            << "telvor-cli report: cannot write '" << options.output << "': " << result.error << "\n";
        return ExitInputFailed;
    }
    return load.hasData() ? ExitOk : ExitInputFailed;
}

} // namespace

int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CommandParser command(
        QStringLiteral("report"),
        QStringLiteral("Reads all FILEs as one load, as check does (inputs numbered 1, 2, ... in the order given,\n"
                       "a log beside each), then writes the whole report to OUT. OUT is written under a temporary\n"
                       "name beside it and renamed when complete, so a failed or stopped run leaves no partial file."),
        QStringLiteral("Exit status: 0 when a report was written, 1 when no input held valid data (the report then\n"
                       "says so), the organize file could not be read or the run was stopped, 2 on a usage error.\n"));
    const QCommandLineOption format(
        QStringLiteral("format"),
        QStringLiteral("txt (the default): the report's text, one paragraph a line; outline: one line per section: "
                       "position, tree level (0 for an entry without a tree item), id and label, TAB-separated; html, rtf, "
                       "docx: the whole report saved as the program's export saves it."),
        QStringLiteral("txt|outline|html|rtf|docx"), QStringLiteral("txt"));
    const QCommandLineOption allTags(QStringLiteral("all-tags"),
                                     QStringLiteral("Write in All Tags mode (by default Selected Tags)."));
    const FamilyChoiceOptions choice;
    const QCommandLineOption &families = choice.families;
    const QCommandLineOption &order = choice.order;
    const QCommandLineOption today(QStringLiteral("today"),
                                   QStringLiteral("Today's date for the header and for ages, as \"5 MAR 2024\"."),
                                   QStringLiteral("D MON YYYY"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The report file to write."), QStringLiteral("OUT"));
    for (const QCommandLineOption &option : {format, allTags, families, order, today, output})
        command.addOption(option);
    ReportOptions options;
    LoadOptions::addTo(command, true);
    if (const std::optional<int> ended = options.load.parse(command, args, out, err))
        return *ended;
    const QCommandLineParser &parser = command.parser();
    auto usage = [&](const QString &message) { return command.usageError(message, err); };

    options.format = parser.value(format);
    const std::optional<ExportVariant> exportVariant = exportVariantOfFormat(options.format);
    if (!exportVariant && options.format != u"txt" && options.format != u"outline")
        return usage(QStringLiteral("--format takes txt, outline, html, rtf or docx"));
    options.order = choice.orderGiven(parser);
    if (options.order == -2)
        return usage(FamilyChoiceOptions::badOrderText());
    if (options.order < 0 && options.load.organizeFile.isEmpty()) {
        options.order = 0;
    }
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
    options.output = parser.value(output);
    if (options.output.isEmpty())
        return usage(QStringLiteral("no output file (-o OUT)"));
    for (const QString &file : options.load.files + QStringList{options.load.organizeFile})
        if (!file.isEmpty() && samePath(file, options.output))
            return usage(QStringLiteral("the output file '") + options.output + QStringLiteral("' is one of the inputs"));

    ReportLoad load(options, out, err);
    load.run();
    if (!load.setupError().isEmpty())
        return ExitInputFailed; // the load said why
    if (!load.unknownKey().isEmpty())
        return usage(QStringLiteral("--families: no person has the key '") + load.unknownKey() + u'\'');
    if (load.stopped())
        return ExitInputFailed; // the load said so

    if (exportVariant)
        return exportReport(load, options, *exportVariant, err);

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
