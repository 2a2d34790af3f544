#pragma once

#include "reading/LineReader.h"
#include "reading/ReaderTextTable.h"
#include "texts/CustomTextTable.h"

#include "TestSupport.h"

#include <QList>
#include <QString>

namespace telvor::test {

// Keeps every message the reader logs, with the line it concerned.
class RecordingLog : public ReaderLog {
public:
    struct Entry {
        qint64 line;   // 0 for a message about a subject rather than a line
        QString key;
        QString detail;
        QString subject;
    };

    void setCurrentLine(qint64 number, QStringView) override
    {
        m_line = number;
        m_subject.clear();
    }
    void setSubject(const QString &subject) override
    {
        m_line = 0;
        m_subject = subject;
    }
    void logMessage(const QString &key, const QString &detail) override
    {
        entries.append({m_line, key, detail, m_subject});
    }
    QStringList subjects(const QString &key) const
    {
        QStringList s;
        for (const Entry &e : entries)
            if (e.key == key)
                s << e.subject;
        return s;
    }

    QStringList keys() const
    {
        QStringList k;
        for (const Entry &e : entries)
            k << e.key;
        return k;
    }
    int count(const QString &key) const
    {
        int n = 0;
        for (const Entry &e : entries)
            n += e.key == key;
        return n;
    }

    QList<Entry> entries;

private:
    qint64 m_line = 0;
    QString m_subject;
};

// Keeps a copy of every accepted line.
class RecordingSink : public RecordSink {
public:
    struct Line {
        int level;
        QString xref;
        QString tag;
        QString value;
        QString pointer;
        qint64 number;
    };

    void line(const ParsedLine &l) override
    {
        lines.append({l.level, l.xref.toString(), l.tag.toString(), l.value.toString(), l.pointer.toString(), l.number});
    }
    const Line *find(const QString &tag) const
    {
        for (const Line &l : lines)
            if (l.tag == tag)
                return &l;
        return nullptr;
    }

    QList<Line> lines;
};

// The built-in tag table, as a load starts with it.
struct LoadTables {
    LoadTables() { table.rebuild(); }
    CustomTextTable table;
    ReaderTextTable reader{table};

    int data(const char *tag) const { return entry(tag) ? entry(tag)->NumData : -1; }
    int records(const char *tag) const { return entry(tag) ? entry(tag)->NumRecords : -1; }
    QString text(const char *tag) const { return entry(tag) ? entry(tag)->TagText : QString(); }
    const TTagInfo *entry(const char *tag) const { return table.find(QString::fromUtf8(tag)); }
};

// Reads a text with the built-in tag table and keeps what came out.
struct ReadOutcome {
    RecordingLog log;
    RecordingSink sink;
    LoadTables tags;
    LineReaderResult result;
};

inline void readText(ReadOutcome &outcome, const QString &text, const LineReaderSettings &settings = {})
{
    LineReader reader(outcome.log, &outcome.sink, &outcome.tags.reader);
    outcome.result = reader.read(text, settings);
}

// A minimal valid 5.5.1 header, the given body and a trailer.
inline QString gedcom(const QString &body, const QString &version = QStringLiteral("5.5.1"))
{
    return QStringLiteral("0 HEAD\n1 GEDC\n2 VERS ") + version + QStringLiteral("\n1 CHAR ASCII\n") + body +
           QStringLiteral("0 TRLR\n");
}

} // namespace telvor::test
