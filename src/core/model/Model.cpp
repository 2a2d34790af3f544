#include "Model.h"

#include <algorithm>
#include <limits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace telvor {

namespace {

// Find-or-create on one record index. A new record's key is kept in the text store, where it costs
// its characters and no allocation; the record and the index share it.
template <class T, class KeyOf, class Create>
T *findOrCreate(RecordIndex<T, KeyOf> &index, TextStore &texts, const QString &key, Create &&create)
{
    if (T *found = index.Lookup(key))
        return found;
    T *record = create(texts.keep(key));
    index.AddNew(record);
    return record;
}

} // namespace

Model::~Model()
{
    FreeModel();
}

void Model::InitModel()
{
    FreeModel();
}

void Model::SettleIndexes(const std::function<void()> &pulse)
{
    PersonTree.SettleInPieces(pulse);
    FamilyTree.SettleInPieces(pulse);
    StructureTree.SettleInPieces(pulse);
    StructureTypeTree.SettleInPieces(pulse);
    CitationTree.SettleInPieces(pulse);
}

void Model::FreeModel() { freeRecords(true); }

void Model::Discard()
{
    runReportClearHooks();
    freeRecords(false);
}

void Model::runReportClearHooks()
{
    for (const auto &hook : m_reportClearHooks)
        hook();
}

void Model::freeRecords(bool trimHeap)
{
    // The report's records point into the model; they go too, so nothing is left dangling even
    // when the report state was not cleared first.
    NameIndexTree.Clear();
    FirstReportSection = nullptr;
    LastReportSection = nullptr;
    ReportSectionCount = 0;
    m_reportLineNodes.Clear();
    m_reportLines.Clear();
    m_reportSections.Clear();
    m_nameIndexEntries.Clear();

    PersonTree.Clear();
    FamilyTree.Clear();
    StructureTree.Clear();
    StructureTypeTree.Clear();
    CitationTree.Clear();

    m_linkInfoNodes.Clear();
    m_eventRefs.Clear();
    m_citations.Clear();
    m_structureTypes.Clear();
    m_structures.Clear();
    m_linkDetails.Clear();
    m_links.Clear();
    m_families.Clear();
    m_persons.Clear();
    // A large load leaves many megabytes of small freed pieces in the heap; they go back to the
    // system now rather than staying with the program until the next load reuses them. A small
    // model skips it: trimming walks the whole heap.
    const bool large = trimHeap && m_texts.bytes() >= qsizetype(16) * 1024 * 1024;
    m_texts.clear();
    m_events.clear();
#if defined(__GLIBC__)
    if (large)
        malloc_trim(0);
#else
    Q_UNUSED(large);
#endif
}

void Model::InitReportState()
{
    NameIndexTree.Clear();
    FirstReportSection = nullptr;
    LastReportSection = nullptr;
    ReportSectionCount = 0;
}

void Model::ClearReportState()
{
    runReportClearHooks();

    NameIndexTree.Clear();
    FirstReportSection = nullptr;
    LastReportSection = nullptr;
    ReportSectionCount = 0;
    m_reportLineNodes.Clear();
    m_reportLines.Clear();
    m_reportSections.Clear();
    m_nameIndexEntries.Clear();

    m_persons.ForEach([](Indi *person) {
        person->NextReportIndi = {};
        person->ToDo = true;
        person->FirstAncestralLoop = -1;
        person->RelativeTo = nullptr;
        person->Relationship.clear();
    });
    m_families.ForEach([](Fam *family) {
        family->ToDo = true;
        family->AncToDo = true;
        family->ReportIndiLoc = nullptr; // pointed at a line just freed
    });
    // Display ids, counts and reference numbers are the report's: the next reference analysis
    // gives them again only to what the next report shows.
    m_structures.ForEach([](Structure0 *structure) {
        structure->NumRefs = 0;
        structure->NumHiddenRefs = 0;
        structure->SNum.clear();
    });
    m_citations.ForEach([](Citation *citation) {
        citation->NumRefs = 0;
        citation->NumHiddenRefs = 0;
        citation->CNum.clear();
        citation->ERSorted = false;
    });
    m_eventRefs.ForEach([](EventRef *ref) { ref->RefOrder = -1; });
}

void Model::AddReportClearHook(std::function<void()> hook)
{
    m_reportClearHooks.push_back(std::move(hook));
}

Indi *Model::FindPerson(QStringView key)
{
    return PersonTree.Lookup(key);
}

Fam *Model::FindFamily(QStringView key)
{
    return FamilyTree.Lookup(key);
}

Indi *Model::FindOrCreatePerson(const QString &key)
{
    return findOrCreate(PersonTree, m_texts, key, [&](const QString &kept) {
        Indi *person = m_persons.Create();
        person->IndiKey = kept;
        return person;
    });
}

Fam *Model::FindOrCreateFamily(const QString &key)
{
    return findOrCreate(FamilyTree, m_texts, key, [&](const QString &kept) {
        Fam *family = m_families.Create();
        family->FamKey = kept;
        return family;
    });
}

Structure0 *Model::FindOrCreateStructure(const QString &key)
{
    return findOrCreate(StructureTree, m_texts, key, [&](const QString &kept) {
        Structure0 *structure = m_structures.Create();
        structure->SKey = kept;
        return structure;
    });
}

Structure0Type *Model::FindOrCreateStructureType(const QString &type)
{
    return findOrCreate(StructureTypeTree, m_texts, type, [&](const QString &kept) {
        Structure0Type *structureType = m_structureTypes.Create();
        structureType->SType = kept;
        return structureType;
    });
}

Citation *Model::FindOrCreateCitationRecord(const QString &key)
{
    return findOrCreate(CitationTree, m_texts, key, [&](const QString &kept) {
        Citation *citation = m_citations.Create();
        citation->CKey = kept;
        citation->Handle = int(m_citations.Size());
        return citation;
    });
}

Citation *Model::CitationByHandle(qint64 handle) const
{
    return m_citations.At(handle - 1);
}

TIndiFam *Model::CreateLink(TIndiFamLink kind, Indi *person, Fam *family)
{
    TIndiFam *link = m_links.Create();
    link->LinkType = kind;
    link->LinkToIndi = person;
    link->LinkToFam = family;
    return link;
}

EventRef *Model::CreateEventRef(Citation *cited)
{
    EventRef *ref = m_eventRefs.Create();
    ref->CitationLoc = cited;
    if (cited) {
        ref->NextEventRef = cited->EventRefs;
        cited->EventRefs = ref;
    }
    return ref;
}

void Model::AppendEvents(EventList &list, const TEventLines *events, qsizetype count)
{
    if (count <= 0)
        return;
    const qsizetype size = qsizetype(list.m_size) + count;
    Q_ASSERT(size <= qsizetype(std::numeric_limits<quint32>::max()));
    if (size > qsizetype(list.m_capacity)) {
        // A list that grows one by one doubles its room; the old run stays unused until FreeModel.
        const qsizetype capacity = list.m_size == 0 ? count : std::max(size, 2 * qsizetype(list.m_capacity));
        TEventLines *items = m_events.take(capacity);
        std::copy(list.m_items, list.m_items + list.m_size, items);
        list.m_items = items;
        list.m_capacity = quint32(capacity);
    }
    std::copy(events, events + count, list.m_items + list.m_size);
    list.m_size = quint32(size);
}

void Model::PrependLinkInfo(ReferenceList<EventRef> &list, EventRef *ref)
{
    ReferenceNode<EventRef> *node = m_linkInfoNodes.Create();
    node->Ref = ref;
    list.PushFront(node);
}

ReportSectionRec *Model::AppendReportSection()
{
    ReportSectionRec *section = m_reportSections.Create();
    if (LastReportSection)
        LastReportSection->NextReportSection = section;
    else
        FirstReportSection = section;
    LastReportSection = section;
    ++ReportSectionCount;
    return section;
}

ReportIndiRec *Model::CreateReportLine()
{
    return m_reportLines.Create();
}

void Model::AppendReportLineOf(Indi *person, ReportIndiRec *line)
{
    ReferenceNode<ReportIndiRec> *node = m_reportLineNodes.Create();
    node->Ref = line;
    person->NextReportIndi.PushBack(node);
}

NameIndexDataRec *Model::FindOrCreateNameIndexEntry(const QString &key)
{
    // Report state is rebuilt many times over one model, so its keys stay out of the model's store.
    if (NameIndexDataRec *found = NameIndexTree.Lookup(key))
        return found;
    NameIndexDataRec *entry = m_nameIndexEntries.Create();
    NameIndexTree.Add(key, entry);
    return entry;
}

} // namespace telvor
