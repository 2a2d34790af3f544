#pragma once

#include "Model.h"

#include <QString>
#include <QStringView>

namespace telvor {

class ReaderLog;

// Who made a reference: a person, a family, or another record through that record's own citation.
struct RefOwner {
    QChar kind = u' '; // 'I', 'F' or 'C'; ' ' for none
    void *loc = nullptr;

    static RefOwner of(Indi *person) { return {u'I', person}; }
    static RefOwner of(Fam *family) { return {u'F', family}; }
    static RefOwner of(Citation *citation) { return {u'C', citation}; }
    bool isNone() const { return loc == nullptr; }
};

// A citation found or created from the text of a citing pointer line, and the lines of that text
// that were left out of its key (joined by U+001F).
struct CitationFound {
    Citation *citation = nullptr;
    QString extra;
};

// The operations that fill the model while inputs are read and checked: records by key (with
// duplicate ids given keys of their own), citations and references to them, the person–family
// links with their detail, names, events and the summary fields.
//
// Messages (~MDUPID, ~MDUPLINK) go to the log against the line being read; after reading, when no
// line is current, setSubjectMode(true) makes them name their subject instead.
class ModelBuilder {
public:
    explicit ModelBuilder(Model &model, ReaderLog *log = nullptr) : m_model(model), m_log(log) {}

    Model &model() { return m_model; }
    void setLog(ReaderLog *log) { m_log = log; }
    ReaderLog *log() const { return m_log; }
    void setSubjectMode(bool on) { m_subjectMode = on; }

    // The person of an INDI record. A key whose person was already read logs ~MDUPID and becomes
    // input + "@" + id + "_dup" + n + "@" (n from the load's duplicate counter).
    Indi *AddPerson(const QString &key);
    // The family of a FAM record; duplicates as with persons.
    Fam *AddFamily(const QString &key);
    // The record of key, found or created (value as OptValue), marked as read. A second record with
    // the same key joins the first.
    Structure0 *AddStructure(const QString &key, const QString &value);
    // The key a duplicate id gets: input + "@" + id + suffix + n + "@" after the text before the
    // first "@" of key (n from the load's duplicate counter).
    QString DuplicateKey(const QString &key, QStringView suffix = u"_dup");

    // The citation of a citing line's text. When the text is a source pointer whose first subordinate
    // line is its PAGE, the key ends with that line and the lines after it become the extra.
    CitationFound FindOrCreateCitation(const QString &keyText);
    // A reference to citation from owner: at the head of the citation's chain and of the owner's
    // LinkInfo list. extra has its U+001F turned back into CR.
    EventRef *AddEventRef(const QString &tag, const QString &text, const QString &value, const QString &extra,
                          Citation *citation, RefOwner owner, StoredText place = {}, StoredText date = {});

    // The person names a family: FAMS. A HUSB or WIFE link from the family becomes FAMS_HUSB or
    // FAMS_WIFE and moves to the end of the person's FamS; any other existing link logs ~MDUPLINK.
    TIndiFam *LinkFamS(Indi *person, const QString &familyKey);
    // The person names its parents' family: FAMC, or CHIL → FAMC_CHIL moved to the end of FamC.
    TIndiFam *LinkFamC(Indi *person, const QString &familyKey);
    // The family names a child: CHIL, or FAMC → FAMC_CHIL moved to the end of Chil.
    TIndiFam *LinkChild(Fam *family, const QString &personKey);
    // The family names a spouse (kind HUSB or WIFE): FAMS → FAMS_HUSB / FAMS_WIFE moved to the end
    // of Spou.
    TIndiFam *LinkSpouse(TIndiFamLink kind, Fam *family, const QString &personKey);
    // Appends a line of detail to the link made last, on the side that made it. Empty text adds
    // nothing.
    void AppendLinkDetail(const QString &text);
    // No link is current any more (later detail goes nowhere).
    void ForgetCurrentLink() { m_currentLink = nullptr; }
    TIndiFam *CurrentLink() const { return m_currentLink; }
    // Marks the person's parent link to the family with the tag of the event that named the family.
    // The first event to name a family marks it; "ALT-BIRT-2" counts as BIRT.
    void SetLinkEventTag(Indi *person, const QString &familyKey, const QString &eventTag);

    // The person's link to family among its parents' (own) families, or nullptr.
    static TIndiFam *ParentLinkTo(const Indi *person, const Fam *family);
    static TIndiFam *SpouseLinkTo(const Fam *family, const Indi *person);

    void AddGedcomName(Indi *person, QStringView name);
    void AddEventLines(EventList &events, StoredText date, StoredText lines);

    // Summary fields.
    static void SetSex(Indi *person, QStringView value);
    static void SetBirthdate(Indi *person, StoredText date);
    static void SetBirthplace(Indi *person, StoredText place);
    static void SetDeathdate(Indi *person, StoredText date);
    static void SetMarriageDate(Fam *family, StoredText date) { KeepFamilyDate(family->MarriageDate, date); }
    static void SetDivorceDate(Fam *family, StoredText date) { KeepFamilyDate(family->DivorceDate, date); }

private:
    enum class LinkSide { Person, Family };
    void logLinkMessage(const QString &key, const QString &subject);
    void setCurrentLink(TIndiFam *link, LinkSide side);

    Model &m_model;
    ReaderLog *m_log;
    bool m_subjectMode = false;
    TIndiFam *m_currentLink = nullptr;
    LinkSide m_currentSide = LinkSide::Person;
};

// The event tag a renamed later event stands for: "ALT-BIRT-2" gives BIRT; other tags stay.
QStringView AltTagBase(QStringView tag);

// The id part of a key: the text between its first and second "@" ("I15" of 2@I15@).
QString KeyId(const QString &key);
// A person's names for a log subject: the NAME values joined by ", ".
QString SubjectNames(const Indi *person);
// "INDI @I15@ John /Smith/" and "FAM @F3@", as log subjects name records.
QString PersonSubject(const Indi *person);
QString FamilySubject(const Fam *family);

} // namespace telvor
