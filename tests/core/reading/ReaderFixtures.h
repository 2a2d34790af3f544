#pragma once

#include "reading/LineReader.h"

#include "TestSupport.h"

#include <QHash>
#include <QList>
#include <QString>

namespace telvor::test {

// Keeps every message the reader logs, with the line it concerned.
class RecordingLog : public ReaderLog {
public:
    struct Entry {
        qint64 line;
        QString key;
        QString detail;
    };

    void setCurrentLine(qint64 number, QStringView) override { m_line = number; }
    void logMessage(const QString &key, const QString &detail) override { entries.append({m_line, key, detail}); }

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

// A tag table with a handful of rows: enough to see counting and version checks at work.
class SmallTagRegistry : public TagRegistry {
public:
    SmallTagRegistry()
    {
        for (const char16_t *tag : {u"HEAD", u"INDI", u"FAM", u"NOTE", u"SOUR", u"TRLR", u"NAME", u"SEX", u"BIRT",
                                    u"DATE", u"PLAC", u"FAMS", u"FAMC", u"CHIL", u"HUSB", u"WIFE", u"CONC", u"CONT",
                                    u"EVEN", u"TYPE", u"HEAD.SOUR", u"HEAD.GEDC", u"HEAD.VERS", u"HEAD.CHAR",
                                    u"HEAD.FORM", u"HEAD.SYST", u"OCCU", u"SUBM"})
            descriptions.insert(QString::fromUtf16(tag), QString());
        descriptions.insert(QStringLiteral("EMAIL"), QStringLiteral("A551"));
        descriptions.insert(QStringLiteral("ROMN"), QStringLiteral("A55"));
        descriptions.insert(QStringLiteral("NM"), QStringLiteral("G1"));
    }

    QString countTag(QStringView tag, Use use, QStringView displayTextIfNew) override
    {
        Counts &c = counts[tag.toString()];
        (use == Use::Record ? c.records : use == Use::Pointer ? c.pointers : c.data)++;
        const auto it = descriptions.constFind(tag.toString());
        if (it != descriptions.constEnd())
            return *it;
        descriptions.insert(tag.toString(), QStringLiteral("XXX"));
        displayTexts.insert(tag.toString(), displayTextIfNew.toString());
        return QStringLiteral("XXX");
    }
    QString describeTag(QStringView tag, bool *known) const override
    {
        const auto it = descriptions.constFind(tag.toString());
        *known = it != descriptions.constEnd();
        return *known ? *it : QString();
    }
    QString customText(const QString &key) const override
    {
        return key == u"~NORTYPE" ? QStringLiteral("???") : key;
    }

    struct Counts {
        int records = 0;
        int pointers = 0;
        int data = 0;
    };
    QHash<QString, QString> descriptions;
    QHash<QString, QString> displayTexts;
    QHash<QString, Counts> counts;
};

// Reads a text with the small tag table and keeps what came out.
struct ReadOutcome {
    RecordingLog log;
    RecordingSink sink;
    SmallTagRegistry tags;
    LineReaderResult result;
};

inline void readText(ReadOutcome &outcome, const QString &text, const LineReaderSettings &settings = {})
{
    LineReader reader(outcome.log, &outcome.sink, &outcome.tags);
    outcome.result = reader.read(text, settings);
}

// A minimal valid 5.5.1 header, the given body and a trailer.
inline QString gedcom(const QString &body, const QString &version = QStringLiteral("5.5.1"))
{
    return QStringLiteral("0 HEAD\n1 GEDC\n2 VERS ") + version + QStringLiteral("\n1 CHAR UTF-8\n") + body +
           QStringLiteral("0 TRLR\n");
}

} // namespace telvor::test
