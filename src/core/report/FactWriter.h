#pragma once

#include "model/DateFormatting.h"
#include "texts/TextSource.h"

#include <QChar>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace telvor {

class ReportOutput;
struct ReportSettings;

// Writes GEDCOM lines as facts: the label from the tag's display text, the value, links to places,
// files, web and e-mail addresses, and the muting of lines whose tag is not printed. It keeps the
// writing state of one entry (indent level, extra indent, style offset, muting level) and every text it
// writes goes through it, so that a full stop it owes an event line is written only when something
// follows that needs it.
class FactWriter {
public:
    static constexpr int NoMuting = 99999;

    FactWriter(const TextSource &texts, ReportOutput &output);

    // Starts an entry at an indent level (a line's depth, folded into 5 … 14 above 14).
    void Reset(int indentLevel);
    static int IndentOfDepth(int depth);

    int indentLevel() const { return m_indent; }
    int extraIndent() const { return m_extra; }
    void setExtraIndent(int extra) { m_extra = extra; }
    int styleOffset() const { return m_styleOffset; }
    // Paragraph numbers of a heading, an event line and a SOUR, NOTE or OBJE line under an event.
    int headingParagraph() const { return m_indent + 1; }
    int eventParagraph() const { return m_indent + m_extra + 2; }
    int subParagraph() const { return m_indent + m_extra + 3; }

    // A line at a level not deeper than the muting level ends the muting; then, while nothing is
    // muted, a tag that is not printed mutes itself and every line below it.
    void MuteUnprintedTag(QStringView tag, int level);
    // Mutes everything written until the next Reset: a record that nothing shown refers to.
    void MuteWhole();
    // Type 0 a level-0 line, 1 the line that opens an event, 2 and above deeper lines (their level).
    void WriteFact(int type, const QString &tag, const QString &value, bool hasLink = false);
    // ", see above: " + number, the words a link to `target`.
    void WriteSeeAbove(const QString &target, const QString &number);
    // The id line of a record: the type's display text, the id prefix, the id part of the key, ".".
    // Paragraph −1 continues the current paragraph after a blank.
    void WriteIdLine(const QString &type, const QString &key, int paragraph, const ReportSettings &settings);

    // The next line that would continue the paragraph starts this paragraph instead (the line that
    // takes the place of an event line that is not written).
    void StartNextAt(int paragraph) { m_nextParagraph = paragraph; }
    // Writes the full stop an event line still owes; the date that follows an event line takes its
    // comma instead of it.
    void FlushFullStop();
    // Forgets the full stop an event line owes, where words that belong to the line follow it.
    void DropFullStop() { m_fullStopOwed = false; }
    void DateComma();

    // Output with the owed full stop written first. `style` is the final style.
    void Text(const QString &text, int style, int paragraph = -1);
    void Punctuation(QChar c = u'.');
    void Append(const QString &text);
    void Link(const QString &text, const QString &target, int style, int paragraph = -1);

    // "ann@example.com" as the HTML export writes it: "ann/@/example/./com".
    static QString MaskEmail(const QString &address);

    // The display words of dates, read when this was made.
    const DisplayDateWords &dateWords() const { return m_dateWords; }
    // A stored date value as formatDate shows it; the dates met last are kept, as the same births,
    // marriages and deaths are shown entry after entry.
    const QString &displayDate(const QString &value);
    // A tag's text and print flag, looked up once for this writer: an entry writes the same few
    // tags again and again.
    const TextEntry &entryOf(QStringView tag);

    // The tags a fact is written by in its own way.
    enum class TagKind : char { Other, HeadTime, SubRecord, Cont, Data, DateKey, See, Place, Date, HeadDate, File, Email, Known };

private:
    // MuteUnprintedTag with the tag's print flag already looked up.
    void muteUnprinted(bool printed, int level);
    void writeEmail(const QString &address, int style);
    // True when the piece held a link.
    bool writePiece(const QString &piece, int paragraph);
    void writeDateProblems(const QString &value);

    const TextSource &m_texts;
    ReportOutput &m_output;
    DisplayDateWords m_dateWords;
    // The entries of the tags met last, by a hash of the tag: a tag that meets another's place
    // takes it over.
    struct CachedEntry {
        bool filled = false;
        TagKind kind = TagKind::Other;
        QString tag;
        TextEntry entry;
    };
    const CachedEntry &cachedEntryOf(QStringView tag);
    static TagKind tagKindOf(QStringView tag);
    static constexpr int EntryBits = 9;
    std::array<CachedEntry, size_t(1) << EntryBits> m_entries;
    struct CachedDate {
        QString value;
        QString shown;
    };
    std::vector<CachedDate> m_dates; // by a hash of the value
    std::vector<std::pair<QString, QString>> m_idTypes; // record types and their id lines' texts
    QString m_known;  // ~TKNOWN
    QString m_noPlace; // ~NOPLAC
    int m_indent = 0;
    int m_extra = 0;
    int m_styleOffset = 0;
    int m_mutingLevel = NoMuting;
    int m_nextParagraph = -1;
    QString m_seeTarget;
    // The label and text of the fact being written, kept for their capacity.
    QString m_label;
    QString m_text;
    QString m_date; // a formatted date, kept likewise
    bool m_fullStopOwed = false;
};

} // namespace telvor
