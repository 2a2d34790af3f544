#pragma once

#include "AgeRemarks.h"
#include "FactWriter.h"
#include "RelativeItems.h"
#include "RelativeRegistry.h"
#include "Survivors.h"
#include "model/Names.h"
#include "model/Records.h"
#include "texts/ReportSettings.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace telvor {

class Model;
class ReportOutput;
class SectionLabels;
class TextSource;
struct Citation;
struct EventLine;
struct ReportIndiRec;

// Writes one person entry of a family section: the generation rule, the heading with the line's prefix
// and the person's name, a "see above" link for a line that is not the person's first, the id lines,
// and for the first line the person's events with those of the person's own families in date order,
// each with its place, date, age and checks, then the "would have been" or "as of" paragraph and the
// change line.
//
// Ownership: refers to the model, texts, output and labels it is given; they must outlive it. The
// writing state and the relatives of an entry are cleared when the entry ends.
class PersonEntryWriter {
public:
    PersonEntryWriter(Model &model, const TextSource &texts, ReportOutput &output, const SectionLabels &labels,
                      QString todayKey);
    ~PersonEntryWriter();

    void WritePersonEntry(const QString &sectionId);

    // A line that points to another record: a person, a family, a note or object written in place, or
    // a record named with its display id. The handle is a citation handle with optional U+001F details.
    void WriteRecordReference(int level, const QString &tag, const QString &handle, int paragraph);
    // A reference to a person or family that follows another with the same details continues it with a
    // comma; a new section starts afresh.
    void ForgetPreviousReference() { m_previousReference.clear(); }

    // Lines that belong to a citation (its detail lines) written as one event, at the given extra indent.
    void WriteLinesAsEvent(QStringView lines, int extraIndent);

    // Writes the list of what refers to a citation (the record sections' list), for the references to
    // the person at the end of an entry; without it the entry shows only the citing lines.
    using ReferenceListWriter = std::function<void(Citation &citation, int indent, int styleOffset)>;
    void setReferenceListWriter(ReferenceListWriter writer) { m_referenceList = std::move(writer); }

    FactWriter &facts() { return m_facts; }
    AgeRemarks &remarks() { return m_remarks; }
    const ReportSettings &settings() const { return m_settings; }

private:
    // How an event of the entry is written besides its own lines.
    struct EventContext {
        const Indi *other = nullptr; // the other spouse a family event names
        QString remarkTag;           // the tag the event remark takes ("MARR" for an own marriage)
        bool withSubLines = true;
        // A relative's event: after the event line " " + `lead` (the text of ~WTO or ~WOF) + " " + the
        // relation words + ": " and a remark about the relative at the event's date, about the couple
        // when `family` is set.
        const QString *lead = nullptr;
        QString words;
        const Indi *relative = nullptr;
        const Fam *family = nullptr;
        int options = 0;
        bool sameSex = false;
    };

    void collectItems(const Indi &person, std::vector<TSortEventLines> &items);
    void writeItem(const TSortEventLines &item, const Indi &person);
    void writeParentsItem(const TIndiFam &link, const QString &date);
    void writeRelativeParagraph(const QString &muteTag, const Indi &relative, QStringView date);
    void writeSurvivors(const Indi &person);
    void writeReferences(const Indi &person);
    void writeSelfRelation(const QString &code);
    void writeEventLines(QStringView lines, const Indi &person, const EventContext &context);
    void writeLine(const EventLine &line, int paragraph);
    void writeLifetimeEnd(const Indi &person);
    void writeChangeLine(const Indi &person, const ReportIndiRec &line);
    void writeInPlace(int level, const QString &type, const Citation &citation, const Structure0 &record);
    QString relationWord(const Indi &relative, bool capitalised);

    Model &m_model;
    const TextSource &m_texts;
    ReportOutput &m_output;
    const SectionLabels &m_labels;
    ReportSettings m_settings;
    PersonNames m_names; // reads its texts when made, as the settings are
    FactWriter m_facts;
    AgeRemarks m_remarks;
    RelativeRegistry m_relatives;
    RelativeItems m_relativeItems;
    SurvivorWriter m_survivors;
    ReferenceListWriter m_referenceList;
    QString m_previousReference;         // the citation key's tail of the last person or family reference
    bool m_nameWritten = false;          // the entry's first NAME event has been met
    int m_inPlaceDepth = 0;              // notes written in place inside notes
    // The parsed lines and sub-lines of the events being written, one set per nesting level (a note
    // written in place inside an event writes events of its own); kept for their capacity.
    struct SubLineGroup;
    struct EventScratch;
    std::vector<std::unique_ptr<EventScratch>> m_eventScratch;
    int m_eventDepth = 0;
    std::vector<TSortEventLines> m_items; // the entry's items, kept for their capacity
    LifetimeWindows m_windows;
    // Words of the relatives' events, read once as the settings are.
    QString m_wordTo;
    QString m_wordOf;
    QString m_wordWith;
    QString m_sexKey;      // "~TSEX" + the value, kept for its capacity
    QString m_sameSexYear; // the date key of the year same-sex marriages begin, made at the first need
};

} // namespace telvor
