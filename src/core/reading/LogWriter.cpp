/*
 * Writes an input's log through a memory buffer and keeps the counts that its summary prints.
 * setCurrentLine or setSubject first fixes what the next messages concern; logMessage then looks
 * up the text, counts it, applies the cap, echoes the line or subject when needed and writes the
 * message. All output goes through writeLine, which does nothing while no file is open, though
 * messages are still counted then. writeMessageSummary reads the collected counts, so it belongs
 * after the last message and before close.
 */
#include "LogWriter.h"

#include "CharacterCheck.h"
#include "InputLogSummary.h"
#include "texts/TagOrder.h"


namespace telvor {

namespace {
constexpr int bufferLimit = 64 * 1024;
constexpr int messageCap = 100;
} // namespace

// Just one final character is replaced: "abc;" becomes "abc.", while "abc" gains a period. An
// empty detail stays empty.
QString messageDetailWithPeriod(const QString &detail)
{
    if (detail.isEmpty())
        return detail;
    const QChar last = detail.back();
    if (last == u'.' || last == u',' || last == u';' || last == u':')
        return detail.left(detail.size() - 1) + u'.';
    return detail + u'.';
}

LogWriter::LogWriter(MessageCatalog &catalog) : m_catalog(catalog) {}

LogWriter::~LogWriter() { close(); }

bool LogWriter::open(const QString &logPath)
{
    // An earlier log must be flushed and closed before the name changes, as QFile's name may not
    // be set while the file is open.
    close();
    m_file.setFileName(logPath);
    // Read once per opened log, so the listing and the notice in the summary follow the same
    // setting.
    m_capOn = m_catalog.messageCapOn();
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void LogWriter::close()
{
    if (!m_file.isOpen())
        return;
    // Must come before the file is closed: flushBuffer discards the buffer when the file is not
    // open.
    flushBuffer();
    m_file.close();
}

void LogWriter::flushBuffer()
{
    if (!m_buffer.isEmpty() && m_file.isOpen())
        m_file.write(m_buffer);
    m_buffer.clear();
}

void LogWriter::writeLine(QStringView text)
{
    if (!m_file.isOpen())
        return;
    m_buffer += text.toUtf8();
    m_buffer += '\n';
    if (m_buffer.size() >= bufferLimit)
        flushBuffer();
}

void LogWriter::setCurrentLine(qint64 number, QStringView text)
{
    m_lineNumber = number;
    m_lineText = text;
    m_hasLine = true;
}

void LogWriter::setSubject(const QString &subject)
{
    m_subject = subject;
    m_hasLine = false;
}

// A blank line sets off each echo. Without a current line the subject stands in for it.
void LogWriter::echoCurrentLine()
{
    writeLine();
    if (!m_hasLine) {
        writeLine(m_subject);
        return;
    }
    QString converted;
    QStringView text = m_lineText;
    // The conversion works on a copy, so the raw text stays untouched. The copy is declared
    // outside this block because the view points into it until the loop ends.
    if (m_echoCheck && m_echoCheck->mode() != CharacterCheckMode::None) {
        converted = text.toString();
        m_echoCheck->convertValue(converted);
        text = converted;
    }
    // One echoed piece per physical line; CR LF is one break.
    qint64 number = m_lineNumber;
    // With number 7 and the text "1 NOTE a", CR LF, "2 CONT b", CR LF, this writes "7:  1 NOTE a"
    // and "8:  2 CONT b". The final terminator adds no empty piece.
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        writeLine(QString::number(number) + QStringLiteral(":  ") + text.mid(start, end - start).toString());
        ++number;
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            end += 2;
        else if (end < size)
            ++end;
        start = end;
    }
    if (size == 0)
        writeLine(QString::number(number) + QStringLiteral(":  "));
}

void LogWriter::logMessage(const QString &key, const QString &detail)
{
    QString text;
    QString action;
    if (!m_catalog.findMessage(key, &text, &action))
        return;
    // Both counts are raised before the cap is applied, so unlisted messages still reach the
    // totals. The catalog's count spans the whole load; m_inputCounts covers this input and gives
    // the summary its numbers.
    const int count = m_catalog.countMessage(key);
    int &inputCount = m_inputCounts[key];
    if (inputCount++ == 0)
        m_summaryOrder.append(key);
    // The catalog text itself decides the class: a first letter E makes an error, anything else a
    // warning.
    if (text.startsWith(u'E'))
        ++m_errors;
    else
        ++m_warnings;
    // The 100th message of a key is still listed and the 101st is not. With the cap off it is
    // listed too, but the flag is set so that the summary can mention the setting.
    if (count > messageCap) {
        m_capExceeded = true;
        if (m_capOn)
            return;
    }
    // Several messages on one line share a single echo. In subject mode the echo is repeated for
    // each message, and -1 is stored so that the next input line is echoed again.
    if (!m_hasLine || m_lineNumber != m_lastEchoed) {
        echoCurrentLine();
        m_lastEchoed = m_hasLine ? m_lineNumber : -1;
    }
    QString line = QStringLiteral("** ") + text;
    if (!detail.isEmpty())
        line += u' ' + messageDetailWithPeriod(detail);
    if (!action.isEmpty())
        line += u' ' + action;
    line += QStringLiteral(" (#") + QString::number(count) + u')';
    writeLine(line);
}

void LogWriter::writeMessageSummary()
{
    if (m_capExceeded) {
        writeLine();
        if (m_capOn) {
            writeLine(u"Only the first 100 of each type of message are listed.");
            writeLine(u"To display all messages:");
            writeLine(u"Uncheck the \"Log File: Max 100 messages\" setting");
            writeLine(u"under Organize -> Report -> Extra Info");
            writeLine(u"and reinput your files.");
            writeLine(u"The input will take longer if there are a lot of messages.");
        } else {
            writeLine(u"All messages have been listed.");
            writeLine(u"To display only the first 100 of each type of message:");
            writeLine(u"Check the \"Log File: Max 100 messages\" setting");
            writeLine(u"under Organize -> Report -> Extra Info");
            writeLine(u"and reinput your files.");
            writeLine(u"This will make the input faster if there are a lot of messages.");
        }
        writeLine();
    }
    writeLine();
    writeLine(u"----------------------");
    writeLine();
    writeLine(u"Summary of all Messages");
    writeLine();
    if (m_summaryOrder.isEmpty()) {
        writeLine(u"No problems to report.");
    } else {
        QStringList lines;
        // The keys come in order of first use, and each line shows this input's count, not the
        // load-wide one.
        for (const QString &key : std::as_const(m_summaryOrder)) {
            QString text;
            QString action;
            m_catalog.findMessage(key, &text, &action);
            QString line = QStringLiteral("** ") + text;
            if (!action.isEmpty())
                line += u' ' + action;
            lines.append(line + QStringLiteral(" (") + QString::number(m_inputCounts.value(key)) + u')');
        }
        logSortOrder().sort(lines);
        // Kept in sorted order for summaryLines(); it stays empty when there was no message.
        m_summaryLines = lines;
        for (const QString &line : std::as_const(lines))
            writeLine(line);
        writeLine();
        writeLine(QStringLiteral("Total number of Errors:  ") + QString::number(m_errors));
        writeLine(QStringLiteral("Total number of Warnings:  ") + QString::number(m_warnings));
    }
}

} // namespace telvor
