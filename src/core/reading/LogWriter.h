#pragma once

#include "MessageCatalog.h"
#include "texts/ReaderLog.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QStringView>


namespace telvor {

// The log of one input: a UTF-8 text file beside the input (its path + ".log"), overwritten at each
// load. Messages about the line being read are written with the line echoed before them. When the
// file cannot be created the writer is inactive and everything written to it is dropped.
class LogWriter : public ReaderLog {
public:
    explicit LogWriter(MessageCatalog &catalog);
    ~LogWriter() override;

    // Creates (or overwrites) the log file; false when it cannot be created.
    bool open(const QString &logPath);
    bool isActive() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    void close();

    void writeLine(QStringView text = {});

    // The line the next messages concern: its number within the input and its raw text with its
    // terminators (continuation lines included).
    void setCurrentLine(qint64 number, QStringView text) override;
    // Messages from checks that run after reading concern no line: they echo a subject text instead.
    void setSubject(const QString &subject) override;
    void setEchoCheck(const CharacterCheck *check) override { m_echoCheck = check; }

    void logMessage(const QString &key, const QString &detail = QString()) override;

    // Writes the cap notice (when a message went over the cap) and the summary of this input's messages.
    void writeMessageSummary();

    int errorCount() const { return m_errors; }
    int warningCount() const { return m_warnings; }
    // How often each key was logged for this input (listed or not).
    const QHash<QString, int> &inputMessageCounts() const { return m_inputCounts; }
    bool capExceeded() const { return m_capExceeded; }
    // The sorted lines of the message summary, once it is written.
    const QStringList &summaryLines() const { return m_summaryLines; }

private:
    void echoCurrentLine();
    void flushBuffer();

    MessageCatalog &m_catalog;
    QFile m_file;
    QByteArray m_buffer;
    bool m_capOn = true;
    bool m_capExceeded = false;

    qint64 m_lineNumber = 0;
    QStringView m_lineText;
    QString m_subject;
    bool m_hasLine = false;
    qint64 m_lastEchoed = -1;
    const CharacterCheck *m_echoCheck = nullptr;

    QHash<QString, int> m_inputCounts;
    QStringList m_summaryOrder;
    QStringList m_summaryLines;
    int m_errors = 0;
    int m_warnings = 0;
};

// The detail of a message ends in "." (a final ".", ",", ";" or ":" is replaced).
QString messageDetailWithPeriod(const QString &detail);

} // namespace telvor
