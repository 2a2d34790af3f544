#include "ReferenceAnalysis.h"

#include "model/Model.h"
#include "model/Places.h"
#include "model/SortInPieces.h"
#include "texts/TextSource.h"
#include "texts/TextUtils.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <vector>

namespace telvor {

namespace {

constexpr QChar CR = u'\r';
constexpr QChar PartSeparator = QChar(0x1E);
// Records, citations or sections between two progress and stop checks; the progress hook is cheap.
constexpr int ProgressEvery = 128;

bool isPlaceType(QStringView type) { return type == u"PLAC"; }
// The inputs' headers, submitters and submissions are listed whether or not anything refers to them.
bool isShownAlways(QStringView type) { return type == u"HEAD" || type == u"SUBM" || type == u"SUBN"; }

// The input number that leads a key part ("2" of "2@S3@"); -1 when there is none.
int leadingInputNumber(QStringView keyPart)
{
    qsizetype end = 0;
    while (end < keyPart.size() && end < 9 && keyPart[end].isDigit() && keyPart[end].unicode() < 128)
        ++end;
    return end == 0 ? -1 : keyPart.left(end).toInt();
}

// The tag a key's first line names after the id (SOUR of 2@S9@SOUR).
QString citingTag(const QString &firstLine, qsizetype afterId)
{
    qsizetype end = afterId;
    while (end < firstLine.size() &&
           (firstLine[end].isLetterOrNumber() || firstLine[end] == u'_') && firstLine[end].unicode() < 128)
        ++end;
    return firstLine.mid(afterId, end - afterId);
}

class Analysis {
public:
    Analysis(Model &model, const TextSource &texts, const ReferenceAnalysisSettings &settings)
        : m_model(model), m_texts(texts), m_settings(settings)
    {
    }

    ReferenceAnalysisCounts run()
    {
        resetReportFields();
        if (running())
            tieCitations();
        if (running())
            tieRemainingCitations();
        if (running())
            numberReferences();
        if (running())
            orderRecords();
        if (running())
            giveDisplayIds();
        if (running())
            orderReferenceLists();
        m_counts.stopped = !running();
        return m_counts;
    }

private:
    bool running()
    {
        if (m_stopped)
            return false;
        if (m_settings.keepGoing && !m_settings.keepGoing())
            m_stopped = true;
        return !m_stopped;
    }
    // One more record or citation of the step; true while the run goes on.
    bool tick()
    {
        if (++m_ticks % ProgressEvery != 0)
            return true;
        if (m_settings.progress)
            m_settings.progress();
        return running();
    }

    void resetReportFields()
    {
        m_model.CitationTree.ForEach([this](const QString &, Citation *citation) {
            tick(); // a stop is seen by the next step
            citation->StructType.clear();
            citation->StructLoc = nullptr;
            citation->CNum.clear();
            citation->ERSorted = false;
            for (EventRef *ref = citation->EventRefs; ref; ref = ref->NextEventRef)
                ref->RefOrder = -1;
        });
        m_model.StructureTree.ForEach([this](const QString &, Structure0 *record) {
            tick();
            record->SNum.clear();
        });
        m_model.StructureTypeTree.ForEach([](const QString &, Structure0Type *type) { type->StructOrder.clear(); });
    }

    // The citations whose keys begin with the record's key part cite it. A place's part is a whole
    // place name, which may begin a longer one ("0Paris" and "0Paris, France"): a place is cited
    // only by citations whose first line is its name.
    template <class Visit>
    void forEachCitationOf(const QString &type, const QString &part, Visit &&visit)
    {
        const bool place = isPlaceType(type);
        for (auto at = m_model.CitationTree.LowerBound(part); at != m_model.CitationTree.end(); ++at) {
            const QString &key = at.key();
            if (!key.startsWith(part))
                break;
            if (place && key.size() > part.size() && key[part.size()] != CR)
                continue;
            visit(*at);
        }
    }

    void tieCitations()
    {
        m_model.StructureTree.ForEach([this](const QString &key, Structure0 *record) {
            if (m_stopped || !tick())
                return;
            const QString type = RecordTypeOf(key);
            if (type == u"HEAD" || type == u"TRLR")
                return;
            forEachCitationOf(type, RecordKeyPart(key), [&](Citation *citation) {
                tick();
                citation->StructType = type;
                citation->StructLoc = record;
            });
        });
    }

    void tieRemainingCitations()
    {
        for (auto at = m_model.CitationTree.begin(); at != m_model.CitationTree.end(); ++at) {
            if (!tick())
                return;
            Citation *citation = *at;
            if (!citation->StructType.isEmpty())
                continue;
            const QString firstLine = CitationFirstLine(citation->CKey);
            if (firstLine.startsWith(u'0')) {
                citation->StructType = QStringLiteral("PLAC");
                citation->StructLoc = findOrCreate(QStringLiteral("PLAC!") + firstLine, m_counts.placesCreated);
                continue;
            }
            const QString id = UpToSecondAt(firstLine);
            if (!id.contains(u'@')) {
                citation->StructType = QStringLiteral("HEAD");
                citation->StructLoc = m_model.FindOrCreateStructure(QStringLiteral("HEAD!") + firstLine);
                continue;
            }
            if (m_model.FindPerson(id)) {
                citation->StructType = QStringLiteral("INDI");
                continue;
            }
            if (m_model.FindFamily(id)) {
                citation->StructType = QStringLiteral("FAM");
                continue;
            }
            // A pointer to a record that no input has: a placeholder that says what was pointed at.
            Structure0 *record = findOrCreate(QStringLiteral("UNDEF!") + id, m_counts.undefinedCreated);
            if (record->SText.isEmpty()) {
                const qsizetype first = id.indexOf(u'@');
                QString tag = citingTag(firstLine, id.size());
                if (tag.isEmpty())
                    tag = tagOfFirstReference(*citation);
                const QString label = tag.isEmpty() ? QString() : WithColon(m_texts.customText(tag));
                record->SText = label + id.mid(first + 1, id.size() - first - 2);
            }
            citation->StructType = QStringLiteral("UNDEF");
            citation->StructLoc = record;
        }
    }

    // A plain pointer's key does not name its tag: the line that holds the citation's handle does.
    QString tagOfFirstReference(const Citation &citation)
    {
        const EventRef *ref = citation.EventRefs;
        if (!ref)
            return {};
        const EventList *events = nullptr;
        if (const Indi *person = ref->SourceIndi())
            events = &person->EventLines;
        else if (const Fam *family = ref->SourceFam())
            events = &family->EventLines;
        else if (const Citation *owner = ref->SourceCitation(); owner && owner->StructLoc)
            events = &owner->StructLoc->EventLines;
        if (!events)
            return {};
        const QString handle = QChar(0x1E) + QString::number(citation.Handle);
        for (const TEventLines &event : *events) {
            const QStringView lines = event.Lines.view();
            for (qsizetype at = lines.indexOf(handle); at >= 0; at = lines.indexOf(handle, at + 1)) {
                const qsizetype end = at + handle.size();
                if (end < lines.size() && lines[end].isDigit())
                    continue;
                // "1 SOUR " + handle: the word before the handle.
                qsizetype tagEnd = at;
                while (tagEnd > 0 && lines[tagEnd - 1] == u' ')
                    --tagEnd;
                qsizetype tagStart = tagEnd;
                while (tagStart > 0 && lines[tagStart - 1] != u' ' && lines[tagStart - 1] != CR)
                    --tagStart;
                return lines.mid(tagStart, tagEnd - tagStart).toString();
            }
        }
        return {};
    }

    Structure0 *findOrCreate(const QString &key, qint64 &created)
    {
        if (Structure0 *record = m_model.StructureTree.Lookup(key))
            return record;
        ++created;
        return m_model.FindOrCreateStructure(key);
    }

    bool isHidden(const EventRef *ref)
    {
        const QStringView tag = ref->EventTag.view();
        if (tag.isEmpty())
            return false;
        auto known = m_printed.constFind(tag.toString());
        if (known == m_printed.cend())
            known = m_printed.insert(tag.toString(), m_texts.isCustomTextPrinted(tag.toString()));
        return !*known;
    }

    // The citation holding the references made from inside a record (its key is the record's key part).
    Citation *ownCitation(const Citation *cited)
    {
        const Structure0 *record = cited->StructLoc;
        if (!record)
            return nullptr;
        return m_model.CitationTree.Lookup(RecordKeyPart(record->SKey));
    }

    // Pushes the references of a list so that they pop in the order they were made: the list is
    // newest first, so the oldest ends on top.
    void pushReferences(const ReferenceList<EventRef> &list)
    {
        for (EventRef *ref : list)
            m_stack.push_back(ref);
    }

    // Numbers the references of a list, and depth first the references made by each record cited for
    // the first time. The stack is the analysis's own, so a chain of any length is handled like a short one.
    void numberList(const ReferenceList<EventRef> &list)
    {
        pushReferences(list);
        while (!m_stack.empty()) {
            EventRef *ref = m_stack.back();
            m_stack.pop_back();
            if (ref->RefOrder >= 0)
                continue; // a record reached again through a loop of references
            ref->RefOrder = ++m_counter;
            ++m_counts.references;
            Citation *cited = ref->CitationLoc;
            if (!cited)
                continue;
            const bool hidden = isHidden(ref);
            if (hidden)
                ++m_counts.hiddenReferences;
            const bool counted = cited->StructType != u"INDI" && cited->StructType != u"FAM";
            Structure0 *record = counted ? cited->StructLoc : nullptr;
            const bool first = record && record->NumRefs + record->NumHiddenRefs == 0;
            (hidden ? cited->NumHiddenRefs : cited->NumRefs) += 1;
            if (record)
                (hidden ? record->NumHiddenRefs : record->NumRefs) += 1;
            if (first) {
                if (Citation *own = ownCitation(cited))
                    pushReferences(own->LinkInfo);
            }
        }
    }

    void numberReferences()
    {
        QSet<const Fam *> familiesDone;
        for (const ReportSectionRec *section = m_model.FirstReportSection; section; section = section->NextReportSection) {
            if (!tick())
                return;
            for (const ReportIndiRec *line = section->FirstReportLineLoc; line; line = line->NextLineLoc) {
                if (!line->Loc)
                    continue;
                if (line->PrimaryRef)
                    numberList(line->Loc->LinkInfo);
                if (line->FamInfoLoc && !familiesDone.contains(line->FamInfoLoc)) {
                    familiesDone.insert(line->FamInfoLoc);
                    numberList(line->FamInfoLoc->LinkInfo);
                }
            }
        }
        numberHeaderReferences();
        if (!m_settings.allRecords)
            return;
        for (auto at = m_model.CitationTree.begin(); at != m_model.CitationTree.end(); ++at) {
            if (!tick())
                return;
            Citation *citation = *at;
            if (citation->NumRefs + citation->NumHiddenRefs == 0)
                numberList(citation->LinkInfo);
        }
    }

    // Every input's header is shown, so what it refers to (its submitter, submission, notes) is referred
    // to as well, after everything the family sections refer to.
    void numberHeaderReferences()
    {
        const QString prefix = QStringLiteral("HEAD!");
        std::vector<Citation *> owners;
        for (auto at = m_model.StructureTree.LowerBound(prefix); at != m_model.StructureTree.end(); ++at) {
            if (!at.key().startsWith(prefix))
                break;
            if (Citation *own = m_model.CitationTree.Lookup(RecordKeyPart(at.key())))
                owners.push_back(own);
        }
        for (Citation *own : owners)
            numberList(own->LinkInfo);
    }

    bool inputChecked(const QString &type, const Structure0 &record)
    {
        if (isPlaceType(type))
            return record.NumRefs + record.NumHiddenRefs > 0 || record.HasData;
        if (!m_settings.isInputChecked)
            return true;
        const int input = leadingInputNumber(QStringView(record.SKey).mid(type.size() + 1));
        return input < 0 || m_settings.isInputChecked(input);
    }

    // Whether a numbered reference to the record was made from inside the record itself.
    bool referredByItself(const QString &type, const Structure0 &record)
    {
        bool found = false;
        forEachCitationOf(type, RecordKeyPart(record.SKey), [&](Citation *citation) {
            for (const EventRef *ref = citation->EventRefs; ref && !found; ref = ref->NextEventRef) {
                const Citation *owner = ref->SourceCitation();
                found = ref->RefOrder >= 0 && owner && owner->StructLoc == &record;
            }
        });
        return found;
    }

    void sortList(const QString &type, std::vector<std::pair<QString, QString>> &entries)
    {
        if (entries.size() > 1 && type != u"HEAD") {
            // Headers stay in key order: their running numbers would sort "10" before "2".
            std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
            keys.reserve(entries.size());
            for (qsizetype i = 0; i < qsizetype(entries.size()); ++i)
                keys.emplace_back(m_collator.sortKey(entries[size_t(i)].first), i);
            std::stable_sort(keys.begin(), keys.end(),
                             [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
            std::vector<std::pair<QString, QString>> sorted;
            sorted.reserve(entries.size());
            for (const auto &key : keys)
                sorted.push_back(std::move(entries[size_t(key.second)]));
            entries.swap(sorted);
        }
        if (Structure0Type *order = m_model.StructureTypeTree.Lookup(type)) {
            order->StructOrder.reserve(qsizetype(entries.size()));
            for (auto &entry : entries)
                order->StructOrder.append(std::move(entry.second));
        }
        entries.clear();
    }

    // The type's order list, found or made empty; a type the tag table lacks is registered as a tag.
    void addStructureType(const QString &type)
    {
        m_model.FindOrCreateStructureType(type)->StructOrder.clear();
        if (m_settings.registerTag)
            m_settings.registerTag(type);
    }

    void orderRecords()
    {
        m_collator = QCollator(QLocale());
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_collator.setNumericMode(false);
        QString currentType;
        bool haveType = false;
        qint64 running = 0;
        std::vector<std::pair<QString, QString>> entries; // sort text, record key
        // Records may be created below (the types), never structures: a walk of the structures is safe.
        std::vector<Structure0 *> records;
        records.reserve(size_t(m_model.StructureTree.Count()));
        m_model.StructureTree.ForEach([&](const QString &, Structure0 *record) { records.push_back(record); });
        for (Structure0 *record : records) {
            if (!tick())
                return;
            const QString &key = record->SKey;
            const QString type = RecordTypeOf(key);
            if (type == u"INDI" || type == u"FAM")
                continue;
            if (!haveType || type != currentType) {
                if (haveType)
                    sortList(currentType, entries);
                currentType = type;
                haveType = true;
                running = 0;
                addStructureType(type);
            }
            const QString prefix = DisplayIdPrefix(type);
            record->SNum = type == u"HEAD" ? u'F' + RecordKeyPart(key) : prefix + u'-';
            const int refs = record->NumRefs + record->NumHiddenRefs;
            // A note or object cited once is written where it is cited, unless that is inside itself.
            const bool inPlace = (type == u"NOTE" || type == u"OBJE") && refs == 1 && !referredByItself(type, *record);
            const bool listed = inputChecked(type, *record) &&
                                (refs > 0 || isShownAlways(type) || m_settings.allRecords) && !inPlace;
            if (!listed)
                continue;
            ++running;
            ++m_counts.recordsListed;
            QString sortText;
            if (type == u"HEAD")
                sortText = QStringLiteral("HEAD") + PartSeparator + QString::number(running);
            else if (isPlaceType(type))
                sortText = QStringLiteral("PLAC") + PartSeparator + PlaceSortKey(key.mid(6));
            else if (type == u"_EVDEF")
                sortText = NaturalKey(FieldOf(key, u'#', 2));
            else
                sortText = type + PartSeparator + NaturalKey(record->SText + u' ' + QString::number(running)) + PartSeparator;
            entries.emplace_back(std::move(sortText), key);
        }
        if (haveType)
            sortList(currentType, entries);
    }

    void giveDisplayIds()
    {
        std::vector<Structure0Type *> types;
        m_model.StructureTypeTree.ForEach([&](const QString &, Structure0Type *type) { types.push_back(type); });
        for (Structure0Type *recordType : types) {
            const QString &type = recordType->SType;
            const QString prefix = DisplayIdPrefix(type);
            int counter = 0;
            for (const QString &key : std::as_const(recordType->StructOrder)) {
                if (!tick())
                    return;
                Structure0 *record = m_model.StructureTree.Lookup(key);
                if (!record)
                    continue;
                const bool referred = record->NumRefs > 0 || isShownAlways(type) || m_settings.allRecords;
                if (type == u"HEAD")
                    record->SNum = u'F' + RecordKeyPart(key);
                else
                    record->SNum = referred ? prefix + QString::number(++counter) : prefix + u'-';
                int detailed = 0;
                forEachCitationOf(type, RecordKeyPart(key), [&](Citation *citation) {
                    tick(); // one record may have most of the citations; a stop is seen at the next record
                    if (citation->StructLoc != record || !citation->CNum.isEmpty())
                        return;
                    if (!HasCitationDetails(citation->CKey)) {
                        citation->CNum = record->SNum;
                    } else if (citation->NumRefs + citation->NumHiddenRefs > 0) {
                        citation->CNum = (citation->NumRefs > 0 || m_settings.allRecords)
                                             ? record->SNum + u'-' + QString::number(++detailed)
                                             : record->SNum + QStringLiteral("--");
                    }
                });
            }
        }
        // Citations of records that are not listed take their record's id.
        m_model.CitationTree.ForEach([](const QString &key, Citation *citation) {
            if (citation->CNum.isEmpty() && citation->StructLoc)
                citation->CNum = citation->StructLoc->SNum + (HasCitationDetails(key) ? QStringLiteral("--") : QString());
        });
    }

    // Each citation's references in the order its reference list shows them: by date, event, value and
    // then the order the report shows them in (for a reference made inside another record, that
    // record's display id). The chain is relinked in that order here, once per report, so that the
    // writers only read it.
    void orderReferenceLists()
    {
        std::vector<std::pair<QString, EventRef *>> keys;
        m_model.CitationTree.ForEach([&](const QString &, Citation *citation) {
            if (m_stopped || !tick())
                return;
            citation->ERSorted = true;
            if (!citation->EventRefs || !citation->EventRefs->NextEventRef)
                return;
            keys.clear();
            for (EventRef *ref = citation->EventRefs; ref; ref = ref->NextEventRef) {
                if (!tick())
                    return;
                keys.emplace_back(referenceSortKey(*ref), ref);
            }
            // A source cited by most of a large file has millions of references: sorted in runs,
            // then merged, with window events and Stop let in between.
            const auto keepGoing = [this] {
                if (m_settings.progress)
                    m_settings.progress();
                return running();
            };
            if (!StableSortInPieces(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; },
                                    16384, keepGoing))
                return;
            EventRef *head = nullptr;
            for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
                it->second->NextEventRef = head;
                head = it->second;
            }
            citation->EventRefs = head;
        });
    }

    static QString referenceSortKey(const EventRef &ref)
    {
        const Citation *owner = ref.SourceCitation();
        const QString number = NaturalKey(owner ? owner->CNum : QString::number(std::max(ref.RefOrder, 0)));
        const QStringView date = ref.FirstDate.view();
        const QStringView event = ref.EventText.view();
        const QStringView value = ref.OptValue.view();
        QString key;
        key.reserve(date.size() + event.size() + value.size() + number.size() + 3);
        key.append(date).append(u',').append(event).append(u',').append(value).append(u',').append(number);
        return key;
    }

    Model &m_model;
    const TextSource &m_texts;
    const ReferenceAnalysisSettings &m_settings;
    ReferenceAnalysisCounts m_counts;
    QHash<QString, bool> m_printed;
    std::vector<EventRef *> m_stack;
    QCollator m_collator;
    int m_counter = 0;
    qint64 m_ticks = 0;
    bool m_stopped = false;
};

} // namespace

QString RecordTypeOf(const QString &structureKey)
{
    const qsizetype bang = structureKey.indexOf(u'!');
    return bang < 0 ? structureKey : structureKey.left(bang);
}

QString RecordKeyPart(const QString &structureKey) { return structureKey.mid(structureKey.indexOf(u'!') + 1); }

bool HasCitationDetails(const QString &citationKey) { return citationKey.contains(CR); }

QString CitationFirstLine(const QString &citationKey)
{
    const qsizetype cr = citationKey.indexOf(CR);
    return cr < 0 ? citationKey : citationKey.left(cr);
}

QString UpToSecondAt(const QString &key)
{
    const qsizetype first = key.indexOf(u'@');
    const qsizetype second = first < 0 ? -1 : key.indexOf(u'@', first + 1);
    return second < 0 ? key : key.left(second + 1);
}

QString DisplayIdPrefix(const QString &type)
{
    if (type == u"NOTE" || type == u"OBJE" || type == u"REPO" || type == u"SOUR")
        return type.left(1);
    if (type.startsWith(u'_'))
        return type.mid(1);
    return type;
}

ReferenceAnalysisCounts AnalyseReferences(Model &model, const TextSource &texts, const ReferenceAnalysisSettings &settings)
{
    return Analysis(model, texts, settings).run();
}

} // namespace telvor
