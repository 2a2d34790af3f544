/*
 * Takes one input from its path to a finished log and, when a model is set, to records in that
 * model. The log is opened and its header written before decoding starts, so that a file that
 * cannot be read still leaves a log that says so. The line reader then pulls decoded text and
 * passes the lines to the record builder, the caller's sink or both. Once reading and the checks
 * are over, the summaries are written and a short form of them is added to the input's header
 * record. A stop request ends the work before these summaries.
 */
#include "InputReader.h"

#include "InputLogSummary.h"
#include "RecordBuilder.h"
#include "Version.h"
#include "model/Model.h"
#include "texts/TextUtils.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <optional>

namespace telvor {

namespace {

// Hands every line to the record builder and to the caller's sink.
class BothSinks final : public RecordSink {
public:
    // Keeps references only, so both sinks must outlive this object. The first sink gets each call
    // before the second; in read() the builder is the first.
    BothSinks(RecordSink &first, RecordSink &second) : m_first(first), m_second(second) {}
    void headerStarted() override
    {
        m_first.headerStarted();
        m_second.headerStarted();
    }
    void line(const ParsedLine &line) override
    {
        m_first.line(line);
        m_second.line(line);
    }
    void inputFinished() override
    {
        m_first.inputFinished();
        m_second.inputFinished();
    }
    void inputStopped() override
    {
        m_first.inputStopped();
        m_second.inputStopped();
    }

private:
    RecordSink &m_first;
    RecordSink &m_second;
};

} // namespace

// The tables and the sink are not owned and must live as long as the reader; the sink may be null.
InputReader::InputReader(ReaderTextTable &tables, RecordSink *sink)
    : m_tables(tables), m_sink(sink)
{
}

// Defined here because the header only declares RecordBuilder, and the unique_ptr needs the
// complete type to delete it.
InputReader::~InputReader() = default;

void InputReader::setModel(Model *model, NamelessNamer namer)
{
    // Dropped first, so that a null model leaves neither builder nor model: read() then feeds the
    // plain sink, and addHeaderSummary returns at once. One builder serves all inputs read until
    // the next call, which is how they end up in the same model.
    m_builder.reset();
    m_model = model;
    if (!model)
        return;
    m_builder = std::make_unique<RecordBuilder>(*model, &m_tables.textSource());
    m_builder->setNamelessNamer(std::move(namer));
}

void InputReader::writeLogHeader(LogWriter &log, const QString &path, const FileIdentification &identity)
{
    const QFileInfo info(path);
    // Dates follow the program's default locale, unlike the sorted lists of the summary, which
    // keep a fixed one.
    const QLocale locale;
    log.writeLine(QStringLiteral("Telvor ") + editionText() + QStringLiteral(" version: ") + versionText());
    log.writeLine(QStringLiteral("Log created: ") + locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    log.writeLine();
    log.writeLine(QStringLiteral("Reading file: ") + info.absoluteFilePath());
    log.writeLine(QStringLiteral("Last modified: ") + locale.toString(info.lastModified(), QLocale::ShortFormat));
    log.writeLine(QStringLiteral("File size: ") + FileSizeText(info.size()));
    log.writeLine();
    log.writeLine(QStringLiteral("File type: ") + identity.fileType);
    log.writeLine(QStringLiteral("Source Program: ") + identity.source);
    log.writeLine(QStringLiteral("Destination Program: ") + identity.destination);
    log.writeLine(QStringLiteral("Character Set Specified: ") + identity.characterSet);
    log.writeLine(QStringLiteral("File Byte Order Mark: ") + identity.byteOrderMark);
    log.writeLine();
    log.writeLine(u"----------------------");
    log.writeLine();
    log.writeLine(u"Listing of Input Messages");
}

InputReadResult InputReader::read(const QString &path, const InputSettings &settings)
{
    InputReadResult result;
    QElapsedTimer timer;
    timer.start();

    LogWriter log(m_tables);
    // The extension is added to the full name, so "family.ged" gets "family.ged.log". The FILE
    // line in addHeaderSummary builds the same name and has to change with it.
    result.logPath = path + QStringLiteral(".log");
    // Failing to create the log does not end the reading; the result carries it on to
    // addHeaderSummary, which then chooses other closing lines.
    result.logWritten = log.open(result.logPath);
    const FileIdentification identity = identifyFile(path, m_codePage);
    writeLogHeader(log, path, identity);

    // Decoded as the lines are read, so that the text is read while it is fresh in the cache and
    // what is read can be given back before the rest is decoded.
    IncrementalInput input(path, m_codePage);
    // Nothing has reached the builder or the sink yet, so the model is untouched, and `opened`
    // stays false.
    if (!input.error().isEmpty()) {
        result.error = input.error();
        log.writeLine();
        log.writeLine(QStringLiteral("Cannot read the file: ") + result.error);
        return result;
    }
    result.opened = true;

    RecordSink *sink = m_sink;
    // Declared outside the block below because `sink` may point into it until the reader has
    // finished.
    std::optional<BothSinks> both;
    if (m_builder) {
        // The pulse runs before the stop request is looked at, so a stop made during the pulse
        // takes effect in the same call. Both members are looked up at each call, not captured
        // when the function is set.
        m_builder->setKeepGoing([this] {
            if (m_pulse)
                m_pulse();
            return !(m_stop && m_stop->isRequested());
        });
        // Each input must begin here before the line reader sends its first line, since the
        // builder is kept from one input to the next.
        m_builder->beginInput(&log, settings.inputNumber, QFileInfo(path).fileName());
        if (m_sink)
            sink = &both.emplace(*m_builder, *m_sink);
        else
            sink = m_builder.get();
    }
    // The sink is still null here when there is neither a model nor a caller's sink; the lines are
    // then only read, counted and logged.
    LineReader reader(log, sink, &m_tables);
    reader.setStopRequest(m_stop);
    reader.setProgress(m_progress);
    LineReaderSettings readerSettings;
    readerSettings.concCell = settings.concCell;
    readerSettings.mark = input.mark();
    readerSettings.codePage = m_codePage;
    const LineReaderResult lines = reader.read(input, readerSettings);
    // Unlike the failure above, this one comes after reading began: `opened` stays true, and the
    // summaries below still cover the lines that were read.
    if (!input.error().isEmpty()) {
        // The file could not be read to its end: what was read stands, and the log says why.
        result.error = input.error();
        log.writeLine();
        log.writeLine(QStringLiteral("Cannot read the file: ") + result.error);
    }

    // A stop during the checks after reading ends the input as a stop while reading does.
    const bool stopped = lines.stopped || (m_stop && m_stop->isRequested());
    // A stopped input does not count as read, even when it had records.
    result.hadRecord = lines.hadRecord && !stopped;
    result.stopped = stopped;
    result.lines = lines.lines;
    result.concCell = lines.concCell;
    if (m_builder)
        result.firstPersonKey = m_builder->firstPersonKey().toString();
    // Leaves before the totals: `errors` and `warnings` stay 0, and the header record gets no
    // summary.
    if (stopped)
        return result;

    log.writeMessageSummary();
    result.errors = log.errorCount();
    result.warnings = log.warningCount();
    InputLogSummary summary(log, m_tables.table());
    if (lines.ftwText)
        summary.writeFtwMappings(lines.ftwMappings);
    // Call this once per input: it resets the base from which the table's counts are taken. The
    // returned counts are used again for the header record.
    const QHash<QString, qint64> records = summary.writeTagsAndLineTotals(lines);
    // The timer has run since the start of read(), so identifying the file and writing the log
    // count too; 2345 ms is written as "2.345 secs".
    log.writeLine(QStringLiteral("Processing time: ") + QString::number(timer.elapsed() / 1000.0, 'f', 3) + QStringLiteral(" secs"));
    addHeaderSummary(settings.inputNumber, path, identity, lines, records, log, result.logWritten);
    return result;
}

// The header record of the input gets what its log says in short, for the report's file headers.
void InputReader::addHeaderSummary(int inputNumber, const QString &path, const FileIdentification &identity,
                                   const LineReaderResult &lines, const QHash<QString, qint64> &records,
                                   const LogWriter &log, bool logWritten)
{
    if (!m_model)
        return;
    // Input 3 uses the key "HEAD!3". The structure is created when it is not there, so an input
    // without a header record can carry the summary too.
    Structure0 *header = m_model->FindOrCreateStructure(QStringLiteral("HEAD!") + QString::number(inputNumber));
    const StoredText last = m_model->StoreText(u"z"); // header summary lines sort after every event
    const auto add = [&](const QString &line) { m_model->AppendEvent(header->EventLines, {last, m_model->StoreText(line)}); };
    // A record type the input did not have is missing from the hash and reads as 0.
    const auto count = [&](const char *tag) { return QString::number(records.value(QString::fromLatin1(tag))); };
    const QFileInfo info(path);

    add(QStringLiteral("1 ~TPATH ") + info.absoluteFilePath());
    add(QStringLiteral("1 ~TBOM ") + identity.byteOrderMark);
    add(QStringLiteral("1 ~TSIZE ") + GroupedNumber(lines.lines) + QStringLiteral(" lines, ") + FileSizeText(info.size()));
    // Only the shown labels differ for this form; people and families are counted under INDI and
    // FAM in both branches.
    if (lines.gedcom1)
        add(QStringLiteral("1 ~TCOU ") + count("INDI") + QStringLiteral(" II (People), ") + count("FAM") +
            QStringLiteral(" FI (Families)"));
    else
        add(QStringLiteral("1 ~TCOU ") + count("INDI") + QStringLiteral(" INDI (People), ") + count("FAM") +
            QStringLiteral(" FAM (Families), ") + count("SOUR") + QStringLiteral(" SOUR (Sources), ") + count("REPO") +
            QStringLiteral(" REPO (Repositories)"));
    add(QStringLiteral("1 *"));
    // Goes by what the line reader settled on, not by the setting passed in; any value other than
    // "1" gets the second wording.
    if (!lines.gedcom1)
        add(lines.concCell == u"1"
                ? QStringLiteral("1 * This file is assumed to handle the CONC (concatenate) tag incorrectly by appending 1 "
                                 "space to the line. If you find that some notes have extra spaces in them, then you can "
                                 "try changing the assumed CONC value in the GEDCOMs page of the Organize window from 1 to 0.")
                : QStringLiteral("1 * This file is assumed to handle the CONC (concatenate) tag correctly by appending 0 "
                                 "spaces to the line. If you find that some notes are missing spaces in them, then you can "
                                 "try changing the assumed CONC value in the GEDCOMs page of the Organize window from 0 to 1."));
    // The totals of errors and warnings appear only when there are summary lines to go with them.
    if (log.summaryLines().isEmpty()) {
        add(QStringLiteral("1 * No problems to report."));
    } else {
        add(QStringLiteral("1 *"));
        add(QStringLiteral("1 * ") + m_tables.customText(QStringLiteral("~TSUM")) + u' ' +
            m_tables.customText(QStringLiteral("~TMESS")) + u':');
        for (const QString &line : log.summaryLines())
            add(QStringLiteral("1 * ") + line);
        add(QStringLiteral("1 *"));
        add(QStringLiteral("1 * Total number of Errors:  ") + QString::number(log.errorCount()));
        add(QStringLiteral("1 * Total number of Warnings:  ") + QString::number(log.warningCount()));
    }
    add(QStringLiteral("1 *"));
    if (logWritten) {
        add(QStringLiteral("1 * ") + m_tables.customText(QStringLiteral("~TSEELOG")));
    } else {
        add(QStringLiteral("1 * The log file normally has the full details, but Telvor could not create the log file this time."));
        add(QStringLiteral("1 * Maybe you had the log file opened for editing in another program? If so, close it and try again:"));
    }
    // Written whether or not the log exists: after a failure, the sentence above ends in a colon
    // and this path completes it.
    add(QStringLiteral("1 FILE ") + info.absoluteFilePath() + QStringLiteral(".log"));
}

} // namespace telvor
