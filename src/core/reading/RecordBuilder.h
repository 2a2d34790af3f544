#pragma once

#include "LegacyLinks.h"
#include "PostReadChecks.h"
#include "RecordSink.h"
#include "model/ModelBuilder.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace telvor {

class ReaderLog;
class TextSource;

// A growing text that keeps its room between uses: the lines of the event being read.
class TextBuffer {
public:
    bool isEmpty() const { return m_size == 0; }
    qsizetype size() const { return m_size; }
    QStringView view() const { return QStringView(m_chars.get(), m_size); }
    void clear() { m_size = 0; }
    // Appends the pieces in one step: most lines add a level, a space, a tag and a value.
    void append(std::initializer_list<QStringView> pieces)
    {
        qsizetype added = 0;
        for (QStringView piece : pieces)
            added += piece.size();
        if (m_size + added > m_capacity)
            grow(m_size + added);
        char16_t *out = m_chars.get() + m_size;
        for (QStringView piece : pieces) {
            copyUnits(out, piece.utf16(), piece.size());
            out += piece.size();
        }
        m_size += added;
    }

private:
    // Pieces are mostly a few units long: a short one is copied as two overlapping blocks of the same
    // width, the first at its start and the second ending at its end, without a loop.
    static void copyUnits(char16_t *out, const char16_t *in, qsizetype size)
    {
        if (size > 16) {
            std::memcpy(out, in, size_t(size) * sizeof(char16_t));
        } else if (size >= 8) {
            std::memcpy(out, in, 8 * sizeof(char16_t));
            std::memcpy(out + size - 8, in + size - 8, 8 * sizeof(char16_t));
        } else if (size >= 4) {
            std::memcpy(out, in, 4 * sizeof(char16_t));
            std::memcpy(out + size - 4, in + size - 4, 4 * sizeof(char16_t));
        } else {
            for (qsizetype i = 0; i < size; ++i)
                out[i] = in[i];
        }
    }

    void grow(qsizetype needed)
    {
        const qsizetype capacity = std::max<qsizetype>({needed, 2 * m_capacity, 256});
        std::unique_ptr<char16_t[]> chars(new char16_t[size_t(capacity)]);
        if (m_size)
            std::memcpy(chars.get(), m_chars.get(), size_t(m_size) * sizeof(char16_t));
        m_chars = std::move(chars);
        m_capacity = capacity;
    }

    std::unique_ptr<char16_t[]> m_chars;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

// Turns the accepted lines of each input into model content: a level-0 line opens a record, a
// level-1 line an event whose lines are collected as text, link lines (FAMS, FAMC, CHIL, HUSB,
// WIFE) build the person–family links with their detail, every other pointer line becomes a
// citation referred to from its event, PLAC lines become place citations, and a few lines fill
// the summary fields. After the last line of an input it makes the legacy formats' remaining links
// and runs the checks after reading.
//
// One builder serves every input of a load: beginInput before each.
class RecordBuilder final : public RecordSink {
public:
    // texts gives display texts of tags and the placeholder texts; without it tags show as they are.
    explicit RecordBuilder(Model &model, const TextSource *texts = nullptr);

    // Names persons that have no NAME line, after each input is read.
    void setNamelessNamer(NamelessNamer namer) { m_namer = std::move(namer); }
    // Asked every few hundred records by the checks after reading; false ends them early.
    void setKeepGoing(std::function<bool()> keepGoing) { m_keepGoing = std::move(keepGoing); }
    // The input about to be read: where its messages go, its number (its records' keys begin with
    // it) and its file name (the title of its header record).
    void beginInput(ReaderLog *log, int inputNumber, const QString &fileName);
    // The key of the input's first person record; empty when it has none.
    // Lent by the model like the key itself: valid until FreeModel.
    QStringView firstPersonKey() const { return m_firstPersonKey; }

    void headerStarted() override;
    void line(const ParsedLine &line) override;
    void inputFinished() override;
    void inputStopped() override;

private:
    // The fields of one line that building uses; GEDCOM 1 lines are rewritten into these.
    struct Line {
        int level = 0;
        QStringView xref;
        QStringView tag;
        QStringView value;
        QStringView pointer;
    };

    // A pointer line not yet closed, or the link line whose detail is being collected.
    struct OpenPointer {
        int level = 0;
        QString tag;     // the part after the last "." of a user-tag path
        QString value;
        QString key;     // input number + pointer
        QString text;    // subordinate lines joined by CR, with relative levels
        qint64 detailPriority = 0;
        QString detail;
        QVarLengthArray<Citation *, 4> nested; // citations of pointer lines closed inside this one
        bool link = false;
    };

    void process(const Line &line);
    bool expandGedcom1Line(const ParsedLine &line);
    bool gedcom1Link(const Line &line);
    bool gedcom20Link(const Line &line);
    bool linkLine(const Line &line);

    void beginRecord(const Line &line);
    void event(const Line &line);

    void startLinkMode(int level, QStringView tag);
    void endLinkMode();
    void pushPointer(const Line &line);
    void addSubordinateLine(const Line &line);
    void closePointersFrom(int level);
    void closeTopPointer();
    void flushEvent();
    void clearEvent();
    void finishText();
    void applyEventFamilies();

    // Appends a line to the event; returns where its value begins in the event text.
    qsizetype appendEventLine(int level, QStringView tag, QStringView value, QStringView pointer);
    void commitEvents();
    StoredText firstDate();
    StoredText firstPlace();
    // References that take the event's first date or place (known when asked): filled when the event
    // is stored, with the part of its lines that holds them, so that the text is kept once. The
    // summary fields wait for it the same way (m_summaryWanted).
    void wantFirstDate(StoredText *field);
    void wantFirstPlace(StoredText *field);
    void fillWantedFields(StoredText lines);
    StoredText datePart(StoredText lines);
    const QString &intern(QStringView text);
    const QString &keyFor(QStringView pointer);
    void setKey(QString &key, QStringView pointer) const;
    Citation *placeCitation(QStringView place);
    QString placeExtra() const;
    RefOwner recordOwner();
    void setStructure(Structure0 *structure);
    QString displayText(const QString &tag);
    // The text and value of a reference made from the current event: its typed text when the
    // event's value holds joined TYPE, ROLE or RELA parts, else the tag's display text and the value.
    std::pair<QString, QString> eventTextAndValue();
    QString customText(const char *key, const char *fallback) const;

    ModelBuilder m_builder;
    const TextSource *m_texts;
    NamelessNamer m_namer;
    std::function<bool()> m_keepGoing;
    LegacyLinks m_legacy;
    ReaderLog *m_log = nullptr;
    QString m_inputPrefix = QStringLiteral("1");
    QString m_fileName;
    QString m_firstPersonKey;
    QHash<QString, QString> m_displayTexts;
    QSet<QString> m_interned;                   // tags and record types, shared by every use
    QString m_recentInterned[64];
    QHash<QString, Citation *> m_placeCitations; // place name → its citation, for this input
    QString m_keyBuffer;
    QString m_unspecifiedSource;
    QString m_unspecifiedPlace;
    bool m_gedcom1 = false;
    bool m_gedcom20 = false;

    // The record being read.
    QString m_recordType;
    Indi *m_person = nullptr;
    Fam *m_family = nullptr;
    Structure0 *m_structure = nullptr;
    Citation *m_structureCitation = nullptr; // owns the references made from m_structure
    Structure0 *m_header = nullptr;
    int m_births = 0, m_deaths = 0, m_marriages = 0, m_divorces = 0;
    bool m_birthDateTaken = false, m_deathDateTaken = false, m_marriageDateTaken = false, m_divorceDateTaken = false;
    bool m_sexSeen = false;
    qint64 m_titlePriority = 0;
    bool m_placeDefinition = false;
    std::vector<std::pair<QString, QString>> m_eventFamilies; // (event tag, family key) of the person

    // The events of the record read so far, stored together when the record ends.
    std::vector<TEventLines> m_recordEvents;

    // The event being collected.
    QString m_level1Tag;
    QString m_level1Value;
    TextBuffer m_event;
    // The first DATE and PLAC values of the event, where they stand in m_event; made strings only
    // when something keeps them apart from the event.
    qsizetype m_firstDateAt = -1, m_firstDateLength = 0;
    qsizetype m_firstPlaceAt = -1, m_firstPlaceLength = 0;
    StoredText m_firstDate;
    StoredText m_firstPlace;
    std::vector<StoredText *> m_dateWanted;
    std::vector<StoredText *> m_placeWanted;
    // The record's summary fields that take them (through ModelBuilder's setters).
    enum SummaryWanted : quint8 { Birthdate = 1, Deathdate = 2, Birthplace = 4, MarriageDate = 8, DivorceDate = 16 };
    quint8 m_summaryWanted = 0;
    qsizetype m_placeLineEnd = -1;     // where the event's first level-2 PLAC line ends in m_event
    Citation *m_placeCitation = nullptr;
    QString m_gedcom1Event;             // the event a GEDCOM 1 date or place line opened
    QString m_gedcom20Spouse;           // the spouse an RFN under HUSB or WIFE named

    // Open pointer lines; entries above m_depth are kept for their buffers.
    std::vector<OpenPointer> m_stack;
    int m_depth = 0;
    bool m_linkMode = false;
};

} // namespace telvor
