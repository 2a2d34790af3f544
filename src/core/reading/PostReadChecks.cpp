/*
 * Checks and repairs the links of one input's records once reading is done. run first collects and
 * checks the persons, then the families, and messages go to the log with a subject built from the
 * record. The person pass fills in names and orders each person's families; the family pass may
 * create a husband, reports doubtful spouses and one-sided links, and orders the children last.
 * Both orderings turn a linked list into a vector, let OrderByDateWithRestarts find the new order
 * and relink the list only if something moved.
 */
#include "PostReadChecks.h"

#include "texts/ReaderLog.h"
#include "model/DateFormatting.h"
#include "model/DateKey.h"
#include "model/DateOrder.h"
#include "model/LinkLists.h"

#include <initializer_list>

namespace telvor {

namespace {

// The records of one input: keys are the input number followed by "#" (records without an id) or
// "@"; other inputs' keys continue with a digit.
// pulse is called every few hundred records.
template <class Index, class Pulse>
auto recordsOfInput(Index &tree, const QString &inputPrefix, Pulse &&pulse)
{
    // The records are gathered before any is checked, so the checks do not depend on the tree's
    // cursor staying in place.
    std::vector<decltype(tree.CurDataLoc())> records;
    for (const QChar separator : {QChar(u'#'), QChar(u'@')}) {
        const QString start = inputPrefix + separator;
        // The separator belongs to the searched start: for input 1 the keys must begin with "1#"
        // or "1@", so a key of input 12, such as "12@I1@", does not match.
        for (tree.Seek(start); !tree.AtEnd() && tree.CurKey().startsWith(start); tree.Next()) {
            records.push_back(tree.CurDataLoc());
            pulse();
        }
    }
    return records;
}

bool isHusbandKind(TIndiFamLink kind) { return kind == TIndiFamLink::HUSB || kind == TIndiFamLink::FAMS_HUSB; }
bool isWifeKind(TIndiFamLink kind) { return kind == TIndiFamLink::WIFE || kind == TIndiFamLink::FAMS_WIFE; }

QString gedcomDate(const QString &value) { return formatDate(value, DateStyle::Gedcom); }

// A family's date for the order of its spouses' families: the marriage, else the first child's
// birth in child order.
QString familyDate(const Fam *family)
{
    if (isUsableDate(family->MarriageDate))
        return family->MarriageDate;
    // Children without a usable birth date are passed over; the first usable one in list order
    // counts, even if a later child was born earlier.
    for (const TIndiFam *child = family->Chil; child; child = child->NextIndiLink)
        if (isUsableDate(child->LinkToIndi->Birthdate))
            return child->LinkToIndi->Birthdate;
    return QString();
}

// Date keys are compared as strings. Each spouse link of the family is looked at, so the death of
// the person whose families are being ordered counts as well if that person is in the list. Empty
// when no spouse has a usable death date.
QString earliestSpouseDeath(const Fam *family)
{
    QString earliest;
    for (const TIndiFam *spouse = family->Spou; spouse; spouse = spouse->NextIndiLink) {
        const QString &death = spouse->LinkToIndi->Deathdate;
        if (isUsableDate(death) && (earliest.isEmpty() || death < earliest))
            earliest = death;
    }
    return earliest;
}

QString spousePart(const char *role, const Indi *person)
{
    return QStringLiteral(" - ") + QLatin1String(role) + QStringLiteral(" @") + KeyId(person->IndiKey) +
           QStringLiteral("@ ") + SubjectNames(person);
}

} // namespace

bool PostReadChecks::run(const QString &inputPrefix)
{
    // A few hundred records take well under a millisecond.
    constexpr int RecordsPerCheck = 256;
    int checked = 0;
    // The counter runs through collecting and checking alike. Calls 1 to 255 return true without
    // asking; call 256 asks m_keepGoing, if one is set.
    const auto keepGoing = [&] { return ++checked % RecordsPerCheck != 0 || !m_keepGoing || m_keepGoing(); };
    Model &model = m_builder.model();
    m_builder.setLog(m_log);
    m_builder.setSubjectMode(true);
    // Collecting the records is a long pass of its own on a large input.
    const auto pulse = [&] { keepGoing(); };
    // Persons come before families, so familyDate still sees the children in the order they had
    // before orderChildren moves them. While records are collected, pulse ignores the answer; the
    // loops act on it.
    for (Indi *person : recordsOfInput(model.PersonTree, inputPrefix, pulse)) {
        if (!keepGoing())
            return false;
        checkPerson(person);
    }
    // Husbands created in this pass were not there when the persons were collected, which is why
    // generateHusband names them itself.
    for (Fam *family : recordsOfInput(model.FamilyTree, inputPrefix, pulse)) {
        if (!keepGoing())
            return false;
        checkFamily(family, inputPrefix);
    }
    return true;
}

// Without a log the messages are dropped, but the checks still name, link and reorder. The subject
// must be set first, because logMessage echoes the one in force.
void PostReadChecks::log(const QString &key, const QString &subject)
{
    if (!m_log)
        return;
    m_log->setSubject(subject);
    m_log->logMessage(key);
}

// Existing names are never replaced, and an empty answer from the namer leaves the person
// nameless.
void PostReadChecks::giveName(Indi *person)
{
    if (!person->GedcomNames.isEmpty() || !m_namer)
        return;
    const QString name = m_namer(*person);
    if (!name.isEmpty())
        m_builder.AddGedcomName(person, name);
}

// A person who is referred to but has no record is reported, yet still gets a name and ordered
// families; checkFamily, in contrast, stops at a missing family.
void PostReadChecks::checkPerson(Indi *person)
{
    if (!person->HasData)
        log(QStringLiteral("~MMISSID"), PersonSubject(person));
    giveName(person);
    orderOwnFamilies(person);
}

void PostReadChecks::orderOwnFamilies(Indi *person)
{
    // Fewer than two families leave nothing to order.
    if (!person->FamS || !person->FamS->NextFamLink)
        return;
    const std::vector<TIndiFam *> links = OwnFamilyList::toVector(person->FamS);
    // Entry i describes links[i]. A family gets its marriage or child birth as Dated, else a
    // spouse's death as Fallback; with neither it keeps an empty date and the default kind.
    std::vector<DatedEntry> entries(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        const Fam *family = links[i]->LinkToFam;
        entries[i].date = familyDate(family);
        if (!entries[i].date.isEmpty()) {
            entries[i].kind = DatedEntry::Kind::Dated;
        } else {
            entries[i].date = earliestSpouseDeath(family);
            if (!entries[i].date.isEmpty())
                entries[i].kind = DatedEntry::Kind::Fallback;
        }
    }
    bool moved = false;
    // The callback receives positions in links and entries, and the messages are logged while the
    // list still has its old order. It also records that a move took place.
    const std::vector<int> order = OrderByDateWithRestarts(entries, [&](int later, int earlier) {
        moved = true;
        QString subject = PersonSubject(person) + QStringLiteral(" has FAMS @") + KeyId(links[earlier]->LinkToFam->FamKey) +
                          QStringLiteral("@ married or child birth ") + gedcomDate(entries[earlier].date);
        const QString laterId = KeyId(links[later]->LinkToFam->FamKey);
        // The kind of the later family picks the message, since its date is either a marriage or
        // birth, or only the death of a spouse.
        if (entries[later].kind == DatedEntry::Kind::Dated) {
            subject += QStringLiteral(" after a following FAMS @") + laterId + QStringLiteral("@ married or child birth ") +
                       gedcomDate(entries[later].date);
            log(QStringLiteral("~MFAMSORD"), subject);
        } else {
            subject += QStringLiteral(" after a spouse of a following FAMS @") + laterId + QStringLiteral("@ died ") +
                       gedcomDate(entries[later].date);
            log(QStringLiteral("~MFAMSOR2"), subject);
        }
    });
    if (!moved)
        return;
    std::vector<TIndiFam *> ordered;
    ordered.reserve(order.size());
    // Each number in order is an old position: 1, 0 puts links[1] before links[0]. The existing
    // links are rearranged, not copied.
    for (int i : order)
        ordered.push_back(links[size_t(i)]);
    OwnFamilyList::relink(person->FamS, ordered);
}

void PostReadChecks::checkFamily(Fam *family, const QString &inputPrefix)
{
    if (!family->HasData) {
        log(QStringLiteral("~MMISSID"), FamilySubject(family));
        return;
    }
    // Comes before the spouse checks so that they run on the family with its generated husband.
    if (!family->Spou)
        generateHusband(family, inputPrefix);
    checkSpouseSex(family);
    checkLinkBack(family);
    // Last, so the child lists in the messages of checkLinkBack show the order before any move.
    orderChildren(family);
}

void PostReadChecks::generateHusband(Fam *family, const QString &inputPrefix)
{
    Model &model = m_builder.model();
    // For input prefix 3, family id F12 and next number 5 the key is "3@F12-5@". It starts like
    // the input's other keys with an id, and the number keeps it apart from other generated ones.
    const QString key = inputPrefix + u'@' + KeyId(family->FamKey) + u'-' +
                        QString::number(model.NextDuplicateNumber()) + u'@';
    // The link is made from both sides, the family naming the husband and the husband naming the
    // family. He is named only after that, so the namer gets a person who is already linked.
    m_builder.LinkSpouse(TIndiFamLink::HUSB, family, key);
    Indi *husband = model.FindOrCreatePerson(key);
    m_builder.LinkFamS(husband, family->FamKey);
    m_builder.ForgetCurrentLink();
    giveName(husband);
}

// One pass finds the first female husband and the first male wife, so a family gets at most one
// message of each sort. The partner quoted is the first of the other role, whatever that person's
// sex. A sex other than F or M raises nothing.
void PostReadChecks::checkSpouseSex(Fam *family)
{
    const Indi *firstHusband = nullptr;
    const Indi *firstWife = nullptr;
    const Indi *femaleHusband = nullptr;
    const Indi *maleWife = nullptr;
    for (const TIndiFam *link = family->Spou; link; link = link->NextIndiLink) {
        const Indi *person = link->LinkToIndi;
        if (isHusbandKind(link->LinkType)) {
            if (!firstHusband)
                firstHusband = person;
            if (!femaleHusband && person->Sex == u'F')
                femaleHusband = person;
        } else if (isWifeKind(link->LinkType)) {
            if (!firstWife)
                firstWife = person;
            if (!maleWife && person->Sex == u'M')
                maleWife = person;
        }
    }
    if (femaleHusband) {
        QString subject = FamilySubject(family) + spousePart("HUSB", femaleHusband);
        if (firstWife)
            subject += spousePart("WIFE", firstWife);
        log(QStringLiteral("~MHUSBFEMA"), subject);
    }
    if (maleWife) {
        QString subject = FamilySubject(family) + spousePart("WIFE", maleWife);
        if (firstHusband)
            subject += spousePart("HUSB", firstHusband);
        log(QStringLiteral("~MWIFEMALE"), subject);
    }
}

// The plain kinds HUSB, WIFE, FAMS, CHIL and FAMC mark links that one side names; FAMS_HUSB and
// FAMS_WIFE are those named by both. The former are reported as unconfirmed, and only the latter
// count towards too many spouses.
void PostReadChecks::checkLinkBack(Fam *family)
{
    // Persons of the links of the given kinds, in list order. A missing person was reported as such
    // and cannot link back: the listing of links to be confirmed stops there.
    auto listed = [](const TIndiFam *head, std::initializer_list<TIndiFamLink> kinds, bool untilMissing) {
        QString list;
        for (const TIndiFam *link = head; link; link = link->NextIndiLink) {
            if (untilMissing && !link->LinkToIndi->HasData)
                break;
            for (TIndiFamLink kind : kinds) {
                if (link->LinkType == kind) {
                    // Each entry brings its own leading comma, so report can append the list
                    // directly to the family's subject.
                    list += QStringLiteral(", ") + PersonSubject(link->LinkToIndi);
                    break;
                }
            }
        }
        return list;
    };
    auto report = [&](const char *key, const QString &list) {
        if (!list.isEmpty())
            log(QLatin1String(key), FamilySubject(family) + list);
    };

    report("~MHUSBWIFE", listed(family->Spou, {TIndiFamLink::HUSB, TIndiFamLink::WIFE}, true));
    report("~MFAMS", listed(family->Spou, {TIndiFamLink::FAMS}, true));

    int husbands = 0;
    int wives = 0;
    for (const TIndiFam *link = family->Spou; link; link = link->NextIndiLink) {
        // The comparison adds 1 or 0.
        husbands += link->LinkType == TIndiFamLink::FAMS_HUSB;
        wives += link->LinkType == TIndiFamLink::FAMS_WIFE;
    }
    // The total is tested first, so at most one of these messages appears: two husbands and a wife
    // give ~MMANYSPOU, two husbands alone ~MMANYHUSB, and one of each nothing. These lists do not
    // stop at a missing person.
    if (husbands + wives >= 3)
        report("~MMANYSPOU", listed(family->Spou, {TIndiFamLink::FAMS_HUSB, TIndiFamLink::FAMS_WIFE}, false));
    else if (husbands >= 2)
        report("~MMANYHUSB", listed(family->Spou, {TIndiFamLink::FAMS_HUSB}, false));
    else if (wives >= 2)
        report("~MMANYWIFE", listed(family->Spou, {TIndiFamLink::FAMS_WIFE}, false));

    report("~MCHIL", listed(family->Chil, {TIndiFamLink::CHIL}, true));
    report("~MFAMC", listed(family->Chil, {TIndiFamLink::FAMC}, true));
}

void PostReadChecks::orderChildren(Fam *family)
{
    if (!family->Chil || !family->Chil->NextIndiLink)
        return;
    const std::vector<TIndiFam *> links = ChildList::toVector(family->Chil);
    std::vector<DatedEntry> entries(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        const QString &birth = links[i]->LinkToIndi->Birthdate;
        // A child has no substitute date: without a usable birth the entry keeps its default kind
        // and empty date.
        if (isUsableDate(birth)) {
            entries[i].kind = DatedEntry::Kind::Dated;
            entries[i].date = birth;
        }
    }
    bool moved = false;
    // As with families, the callback only reports and notes the move; the child list itself is
    // changed after the full order is known.
    const std::vector<int> order = OrderByDateWithRestarts(entries, [&](int later, int earlier) {
        moved = true;
        const Indi *earlierChild = links[size_t(earlier)]->LinkToIndi;
        const Indi *laterChild = links[size_t(later)]->LinkToIndi;
        log(QStringLiteral("~MCHILORD"),
            FamilySubject(family) + QStringLiteral(" CHIL @") + KeyId(earlierChild->IndiKey) + QStringLiteral("@ ") +
                SubjectNames(earlierChild) + u' ' + gedcomDate(earlierChild->Birthdate) + QStringLiteral(" is born after CHIL @") +
                KeyId(laterChild->IndiKey) + QStringLiteral("@ ") + SubjectNames(laterChild) + u' ' +
                gedcomDate(laterChild->Birthdate));
    });
    // When nothing is out of order the list is left as it is.
    if (!moved)
        return;
    std::vector<TIndiFam *> ordered;
    ordered.reserve(order.size());
    for (int i : order)
        ordered.push_back(links[size_t(i)]);
    ChildList::relink(family->Chil, ordered);
}

} // namespace telvor
