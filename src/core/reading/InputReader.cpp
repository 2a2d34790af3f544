#include "InputReader.h"

#include "Version.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

namespace telvor {

DecodedText decodeInputBytes(const QByteArray &bytes)
{
    DecodedText decoded;
    QStringConverter::Encoding encoding = QStringConverter::Latin1;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringConverter::Utf8;
        decoded.byteOrderMarkLength = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        decoded.byteOrderMarkLength = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        decoded.byteOrderMarkLength = 2;
    }
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    decoded.text = decoder.decode(QByteArrayView(bytes).sliced(decoded.byteOrderMarkLength));
    decoded.ok = !decoder.hasError();
    if (!decoded.ok && encoding == QStringConverter::Utf8) {
        decoded.replacementMode = true;
        decoded.ok = true;
    }
    return decoded;
}

InputReader::InputReader(MessageCatalog &catalog, TagRegistry *tags, RecordSink *sink)
    : m_catalog(catalog), m_tags(tags), m_sink(sink)
{
}

void InputReader::writeLogHeader(LogWriter &log, const QString &path)
{
    const QFileInfo info(path);
    const QLocale locale;
    log.writeLine(QStringLiteral("Telvor ") + editionText() + QStringLiteral(" version: ") + versionText());
    log.writeLine(QStringLiteral("Log created: ") + locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    log.writeLine();
    log.writeLine(QStringLiteral("Reading file: ") + info.absoluteFilePath());
    log.writeLine(QStringLiteral("Last modified: ") + locale.toString(info.lastModified(), QLocale::ShortFormat));
    log.writeLine(QStringLiteral("File size: ") + QString::number(info.size()) + QStringLiteral(" bytes"));
    log.writeLine();
    log.writeLine(u"File type: ---");
    log.writeLine(u"Source Program: ---");
    log.writeLine(u"Destination Program: ---");
    log.writeLine(u"Character Set Specified: ---");
    log.writeLine(u"File Byte Order Mark: ---");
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

    LogWriter log(m_catalog);
    result.logPath = path + QStringLiteral(".log");
    result.logWritten = log.open(result.logPath);
    writeLogHeader(log, path);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        log.writeLine();
        log.writeLine(QStringLiteral("Cannot read the file: ") + result.error);
        return result;
    }
    DecodedText decoded = decodeInputBytes(file.readAll());
    file.close();
    result.opened = true;

    LineReader reader(log, m_sink, m_tags);
    reader.setStopCheck(m_stopCheck);
    reader.setProgress(m_progress);
    LineReaderSettings readerSettings;
    readerSettings.concCell = settings.concCell;
    readerSettings.hasByteOrderMark = decoded.byteOrderMarkLength > 0;
    readerSettings.replacementMode = decoded.replacementMode;
    const LineReaderResult lines = reader.read(std::move(decoded.text), readerSettings);

    result.hadRecord = lines.hadRecord && !lines.stopped;
    result.stopped = lines.stopped;
    result.lines = lines.lines;
    result.concCell = lines.concCell;
    if (lines.stopped)
        return result;

    log.writeMessageSummary();
    result.errors = log.errorCount();
    result.warnings = log.warningCount();
    log.writeLine();
    log.writeLine(QStringLiteral("Equals total number of lines:  ") + QString::number(lines.lines));
    log.writeLine(QStringLiteral("Processing time: ") + QString::number(timer.elapsed() / 1000.0, 'f', 3) + QStringLiteral(" secs"));
    return result;
}

} // namespace telvor
