#pragma once

#include "CharacterCheck.h"
#include "DateLineCheck.h"
#include "InputDecoding.h"
#include "ParsedLine.h"
#include "texts/ReaderLog.h"
#include "RecordSink.h"
#include "StopRequest.h"
#include "TagRegistry.h"

#include <QHash>
#include <QString>

#include <functional>

namespace telvor {

// What the reader needs to know of one input before reading its text.
struct LineReaderSettings {
    QString concCell;              // the row's CONC cell: "0", "1" or undecided
    ByteOrderMark mark = ByteOrderMark::None;
    bool replacementMode = false;  // the text was decoded with replacement characters
    AnsiCodePage codePage = AnsiCodePage::standard();  // what the text was decoded with
};

// What reading one input's text found, for the log's summaries and the caller.
struct LineReaderResult {
    bool hadRecord = false;        // at least one level-0 record
    bool stopped = false;
    qint64 lines = 0;              // physical lines, continuation lines included
    qint64 blankLines = 0;
    qint64 invalidLines = 0;
    qint64 taggedAfterTrailer = 0;
    qint64 untaggedAfterTrailer = 0;
    QString concCell;              // the CONC decision to store back: "0" or "1"
    bool gedcom1 = false;
    bool gedcom20 = false;
    bool ftwText = false;
    QString gedcomVersion;
    QString sourceProgram;
    QHash<QString, qint64> ftwMappings;   // "BIRTH -> BIRT" and how often it was applied
};

// Reads the decoded text of one input line by line: splits and parses every line, joins continuation
// lines, checks and repairs each line with a message to the log, and hands accepted lines to the sink.
// The text is scanned in place in one pass; a line is copied only where a field had to change.
class LineReader {
public:
    LineReader(ReaderLog &log, RecordSink *sink = nullptr, TagRegistry *tags = nullptr);

    // Looked at after every line; a request stops reading.
    void setStopRequest(const StopRequest *stop) { m_stop = stop; }
    // Told the number of characters read so far at each level-0 record.
    void setProgress(std::function<void(qint64)> progress) { m_progress = std::move(progress); }

    LineReaderResult read(QString text, const LineReaderSettings &settings);
    // Reads an input that is decoded as reading goes on (its replacement mode follows the decoding).
    LineReaderResult read(IncrementalInput &input, const LineReaderSettings &settings);

private:
    LineReaderResult readLines(const LineReaderSettings &settings);
    // With an input decoded as reading goes on: the line at pos is decoded whole (decodeLine).
    void ensureLine(qsizetype pos)
    {
        if (m_input && pos > m_wholeUpTo)
            decodeLine(pos);
    }
    void decodeLine(qsizetype pos);
    struct State;
    qsizetype findLineEnd(qsizetype pos, bool *hasNul);
    quint64 controlMask(qsizetype base) const;
    bool parseLine(qsizetype start, qsizetype end, ParsedLine &line);
    // Whether the line at pos may continue the line before it (false for most lines, cheaply).
    bool mayContinue(qsizetype pos) const;
    void joinContinuationLines(ParsedLine &line, qsizetype &next);
    void checkLine(ParsedLine &line);
    void checkRecordTag(ParsedLine &line);
    // Most tags have no version code: those cost no call.
    void checkTagValidity(QStringView tag, const QString &description)
    {
        if (!description.isEmpty())
            logTagVersionMessages(tag, description);
    }
    void logTagVersionMessages(QStringView tag, const QString &description);
    void interpretHeaderLine(const ParsedLine &line);
    void checkDateLine(ParsedLine &line);
    void mapFtwTag(ParsedLine &line);
    void setTag(ParsedLine &line, QString tag);
    void setValue(ParsedLine &line, QString value);
    QString recordNulColumns(qsizetype start, qsizetype end);
    static constexpr int maxLineLength = 255; // with its terminator
    void checkLineLength(qsizetype start, qsizetype next)
    {
        if (next - start > maxLineLength)
            logLongLine(start, next);
    }
    void logLongLine(qsizetype start, qsizetype next);
    void convertValue(ParsedLine &line)
    {
        if (m_charCheck.mode() != CharacterCheckMode::None && !line.value.isEmpty())
            convertNonAscii(line);
    }
    void convertNonAscii(ParsedLine &line);
    void beginRecord(const ParsedLine &line);

    ReaderLog &m_log;
    RecordSink *m_sink;
    TagRegistry *m_tags;
    const StopRequest *m_stop = nullptr;
    std::function<void(qint64)> m_progress;

    QString m_text;
    IncrementalInput *m_input = nullptr; // when the text is decoded as reading goes on
    qsizetype m_wholeUpTo = -1;          // the last line break known to have a character after it
    QString m_lastLineText; // the last line, for messages given after the text is released
    char16_t *m_chars = nullptr;
    qsizetype m_size = 0;
    qsizetype m_maskBase = -1; // where the 64 characters of m_mask begin (findLineEnd)
    quint64 m_mask = 0;

    // Reading state of one input.
    bool m_gedcom1 = false;
    bool m_gedcom20 = false;
    bool m_ftwText = false;
    bool m_replacementMode = false;
    ByteOrderMark m_mark = ByteOrderMark::None;
    CharacterCheck m_charCheck;
    QString m_gedcomVersion;
    DateLineContext m_dateContext;
    bool m_concDecided = false;
    bool m_concSpace = false;
    bool m_afterTrailer = false;
    bool m_trailerSeen = false;
    bool m_charSeen = false;
    bool m_charCheckDone = false;
    bool m_userPrefixOpen = false;
    QString m_userPrefixTag;
    int m_userPrefixLevel = 0;
    bool m_underUserPrefix = false;
    QString m_recordType;
    bool m_inHeader = false;      // m_recordType is HEAD
    QString m_headerBranch;       // tag of the last level-1 header line
    LineReaderResult m_result;

    // Stores for fields that had to change; the line's views point here then.
    QString m_tagStore;
    QString m_valueStore;
    QString m_nulColumns; // of the line being read
    QString m_dateStore;  // the key of a date of a common form
};

} // namespace telvor
