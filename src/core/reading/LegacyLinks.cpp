/*
 * Rebuilds the links between persons and families for inputs that state them indirectly, through
 * pointers from person to person or from family to family. While the input is read, the remember
 * methods and addFamilyRecord only collect keys and pointers, because a line may name a record
 * that comes later. One of the two finish methods then makes the links through the model builder.
 * finishGedcom1 turns parents, sibling chains and chains of next families into family links;
 * finishGedcom20 puts older siblings in their place and adds further families of a spouse. reset
 * must come before each input, as everything collected belongs to a single one.
 */
#include "LegacyLinks.h"

#include "model/LinkLists.h"

#include <QSet>

namespace telvor {

namespace {

// Keeps the two halves of a pair apart: without it, a key standing alone as father and the same
// key standing alone as mother would give the same text.
const QChar ParentsSeparator = QChar(0x1C);

// Two link kinds count for each role, so the same test serves a family's spouse list and a
// person's own families.
bool isHusbandKind(TIndiFamLink kind) { return kind == TIndiFamLink::HUSB || kind == TIndiFamLink::FAMS_HUSB; }
bool isWifeKind(TIndiFamLink kind) { return kind == TIndiFamLink::WIFE || kind == TIndiFamLink::FAMS_WIFE; }

} // namespace

// The index holds positions in m_persons, so the two must be cleared together. The prefix starts
// the key of every family parentsFamily makes.
void LegacyLinks::reset(const QString &inputPrefix)
{
    m_inputPrefix = inputPrefix;
    m_persons.clear();
    m_personIndex.clear();
    m_families.clear();
    m_nextHusbandFamily.clear();
    m_nextWifeFamily.clear();
    m_familyByParents.clear();
    m_olderSiblings.clear();
    m_otherFamilies.clear();
}

// Finds the person's entry or adds an empty one. Use the reference at once, because a later call
// may add another entry.
LegacyLinks::Gedcom1Person &LegacyLinks::gedcom1Person(Indi *person)
{
    auto found = m_personIndex.constFind(person->IndiKey);
    if (found != m_personIndex.constEnd())
        return m_persons[size_t(*found)];
    // The size before the push is the new entry's position: with 3 entries, the new one is number
    // 3. A position stays right however the list grows.
    m_personIndex.insert(person->IndiKey, qsizetype(m_persons.size()));
    m_persons.push_back(Gedcom1Person{person, {}, {}, {}, {}, {}, {}});
    return m_persons.back();
}

// Returns whether the tag is one of the six handled here, even if its value was already set and
// the new key is ignored.
bool LegacyLinks::rememberPersonPointer(Indi *person, QStringView tag, const QString &key)
{
    QString Gedcom1Person::*field = nullptr;
    if (tag == u"FA")
        field = &Gedcom1Person::father;
    else if (tag == u"MO")
        field = &Gedcom1Person::mother;
    else if (tag == u"OF")
        field = &Gedcom1Person::ownFamily;
    else if (tag == u"OC")
        field = &Gedcom1Person::oldestChild;
    else if (tag == u"FY")
        field = &Gedcom1Person::youngerByFather;
    else if (tag == u"MY")
        field = &Gedcom1Person::youngerByMother;
    // Checked before the entry is looked up, so a person with no such pointers never gets one.
    if (!field)
        return false;
    QString &value = gedcom1Person(person).*field;
    if (value.isEmpty()) // the first one counts, as with every other single-valued line
        value = key;
    return true;
}

// The spouses are not looked at yet: finishGedcom1 reads them once their links are in place.
void LegacyLinks::addFamilyRecord(Fam *family)
{
    m_families.push_back(family);
}

void LegacyLinks::rememberNextFamily(Fam *family, bool husbands, const QString &familyKey)
{
    // Husbands and wives have separate chains, as a family can lead to a different next family for
    // each. The first one named for a family stays.
    QHash<QString, QString> &next = husbands ? m_nextHusbandFamily : m_nextWifeFamily;
    if (!next.contains(family->FamKey))
        next.insert(family->FamKey, familyKey);
}

// The family of a father and a mother: the family record that names them, or a family made for
// them, keyed by their ids, with both of them confirmed as spouses.
Fam *LegacyLinks::parentsFamily(const QString &father, const QString &mother)
{
    if (father.isEmpty() && mother.isEmpty())
        return nullptr;
    // Only the exact pair matches: a father alone does not find the family he has with a mother.
    // Families from records must be in the hash before the first call, or a second family would be
    // made beside them.
    const QString pair = father + ParentsSeparator + mother;
    if (Fam *family = m_familyByParents.value(pair))
        return family;

    // With prefix P and the ids 12 and 15 the key is "P@K12L15@"; with the father alone it is
    // "P@K12@", with the mother alone "P@L15@".
    QString key = m_inputPrefix + u'@';
    if (!father.isEmpty())
        key += u'K' + KeyId(father);
    if (!mother.isEmpty())
        key += u'L' + KeyId(mother);
    key += u'@';
    Model &model = m_builder.model();
    Fam *family = model.FindOrCreateFamily(key);
    family->HasData = true;
    if (!father.isEmpty()) {
        // Linked from both sides, family to spouse and spouse to family; a parent known only by
        // its key gets a person here.
        m_builder.LinkSpouse(TIndiFamLink::HUSB, family, father);
        m_builder.LinkFamS(model.FindOrCreatePerson(father), key);
    }
    if (!mother.isEmpty()) {
        m_builder.LinkSpouse(TIndiFamLink::WIFE, family, mother);
        m_builder.LinkFamS(model.FindOrCreatePerson(mother), key);
    }
    // Later children of the same parents then find this family instead of linking the spouses
    // again.
    m_familyByParents.insert(pair, family);
    return family;
}

// Called in birth order along a chain, which is why a child already linked is left where it is.
void LegacyLinks::linkChild(Fam *family, const QString &childKey)
{
    Indi *child = m_builder.model().FindOrCreatePerson(childKey);
    if (ModelBuilder::ParentLinkTo(child, family))
        return; // reached before, through the other parent
    m_builder.LinkChild(family, childKey);
    m_builder.LinkFamC(child, family->FamKey);
}

// Call it after the last record. The steps build on each other: families from records are indexed
// before any are made, chains place children before the stragglers follow, and own families come
// last because they read links the earlier steps may have added.
void LegacyLinks::finishGedcom1()
{
    // The families written down, by their spouses.
    for (Fam *family : m_families) {
        QString father;
        QString mother;
        for (const TIndiFam *link = family->Spou; link; link = link->NextIndiLink) {
            if (father.isEmpty() && isHusbandKind(link->LinkType))
                father = link->LinkToIndi->IndiKey;
            else if (mother.isEmpty() && isWifeKind(link->LinkType))
                mother = link->LinkToIndi->IndiKey;
        }
        const QString pair = father + ParentsSeparator + mother;
        // A family without spouses is not indexed, and of two records with the same parents the
        // first is used.
        if ((!father.isEmpty() || !mother.isEmpty()) && !m_familyByParents.contains(pair))
            m_familyByParents.insert(pair, family);
    }
    // Families for the parents nobody wrote a family record for.
    for (const Gedcom1Person &person : m_persons)
        parentsFamily(person.father, person.mother);

    // Each oldest child and its younger siblings, in birth order, into their parents' family.
    for (const Gedcom1Person &parent : m_persons) {
        if (parent.oldestChild.isEmpty())
            continue;
        const Gedcom1Person *first = nullptr;
        // An oldest child without pointers of its own has no entry, and `first` stays null. The
        // lookup must not add one, because the loop is walking m_persons.
        if (auto found = m_personIndex.constFind(parent.oldestChild); found != m_personIndex.constEnd())
            first = &m_persons[size_t(*found)];
        const QString &parentKey = parent.person->IndiKey;
        // Decides which sibling chain to follow. What the oldest child says comes first: if it
        // names this parent as mother and not as father, the mother's chain is used whatever the
        // sex. If it names the parent as neither, any sex but F counts as father.
        const bool byFather = first ? (first->father == parentKey || (first->mother != parentKey && parent.person->Sex != u'F'))
                                    : parent.person->Sex != u'F';
        QSet<QString> seen; // a chain that runs in a circle ends where it repeats
        QString childKey = parent.oldestChild;
        while (!childKey.isEmpty() && !seen.contains(childKey)) {
            seen.insert(childKey);
            const Gedcom1Person *child = nullptr;
            if (auto found = m_personIndex.constFind(childKey); found != m_personIndex.constEnd())
                child = &m_persons[size_t(*found)];
            // A child that names no parents is taken as this parent's.
            const bool namesParents = child && (!child->father.isEmpty() || !child->mother.isEmpty());
            // A child that names just one parent keeps the other empty and goes to that parent's
            // family, even if the chain was reached through someone else.
            const QString father = namesParents ? child->father : (byFather ? parentKey : QString());
            const QString mother = namesParents ? child->mother : (byFather ? QString() : parentKey);
            if (Fam *family = parentsFamily(father, mother))
                linkChild(family, childKey);
            // The chain stays on one side throughout: if A names B and B names C, they are linked
            // as A, B, C. A child without an entry is still linked but ends the chain.
            childKey = child ? (byFather ? child->youngerByFather : child->youngerByMother) : QString();
        }
    }
    // A child that names its parents but no chain reaches still belongs to them: after the others.
    for (const Gedcom1Person &child : m_persons) {
        // Children placed by a chain are skipped in linkChild, and persons who name no parents get
        // a null family.
        if (Fam *family = parentsFamily(child.father, child.mother))
            linkChild(family, child.person->IndiKey);
    }

    // Own families: the one named, then the spouse's next ones, linked last first.
    for (const Gedcom1Person &person : m_persons) {
        if (person.ownFamily.isEmpty())
            continue;
        // The kind of the person's first own link picks the husbands' or the wives' chain; without
        // a link, only the family named is used.
        const TIndiFam *firstOwn = person.person->FamS;
        const QHash<QString, QString> *next = nullptr;
        if (firstOwn && isHusbandKind(firstOwn->LinkType))
            next = &m_nextHusbandFamily;
        else if (firstOwn && isWifeKind(firstOwn->LinkType))
            next = &m_nextWifeFamily;
        QStringList chain{person.ownFamily};
        QSet<QString> seen{person.ownFamily};
        while (next) {
            const QString following = next->value(chain.last());
            // An empty key is the end of the chain, and a family seen before would make it run in
            // a circle.
            if (following.isEmpty() || seen.contains(following))
                break;
            seen.insert(following);
            chain.append(following);
        }
        // A chain F1, F2, F3 is passed on as F3, F2, F1.
        for (qsizetype i = chain.size() - 1; i >= 0; --i)
            m_builder.LinkFamS(person.person, chain[i]);
    }
}

// Only noted here, since the person's link to its parents may come later in the input.
void LegacyLinks::rememberOlderSibling(Indi *person, const QString &siblingKey)
{
    m_olderSiblings.emplace_back(person, siblingKey);
}

void LegacyLinks::rememberOtherFamily(const QString &familyKey, const QString &spouseKey)
{
    m_otherFamilies.emplace_back(familyKey, spouseKey);
}

void LegacyLinks::finishGedcom20()
{
    Model &model = m_builder.model();
    for (const auto &[person, siblingKey] : m_olderSiblings) {
        // Only the first parents' family counts; the sibling is not placed in any further ones.
        TIndiFam *personLink = person->FamC;
        if (!personLink)
            continue; // no parents' family to place the sibling in
        Fam *family = personLink->LinkToFam;
        Indi *sibling = model.FindOrCreatePerson(siblingKey);
        TIndiFam *siblingLink = ModelBuilder::ParentLinkTo(sibling, family);
        if (!siblingLink)
            siblingLink = m_builder.LinkChild(family, siblingKey); // named only as the older sibling
        // A person named as its own older sibling has nothing to move.
        if (siblingLink == personLink)
            continue;
        // With the children B, A and A noted as B's older sibling, the order becomes A, B. The
        // notes are applied in the order they were made.
        ChildList::moveBefore(family->Chil, personLink, siblingLink);
        if (siblingLink->LinkType == TIndiFamLink::FAMC)
            siblingLink->LinkType = TIndiFamLink::FAMC_CHIL;
    }
    // A spouse without a record so far gets a person here, so the family link is not lost.
    for (const auto &[familyKey, spouseKey] : m_otherFamilies)
        m_builder.LinkFamS(model.FindOrCreatePerson(spouseKey), familyKey);
}

} // namespace telvor
