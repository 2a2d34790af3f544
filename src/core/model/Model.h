#pragma once

#include "NaryTree.h"
#include "RecordArena.h"
#include "RecordIndex.h"
#include "SpanStore.h"
#include "Records.h"
#include "ReportRecords.h"
#include "TextStore.h"

#include <QString>

#include <functional>
#include <vector>

namespace telvor {

// The model of one load: every record of every input, kept by key in ordered indexes, plus the
// bookkeeping of the report currently built from it.
//
// Ownership: the model owns every record. Each kind lives in a store of its own (RecordArena)
// and is freed with the whole store; the indexes (NaryTree) and all pointers between records only
// refer. Links (TIndiFam) belong to their family, EventRefs to the chain of the citation they
// cite; LinkInfo and report-line lists only refer. The report's records live in a separate store
// that ClearReportState empties without touching the loaded records.
//
// Event text: the Lines and SDate of the events the reader builds, a person's first name, and the
// dates and places taken from events (Birthdate, Birthplace, Deathdate, MarriageDate, DivorceDate,
// Changed, and the FirstDate and FirstPlace of references) are kept in the model's text store
// (KeepText) and refer to it without owning it, so they are valid until FreeModel like every other
// part of a record; whoever keeps such a text beyond the model copies it first.
//
// Citation handles: a citation's handle is its creation number + 1 (1, 2, …), written in decimal
// into event lines. Records are never removed while the model lives, so a handle names the same
// citation until FreeModel.
class Model {
public:
    Model() = default;
    ~Model();
    Model(const Model &) = delete;
    Model &operator=(const Model &) = delete;

    struct PersonKey {
        const QString &operator()(const Indi &record) const { return record.IndiKey; }
    };
    struct FamilyKey {
        const QString &operator()(const Fam &record) const { return record.FamKey; }
    };
    struct StructureKey {
        const QString &operator()(const Structure0 &record) const { return record.SKey; }
    };
    struct StructureTypeKey {
        const QString &operator()(const Structure0Type &record) const { return record.SType; }
    };
    struct CitationKey {
        const QString &operator()(const Citation &record) const { return record.CKey; }
    };


    // Records by key (RecordIndex.h): lookups at once, walks in key order.
    RecordIndex<Indi, PersonKey> PersonTree;
    RecordIndex<Fam, FamilyKey> FamilyTree;
    RecordIndex<Structure0, StructureKey> StructureTree;
    RecordIndex<Structure0Type, StructureTypeKey> StructureTypeTree;
    RecordIndex<Citation, CitationKey> CitationTree;
    NaryTree<NameIndexDataRec> NameIndexTree;

    // The report's sections in order (head, tail, count).
    ReportSectionRec *FirstReportSection = nullptr;
    ReportSectionRec *LastReportSection = nullptr;
    int ReportSectionCount = 0;

    // Numbers duplicate ids and generated records across the whole load. The load driver resets
    // it at the start of each reload; InitModel and FreeModel leave it alone.
    int DuplicateCounter = 0;
    int NextDuplicateNumber() { return ++DuplicateCounter; }

    // Ready for a load: all indexes empty (frees what an earlier load left).
    void InitModel();
    // Frees every loaded record and empties the indexes. The report state is not touched: clear it
    // first (ClearReportState), as its lines point at the records.
    void FreeModel();
    // The load is done with for good (its driver goes): runs the report-clear hooks and frees every
    // record, without resetting the report's fields of each record first or handing the freed heap
    // back to the system, which take time and serve only a load that follows.
    void Discard();
    // Sorts the records an input added into the ordered indexes, calling pulse now and then (see
    // RecordIndex::SettleInPieces); the first walk would otherwise do it all at once.
    void SettleIndexes(const std::function<void()> &pulse);
    // Ready for a report: an empty name index and section list.
    void InitReportState();
    // Forgets the current report: runs the report-clear hooks (the report view, its contents tree,
    // the section maps), frees the sections with their lines, every person's line list and the
    // name index, and resets the per-report fields of every record.
    void ClearReportState();
    // Registers something to clear first whenever the report state is cleared, such as the report
    // view and its contents tree, which live outside the core.
    void AddReportClearHook(std::function<void()> hook);

    Indi *FindPerson(QStringView key);
    Fam *FindFamily(QStringView key);
    // The person of key, created when absent: not yet read (HasData false), sex unknown, to do,
    // no ancestral loop, no events, no links.
    Indi *FindOrCreatePerson(const QString &key);
    // The family of key, created when absent: not yet read, to do on both counts, no events.
    Fam *FindOrCreateFamily(const QString &key);
    // The record of key, created empty (HasData false) when absent.
    Structure0 *FindOrCreateStructure(const QString &key);
    // The record type, created with an empty order list when absent.
    Structure0Type *FindOrCreateStructureType(const QString &type);
    // The citation of key, created empty when absent (no detail text, no references).
    Citation *FindOrCreateCitationRecord(const QString &key);
    // The citation with this handle, or nullptr.
    Citation *CitationByHandle(qint64 handle) const;

    // A new link between person and family; putting it into the four lists is the caller's work.
    TIndiFam *CreateLink(TIndiFamLink kind, Indi *person, Fam *family);
    // The link's detail, made empty when it has none yet.
    TIndiFamDetail *DetailOf(TIndiFam *link)
    {
        if (!link->Detail)
            link->Detail = m_linkDetails.Create();
        return link->Detail;
    }
    // A new reference to cited, put at the head of its chain (RefOrder -1, all else empty).
    EventRef *CreateEventRef(Citation *cited);
    // Puts ref at the head of an owner's LinkInfo list.
    void PrependLinkInfo(ReferenceList<EventRef> &list, EventRef *ref);

    // Appends count events to a record's list (kept until FreeModel). A list that outgrows its room
    // moves to a larger run; the runs a record fills at once (as the reader does) fit exactly.
    void AppendEvents(EventList &list, const TEventLines *events, qsizetype count);
    void AppendEvent(EventList &list, const TEventLines &event) { AppendEvents(list, &event, 1); }

    // text kept until FreeModel, as a string that refers to the model's store (see above).
    QString KeepText(QStringView text) { return m_texts.keep(text); }
    // The same as a StoredText, the compact form records hold.
    StoredText StoreText(QStringView text) { return m_texts.store(text); }

    // A new section appended to the report's section list.
    ReportSectionRec *AppendReportSection();
    // A new, unlinked report line.
    ReportIndiRec *CreateReportLine();
    // Appends line to the person's list of report lines.
    void AppendReportLineOf(Indi *person, ReportIndiRec *line);
    // The name-index entry of key, created empty when absent.
    NameIndexDataRec *FindOrCreateNameIndexEntry(const QString &key);

    // How many records of each kind were created (for diagnostics and the report trailer).
    qsizetype PersonCount() const { return m_persons.Size(); }
    qsizetype FamilyCount() const { return m_families.Size(); }
    qsizetype LinkCount() const { return m_links.Size(); }
    qsizetype CitationCount() const { return m_citations.Size(); }
    qsizetype EventRefCount() const { return m_eventRefs.Size(); }
    qsizetype ReportLineCount() const { return m_reportLines.Size(); }

private:
    // Frees every record and the report's; trimHeap hands a large load's freed heap back to the system.
    void freeRecords(bool trimHeap);
    void runReportClearHooks();
    // Loaded records.
    RecordArena<Indi> m_persons;
    RecordArena<Fam> m_families;
    RecordArena<TIndiFam> m_links;
    RecordArena<TIndiFamDetail> m_linkDetails;
    RecordArena<Structure0> m_structures;
    RecordArena<Structure0Type> m_structureTypes;
    RecordArena<Citation> m_citations;
    RecordArena<EventRef> m_eventRefs;
    RecordArena<ReferenceNode<EventRef>> m_linkInfoNodes;
    TextStore m_texts;
    SpanStore<TEventLines> m_events;

    // The current report's records.
    RecordArena<ReportSectionRec> m_reportSections;
    RecordArena<ReportIndiRec> m_reportLines;
    RecordArena<ReferenceNode<ReportIndiRec>> m_reportLineNodes;
    RecordArena<NameIndexDataRec> m_nameIndexEntries;

    std::vector<std::function<void()>> m_reportClearHooks;
};

} // namespace telvor
