#pragma once

#include "ReferenceList.h"
#include "TextStore.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The records of one load: persons, families, the links between them, every other level-0 record,
// citations with the references made to them, and the events of each record as text.
//
// Every record is owned by the Model (Model.h), which keeps each kind in a store of its own and
// frees them all together. Pointers between records only refer. Strings are empty when unset.
namespace telvor {

struct Indi;
struct Fam;
struct Citation;
struct EventRef;
struct ReportIndiRec;

// One event (level-1 structure) of a record: its lines joined by CR (pointer lines carry a
// citation handle after U+001E, citation details follow U+001F) and its first level-2 DATE,
// by which events sort ("z" for a header's summary lines). Both are kept in the model's text
// store; the date is usually a part of the lines.
struct TEventLines {
    StoredText SDate;
    StoredText Lines;
};

// The events of one record in order. The values live in the model's event store
// (Model::AppendEvents), so a record's list is one small field and no allocation of its own.
class EventList {
public:
    const TEventLines *begin() const { return m_items; }
    const TEventLines *end() const { return m_items + m_size; }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const TEventLines &operator[](qsizetype i) const { return m_items[i]; }
    const TEventLines &front() const { return m_items[0]; }
    const TEventLines &back() const { return m_items[m_size - 1]; }

private:
    friend class Model;
    TEventLines *m_items = nullptr;
    quint32 m_size = 0;
    quint32 m_capacity = 0;
};

// An event prepared for the report's sort of a record's events.
struct TSortEventLines {
    QString Sort1;
    QString SDate;
    int SNum = 0;
    QString Lines;
};

// One sub-line of an event, split for the report's sub-line list.
struct TLineInfo {
    QString LineSort;
    int ILevel = 0;
    QString Tag;
    QString OptVal;
    QString OptLink;
};

// Who named the link: FAMS and FAMC only the person's record, CHIL, HUSB and WIFE only the
// family's record; the three combined kinds both sides.
enum class TIndiFamLink : quint8 { FAMS, FAMC, CHIL, HUSB, WIFE, FAMS_HUSB, FAMS_WIFE, FAMC_CHIL };

// Whether a link of this kind joins a child to its parents' family (the person's FamC list and the
// family's Chil list) rather than a spouse to an own family (FamS and Spou).
constexpr bool IsChildLink(TIndiFamLink kind)
{
    return kind == TIndiFamLink::FAMC || kind == TIndiFamLink::CHIL || kind == TIndiFamLink::FAMC_CHIL;
}

// What few links have: detail lines and the event that named the family. Kept apart from the
// link (Model::DetailOf makes it) so that the hundreds of thousands of links without it stay small.
struct TIndiFamDetail {
    QString IndiDetail;
    QString FamDetail;
    QString IndiEventTag; // the person's event that names this family in a level-2 FAMC (e.g. "ADOP")
};

// One person–family link, in exactly one list of the person (FamC or FamS, chained by
// NextFamLink) and one of the family (Chil or Spou, chained by NextIndiLink). The family side
// owns it. Detail lines carry levels relative to the link line (one below it is level 3).
struct TIndiFam {
    TIndiFamLink LinkType = TIndiFamLink::FAMS;
    Indi *LinkToIndi = nullptr;
    Fam *LinkToFam = nullptr;
    TIndiFamDetail *Detail = nullptr; // nullptr while the link has none
    TIndiFam *NextIndiLink = nullptr;
    TIndiFam *NextFamLink = nullptr;
    // Bookkeeping of the builders (LinkLists.h), so that appending to a list and moving a link
    // within it cost the same for a family of 100,000 children as for one of three: the previous
    // link in the family's (person's) list; the first link of a list points at the last one.
    TIndiFam *PrevIndiLink = nullptr;
    TIndiFam *PrevFamLink = nullptr;

    const QString &IndiDetail() const { return Detail ? Detail->IndiDetail : NoDetail(); }
    const QString &FamDetail() const { return Detail ? Detail->FamDetail : NoDetail(); }
    const QString &IndiEventTag() const { return Detail ? Detail->IndiEventTag : NoDetail(); }

private:
    static const QString &NoDetail()
    {
        static const QString none;
        return none;
    }
};

// One person. A person only referred to exists with HasData false. The small fields stand
// together so that a person, of which a load may hold millions, wastes no room on padding.
struct Indi {
    QString IndiKey;
    StoredText GedcomNames; // every NAME value in order, joined by U+001E
    StoredText Birthdate;
    StoredText Birthplace;
    StoredText Deathdate;
    StoredText Changed;
    EventList EventLines;
    TIndiFam *FamC = nullptr; // parents' families
    TIndiFam *FamS = nullptr; // own families
    ReferenceList<EventRef> LinkInfo; // references made from this record, newest first
    ReferenceQueue<ReportIndiRec> NextReportIndi; // the person's lines in the current report
    Indi *RelativeTo = nullptr;
    QString Relationship;
    int FirstAncestralLoop = -1;
    int NumAncestorSpots = 0;
    QChar Sex = u' '; // a space while unknown
    bool HasData = false;
    bool Died = false;
    bool ToDo = true; // not yet placed in the current report
};

// One family. A family only referred to exists with HasData false.
struct Fam {
    QString FamKey;
    bool HasData = false;
    bool UseMarriedName = false;
    bool Married = false;
    StoredText MarriageDate;
    StoredText DivorceDate;
    StoredText Changed;
    EventList EventLines;
    TIndiFam *Chil = nullptr;
    TIndiFam *Spou = nullptr;
    ReferenceList<EventRef> LinkInfo;
    bool ToDo = true;    // not yet expanded in the current report
    bool AncToDo = true; // not yet used as a section or a step of an ancestor walk
    ReportIndiRec *ReportIndiLoc = nullptr; // the current report's line that shows the family
};

// Any other level-0 record, an input's header, an inline source or a place definition.
struct Structure0 {
    QString SKey;
    QString SNum; // display id in the current report
    bool HasData = false;
    int NumRefs = 0;
    int NumHiddenRefs = 0;
    QString OptValue;
    QString SText; // title text
    EventList EventLines;
};

// One record type seen in the model, with its records in report order.
struct Structure0Type {
    QString SType;
    QStringList StructOrder;
};

// One cited target: a record cited with given detail lines, a record as a whole, or a place.
struct Citation {
    QString CKey;
    QString CNum; // display id in the current report
    QString StructType;
    Structure0 *StructLoc = nullptr;
    int NumRefs = 0;
    int NumHiddenRefs = 0;
    QString CText;
    EventRef *EventRefs = nullptr; // owned chain, newest first, through NextEventRef
    bool ERSorted = false;
    ReferenceList<EventRef> LinkInfo; // references made from inside the cited record
    // The citation's handle in event lines: a positive decimal number, fixed for the model's
    // lifetime (Model::CitationByHandle turns it back).
    int Handle = 0;
};

// One reference to a Citation from an event or record. Owned by the cited citation's chain;
// the owner's LinkInfo list only refers to it.
struct EventRef {
    StoredText EventTag;
    StoredText EventText;
    StoredText OptValue;
    StoredText FirstDate;
    StoredText FirstPlace;
    StoredText CAnalysis;
    int RefOrder = -1;
    QChar SourceType = u' '; // owner kind: 'I' person, 'F' family, 'C' the citation of another record
    void *SourceLoc = nullptr;
    EventRef *NextEventRef = nullptr;
    Citation *CitationLoc = nullptr;

    // The owner is set with its kind so that the two cannot disagree.
    void SetSource(Indi *owner)
    {
        SourceType = u'I';
        SourceLoc = owner;
    }
    void SetSource(Fam *owner)
    {
        SourceType = u'F';
        SourceLoc = owner;
    }
    void SetSource(Citation *owner)
    {
        SourceType = u'C';
        SourceLoc = owner;
    }
    Indi *SourceIndi() const { return SourceType == u'I' ? static_cast<Indi *>(SourceLoc) : nullptr; }
    Fam *SourceFam() const { return SourceType == u'F' ? static_cast<Fam *>(SourceLoc) : nullptr; }
    Citation *SourceCitation() const { return SourceType == u'C' ? static_cast<Citation *>(SourceLoc) : nullptr; }
};

// The first person in the link's family's spouse list who is not the link's person; nullptr
// when there is none.
Indi *OtherSpouse(const TIndiFam *link);
// 'H' when the person's link to its first own family is HUSB or FAMS_HUSB, 'W' when WIFE or
// FAMS_WIFE, '?' otherwise (also without an own family).
QChar SpouseRole(const Indi *person);

// The keeping rule of a family's MarriageDate and DivorceDate when another date of the kind is
// met: the earliest usable date wins; a text that is not a usable date (it begins with "(") is
// kept only while there is no usable one; an empty value never replaces anything.
void KeepFamilyDate(StoredText &kept, const StoredText &value);

} // namespace telvor
