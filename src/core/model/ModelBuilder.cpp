/*
 * Turns parsed record keys, names, events and links into records of the model and joins them. A
 * record can be mentioned before it is read: a link creates it by key with HasData false, and the
 * Add method for its kind later fills that same record. A person and a family share one link
 * whichever names the other first, and its LinkType records which sides have named it. The link
 * methods also set the current link, to which later detail text goes, so AppendLinkDetail must
 * follow the link call it belongs to.
 */
#include "ModelBuilder.h"

#include "LinkLists.h"
#include "texts/ReaderLog.h"

namespace telvor {

namespace {

constexpr QChar CR = u'\r';
constexpr QChar DetailBreak = QChar(0x1F);

// The link between person and family in one pair of lists (FamC with Chil, or FamS with Spou).
// Every link sits in both lists of its pair, so walking the two side by side finds it after at
// most twice the length of the shorter list: a person with thousands of families or a family with
// thousands of children costs no more than an ordinary one.
TIndiFam *findLink(TIndiFam *personHead, TIndiFam *familyHead, const Indi *person, const Fam *family)
{
    TIndiFam *p = personHead;
    TIndiFam *f = familyHead;
    // A link sits in both lists, so the end of either one proves there is none: with 2 links on
    // the person and 3000 on the family, the loop ends after 2 rounds.
    while (p && f) {
        if (p->LinkToFam == family)
            return p;
        if (f->LinkToIndi == person)
            return f;
        p = p->NextFamLink;
        f = f->NextIndiLink;
    }
    return nullptr;
}

} // namespace

// Takes the text between the first two @ signs: "A@I5@" gives "I5", "A@I5" also gives "I5", and a
// key without @ gives an empty string.
QString KeyId(const QString &key)
{
    const qsizetype first = key.indexOf(u'@');
    if (first < 0)
        return QString();
    const qsizetype second = key.indexOf(u'@', first + 1);
    return second < 0 ? key.mid(first + 1) : key.mid(first + 1, second - first - 1);
}

// Works on a copy, so the stored names keep their 0x1E separators, which AddGedcomName puts
// between names.
QString SubjectNames(const Indi *person)
{
    QString names = person->GedcomNames.view().toString();
    names.replace(QChar(0x1E), QStringLiteral(", "));
    return names;
}

QString PersonSubject(const Indi *person)
{
    return QStringLiteral("INDI @") + KeyId(person->IndiKey) + QStringLiteral("@ ") + SubjectNames(person);
}

QString FamilySubject(const Fam *family)
{
    return QStringLiteral("FAM @") + KeyId(family->FamKey) + u'@';
}

// Keeps what stands before the first @, and puts the suffix and the next number inside the @
// signs: "A@I5@" with suffix "x" and a counter at 3 becomes "A@I5x4@". Each call uses up a number,
// so two calls never give the same one until the counter is reset.
QString ModelBuilder::DuplicateKey(const QString &key, QStringView suffix)
{
    const qsizetype first = key.indexOf(u'@');
    const QString prefix = first < 0 ? key : key.left(first);
    return prefix + u'@' + KeyId(key) + suffix.toString() + QString::number(m_model.NextDuplicateNumber()) + u'@';
}

void ModelBuilder::logLinkMessage(const QString &key, const QString &subject)
{
    if (!m_log)
        return;
    // The subject has to be set before the message is logged; outside subject mode the log keeps
    // the subject it has.
    if (m_subjectMode)
        m_log->setSubject(subject);
    m_log->logMessage(key);
}

// The person returned may have another key than the one asked for, so callers go on with the
// returned record. One that exists merely because a link named it has HasData false and is filled
// here, not counted as a duplicate.
Indi *ModelBuilder::AddPerson(const QString &key)
{
    Indi *person = m_model.FindOrCreatePerson(key);
    // A file may itself use an id that looks like a duplicate's: keep numbering until one is free.
    while (person->HasData) {
        logLinkMessage(QStringLiteral("~MDUPID"), PersonSubject(person));
        // Built from the original key each time, so suffixes do not pile up; the new number alone
        // makes the next key differ.
        person = m_model.FindOrCreatePerson(DuplicateKey(key));
    }
    person->HasData = true;
    return person;
}

Fam *ModelBuilder::AddFamily(const QString &key)
{
    Fam *family = m_model.FindOrCreateFamily(key);
    while (family->HasData) {
        logLinkMessage(QStringLiteral("~MDUPID"), FamilySubject(family));
        family = m_model.FindOrCreateFamily(DuplicateKey(key));
    }
    family->HasData = true;
    return family;
}

// The first value given for a key stays; a later call returns the same record and ignores its
// value.
Structure0 *ModelBuilder::AddStructure(const QString &key, const QString &value)
{
    Structure0 *structure = m_model.FindOrCreateStructure(key);
    if (!structure->HasData) {
        structure->OptValue = value;
        structure->HasData = true;
    }
    return structure;
}

// Splits a citation text after its PAGE line, so citations that differ only in what follows share
// one record. "@S1@SOUR\r3 PAGE 12\r3 DATA\r4 TEXT x" has the key "@S1@SOUR\r3 PAGE 12", and the
// other two lines become extra, joined by 0x1F instead of CR. Without such a line, or with nothing
// after it, the whole text is the key.
CitationFound ModelBuilder::FindOrCreateCitation(const QString &keyText)
{
    static const QString marker = QStringLiteral("@SOUR\r3 PAGE");
    CitationFound found;
    const qsizetype at = keyText.indexOf(marker);
    qsizetype pageEnd = -1;
    if (at >= 0) {
        const qsizetype after = at + marker.size();
        // The tag must end here, so a longer tag such as PAGES does not match; the size test comes
        // first because it guards the index.
        if (after == keyText.size() || keyText[after] == u' ' || keyText[after] == CR)
            pageEnd = keyText.indexOf(CR, after);
    }
    if (pageEnd < 0) {
        found.citation = m_model.FindOrCreateCitationRecord(keyText);
        return found;
    }
    found.citation = m_model.FindOrCreateCitationRecord(keyText.left(pageEnd));
    found.extra = keyText.mid(pageEnd + 1);
    found.extra.replace(CR, DetailBreak);
    return found;
}

// The new reference heads both the citation's chain and its owner's LinkInfo list, so both run
// from newest to oldest. Place and date are taken as already stored, while the other texts are
// stored here.
EventRef *ModelBuilder::AddEventRef(const QString &tag, const QString &text, const QString &value,
                                    const QString &extra, Citation *citation, RefOwner owner,
                                    StoredText place, StoredText date)
{
    EventRef *ref = m_model.CreateEventRef(citation);
    ref->EventTag = m_model.StoreText(tag);
    ref->EventText = m_model.StoreText(text);
    ref->OptValue = m_model.StoreText(value);
    ref->FirstPlace = place;
    ref->FirstDate = date;
    // Turns the breaks FindOrCreateCitation put into extra back into line ends; the copy is made
    // only when there is one to replace.
    if (extra.contains(DetailBreak))
        ref->CAnalysis = m_model.StoreText(QString(extra).replace(DetailBreak, CR));
    else
        ref->CAnalysis = m_model.StoreText(extra);
    // owner.kind alone decides the cast, so it must match the real type of owner.loc. With any
    // other kind the reference gets no source and stays just in its citation's chain.
    switch (owner.kind.unicode()) {
    case u'I':
        ref->SetSource(static_cast<Indi *>(owner.loc));
        m_model.PrependLinkInfo(static_cast<Indi *>(owner.loc)->LinkInfo, ref);
        break;
    case u'F':
        ref->SetSource(static_cast<Fam *>(owner.loc));
        m_model.PrependLinkInfo(static_cast<Fam *>(owner.loc)->LinkInfo, ref);
        break;
    case u'C':
        ref->SetSource(static_cast<Citation *>(owner.loc));
        m_model.PrependLinkInfo(static_cast<Citation *>(owner.loc)->LinkInfo, ref);
        break;
    default:
        break;
    }
    return ref;
}

TIndiFam *ModelBuilder::ParentLinkTo(const Indi *person, const Fam *family)
{
    return findLink(person->FamC, family->Chil, person, family);
}

TIndiFam *ModelBuilder::SpouseLinkTo(const Fam *family, const Indi *person)
{
    return findLink(person->FamS, family->Spou, person, family);
}

void ModelBuilder::setCurrentLink(TIndiFam *link, LinkSide side)
{
    m_currentLink = link;
    m_currentSide = side;
}

// A link first made from the family's side becomes FAMS_HUSB or FAMS_WIFE, which keeps the role
// and shows that both sides named it. A further mention by the person changes nothing but is
// logged.
TIndiFam *ModelBuilder::LinkFamS(Indi *person, const QString &familyKey)
{
    Fam *family = m_model.FindOrCreateFamily(familyKey);
    TIndiFam *link = SpouseLinkTo(family, person);
    if (!link) {
        link = m_model.CreateLink(TIndiFamLink::FAMS, person, family);
        OwnFamilyList::append(person->FamS, link);
        SpouseList::append(family->Spou, link);
    } else if (link->LinkType == TIndiFamLink::HUSB || link->LinkType == TIndiFamLink::WIFE) {
        link->LinkType = link->LinkType == TIndiFamLink::HUSB ? TIndiFamLink::FAMS_HUSB : TIndiFamLink::FAMS_WIFE;
        // The link was placed here when the family named it; moving it now makes the person's list
        // follow the order of the person's own lines. The family's list keeps its order.
        OwnFamilyList::moveToEnd(person->FamS, link);
    } else {
        logLinkMessage(QStringLiteral("~MDUPLINK"), PersonSubject(person));
    }
    setCurrentLink(link, LinkSide::Person);
    return link;
}

TIndiFam *ModelBuilder::LinkFamC(Indi *person, const QString &familyKey)
{
    Fam *family = m_model.FindOrCreateFamily(familyKey);
    TIndiFam *link = ParentLinkTo(person, family);
    if (!link) {
        link = m_model.CreateLink(TIndiFamLink::FAMC, person, family);
        ParentList::append(person->FamC, link);
        ChildList::append(family->Chil, link);
    } else if (link->LinkType == TIndiFamLink::CHIL) {
        link->LinkType = TIndiFamLink::FAMC_CHIL;
        ParentList::moveToEnd(person->FamC, link);
    } else {
        logLinkMessage(QStringLiteral("~MDUPLINK"), PersonSubject(person));
    }
    // Set for a repeated link too, so detail lines after the repeat are added to the existing
    // link.
    setCurrentLink(link, LinkSide::Person);
    return link;
}

TIndiFam *ModelBuilder::LinkChild(Fam *family, const QString &personKey)
{
    Indi *person = m_model.FindOrCreatePerson(personKey);
    TIndiFam *link = ParentLinkTo(person, family);
    if (!link) {
        link = m_model.CreateLink(TIndiFamLink::CHIL, person, family);
        ChildList::append(family->Chil, link);
        ParentList::append(person->FamC, link);
    } else if (link->LinkType == TIndiFamLink::FAMC) {
        link->LinkType = TIndiFamLink::FAMC_CHIL;
        ChildList::moveToEnd(family->Chil, link);
    } else {
        logLinkMessage(QStringLiteral("~MDUPLINK"), FamilySubject(family));
    }
    setCurrentLink(link, LinkSide::Family);
    return link;
}

TIndiFam *ModelBuilder::LinkSpouse(TIndiFamLink kind, Fam *family, const QString &personKey)
{
    Indi *person = m_model.FindOrCreatePerson(personKey);
    TIndiFam *link = SpouseLinkTo(family, person);
    if (!link) {
        link = m_model.CreateLink(kind, person, family);
        SpouseList::append(family->Spou, link);
        OwnFamilyList::append(person->FamS, link);
    } else if (link->LinkType == TIndiFamLink::FAMS) {
        // On a link the person made first, any kind but WIFE counts as husband; a newly created
        // link keeps kind as given.
        link->LinkType = kind == TIndiFamLink::WIFE ? TIndiFamLink::FAMS_WIFE : TIndiFamLink::FAMS_HUSB;
        SpouseList::moveToEnd(family->Spou, link);
    } else {
        logLinkMessage(QStringLiteral("~MDUPLINK"), FamilySubject(family));
    }
    setCurrentLink(link, LinkSide::Family);
    return link;
}

void ModelBuilder::AppendLinkDetail(const QString &text)
{
    if (!m_currentLink || text.isEmpty())
        return;
    TIndiFamDetail *kept = m_model.DetailOf(m_currentLink);
    // Each side has its own text, so details from the person's record and the family's do not mix;
    // several pieces are joined with CR.
    QString &detail = m_currentSide == LinkSide::Person ? kept->IndiDetail : kept->FamDetail;
    if (detail.isEmpty()) {
        detail = text;
    } else {
        detail += CR;
        detail += text;
    }
}

// Creates nothing: without the family or the parent link the tag is dropped, and a tag already set
// stays.
void ModelBuilder::SetLinkEventTag(Indi *person, const QString &familyKey, const QString &eventTag)
{
    Fam *family = m_model.FindFamily(familyKey);
    if (!family)
        return;
    TIndiFam *link = ParentLinkTo(person, family);
    if (link && link->IndiEventTag().isEmpty())
        m_model.DetailOf(link)->IndiEventTag = AltTagBase(eventTag).toString();
}

void ModelBuilder::AddGedcomName(Indi *person, QStringView name)
{
    if (person->GedcomNames.isEmpty()) {
        person->GedcomNames = m_model.StoreText(name);
    } else {
        // A further name is rare: the joined text is kept anew.
        QString joined = person->GedcomNames.toString();
        joined += QChar(0x1E);
        joined += name;
        person->GedcomNames = m_model.StoreText(joined);
    }
}

// An event without lines is dropped, even when it has a date.
void ModelBuilder::AddEventLines(EventList &events, StoredText date, StoredText lines)
{
    if (!lines.isEmpty())
        m_model.AppendEvent(events, TEventLines{date, lines});
}

void ModelBuilder::SetSex(Indi *person, QStringView value)
{
    // A blank means not yet known, so the first character of the first value that is not blank
    // stays.
    if (!value.isEmpty() && person->Sex == u' ')
        person->Sex = value.front();
}

void ModelBuilder::SetBirthdate(Indi *person, StoredText date)
{
    // The first date that is not empty stays; an empty one does not block a later one.
    if (person->Birthdate.isEmpty())
        person->Birthdate = date;
}

void ModelBuilder::SetBirthplace(Indi *person, StoredText place)
{
    if (person->Birthplace.isEmpty())
        person->Birthplace = place;
}

void ModelBuilder::SetDeathdate(Indi *person, StoredText date)
{
    if (person->Deathdate.isEmpty())
        person->Deathdate = date;
}

// "ALT-BIRT-2" and "ALT-BIRT" both give "BIRT"; other tags come back whole. Only the last dash
// cuts, so "ALT-A-B-2" gives "A-B". The result is a view into tag and lives no longer than its
// text.
QStringView AltTagBase(QStringView tag)
{
    if (!tag.startsWith(u"ALT-"))
        return tag;
    const QStringView rest = tag.mid(4);
    const qsizetype dash = rest.lastIndexOf(u'-');
    return dash < 0 ? rest : rest.left(dash);
}

} // namespace telvor
