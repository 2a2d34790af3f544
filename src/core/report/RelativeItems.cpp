/*
 * Gathers the events of a person's relatives (parents, siblings, step-relatives, spouses,
 * children) that belong in the person's own entry, as dated items. A lifetime window is worked out
 * from birth and death first; CollectRelativeItems then walks the families the person is a child
 * in, after them the person's own families, and appends to the caller's list. An item starts with
 * a code such as $i12, where 12 is an index into m_objects that ObjectOf turns back into the
 * pointer until clear(). The registry decides whether a parent, sibling or child is taken up, so
 * the order of the walk settles under which relation someone shows.
 */
#include "RelativeItems.h"
#include "TagLists.h"

#include "EventFacts.h"
#include "RelativeRegistry.h"
#include "model/DateKey.h"
#include "model/DateValidation.h"
#include "model/Model.h"

#include <QStringBuilder>

#include <algorithm>

namespace telvor {

namespace {

bool usable(QStringView date) { return isUsableDate(date); }

// Whether a lies before b, both usable.
bool before(QStringView a, QStringView b) { return usable(a) && usable(b) && a.compare(b) < 0; }

// The result points into the list itself, so it holds only while the list is unchanged; null when
// no event has exactly this tag.
const TEventLines *firstEventWith(const EventList &events, QStringView tag)
{
    for (const TEventLines &event : events) {
        if (FirstEventTag(event.Lines.view()) == tag)
            return &event;
    }
    return nullptr;
}

bool isParentsFamily(const Indi &person, const Fam *family)
{
    for (const TIndiFam *link = person.FamC; link; link = link->NextFamLink) {
        if (link->LinkToFam == family)
            return true;
    }
    return false;
}

} // namespace

namespace {

// The date key of a year: years are written with at least three digits, as dates are read.
QString yearKeyOf(int year)
{
    // There is no year 0 between the eras: 0 is written "001 B.C." and -43 "044 B.C.", while 33
    // becomes "033".
    const QString text = year > 0 ? QStringLiteral("%1").arg(year, 3, 10, QChar(u'0'))
                                  : QStringLiteral("%1 B.C.").arg(1 - year, 3, 10, QChar(u'0'));
    return validateDate(text).value;
}

// The start for a person without a usable birth. relativeDeath adds nothing when its lower bound
// is unusable, so the window needs a start even then.
QString noBirthStart() { return validateDate(QStringLiteral("0100")).value; }

// Start is the birth or the given fallback; end is the death, or else the birth year plus the
// assumed age. The end stays empty when neither date helps, and the two checks read that
// differently: beforeEnd then lets every date pass, while relativeDeath adds no death at all.
// yearKey is passed in so that the cached and the uncached callers share these rules.
template <typename YearKey>
LifetimeWindow windowOf(const Indi &person, int wouldHaveBeenAge, const QString &startWithoutBirth, YearKey yearKey)
{
    LifetimeWindow window;
    const QStringView birth = person.Birthdate;
    window.start = usable(birth) ? birth.toString() : startWithoutBirth;
    if (usable(person.Deathdate)) {
        window.end = person.Deathdate.toString();
    } else if (usable(birth) && birth.size() >= DateKey::Length) {
        const DateKeyParts parts = decodeDateKey(birth);
        // Years of the French and Hebrew calendars are no Gregorian years: such a birth gives no end.
        if (parts.calendar == CalendarCode::French || parts.calendar == CalendarCode::Hebrew)
            return window;
        // A year B.C. plus the age may fall on either side of the turn of the era.
        const int year = parts.beforeChrist ? wouldHaveBeenAge - parts.year : parts.year + wouldHaveBeenAge;
        // Born in 1850 with an age of 100, the window ends with the key of the bare year 1950. A
        // key that is not usable leaves the end open.
        const QString end = yearKey(year);
        if (usable(end))
            window.end = end;
    }
    return window;
}

} // namespace

LifetimeWindow LifetimeWindowOf(const Indi &person, int wouldHaveBeenAge)
{
    return windowOf(person, wouldHaveBeenAge, noBirthStart(), yearKeyOf);
}

LifetimeWindows::LifetimeWindows(int wouldHaveBeenAge) : m_age(wouldHaveBeenAge), m_startWithoutBirth(noBirthStart()) {}

// Gives the same window as LifetimeWindowOf, but validates each distinct end year only once. It
// writes to m_yearKeys, so one object must not be used from several threads at the same time.
LifetimeWindow LifetimeWindows::of(const Indi &person)
{
    return windowOf(person, m_age, m_startWithoutBirth, [this](int year) -> QString {
        auto found = m_yearKeys.constFind(year);
        if (found == m_yearKeys.constEnd())
            found = m_yearKeys.insert(year, yearKeyOf(year));
        return *found;
    });
}

// Handles start again at 0 after this, so codes written earlier must not be looked up any more:
// they would name other objects or none. The registry is left as it is.
void RelativeItems::clear()
{
    m_objects.clear();
    m_divorces.clear();
    m_items = nullptr;
    m_window = {};
}

QString RelativeItems::HandleOf(const void *object)
{
    char16_t digits[20];
    return QStringView(digits, writeHandle(digits, object) - digits).toString();
}

// Builds "$", the kind and a handle, and with a joiner a second handle: $i12 or $i12w13. A null
// joiner means that second is ignored. The buffer fits two handles of 20 digits, the longest a
// 64-bit index can have. A room above 0 reserves space for the text the caller appends.
QString RelativeItems::itemCode(QChar kind, const void *object, QChar joiner, const void *second, qsizetype room)
{
    // An entry makes dozens of items: each code is written into a buffer and made one string.
    char16_t buffer[2 + 20 + 1 + 20];
    char16_t *at = buffer;
    *at++ = u'$';
    *at++ = kind.unicode();
    at = writeHandle(at, object);
    if (!joiner.isNull()) {
        *at++ = joiner.unicode();
        at = writeHandle(at, second);
    }
    const QStringView written(buffer, at - buffer);
    if (room == 0)
        return written.toString();
    QString code;
    code.reserve(written.size() + room);
    code += written;
    return code;
}

// Gives the object the next free index, even when it has one already, so two codes for one person
// carry different numbers and handles cannot be compared for identity. Returns the position after
// the last digit; no terminator is written.
char16_t *RelativeItems::writeHandle(char16_t *at, const void *object)
{
    size_t number = m_objects.size();
    m_objects.push_back(object);
    char16_t digits[20];
    int count = 0;
    // Digits come out lowest first: 120 is stored as 0, 2, 1 and copied backwards below. The do
    // loop makes index 0 yield one digit instead of none.
    do {
        digits[count++] = char16_t(u'0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count > 0)
        *at++ = digits[--count];
    return at;
}

QString RelativeItems::eventItem(QChar kind, const void *object, QStringView event)
{
    QString lines = itemCode(kind, object, QChar(), nullptr, 1 + event.size());
    lines += u'\r';
    lines += event;
    return lines;
}

// The pointer comes back without its type, so the caller must know from the item's kind whether it
// is a person or a family link. Null can also be a valid entry: a marriage without a known spouse
// is written with a null object.
const void *RelativeItems::ObjectOf(QStringView handle) const
{
    // The handles this writes are plain digits, read in place; anything else names no object.
    if (handle.isEmpty() || handle.size() > 9)
        return nullptr;
    size_t index = 0;
    for (const QChar c : handle) {
        if (c < u'0' || c > u'9')
            return nullptr;
        index = index * 10 + (c.unicode() - u'0');
    }
    return index < m_objects.size() ? m_objects[index] : nullptr;
}

bool RelativeItems::registerRelative(const Indi &relative, const QString &code)
{
    if (m_registry.Register(relative, code))
        return true;
    if (m_registry.CodeOf(relative) == u"I" && !code.startsWith(u'H') && m_selfRelation) {
        QString full = code;
        if (relative.Sex == u'M' || relative.Sex == u'F')
            full += relative.Sex;
        m_selfRelation(full);
    }
    return false;
}

// Works only during CollectRelativeItems, which sets m_items; outside of it the pointer is null.
void RelativeItems::add(const QString &category, const QString &date, const QString &lines)
{
    AddEventLine(category, date, lines, *m_items);
}

// Without a usable end even an undated event passes; with one, the date must be usable and
// strictly earlier. Callers that need a dated event have to test that themselves.
bool RelativeItems::beforeEnd(QStringView date) const
{
    return !usable(m_window.end) || before(date, m_window.end);
}

// Lists each birth and adoption that is undated or dated before the window's end. When no birth
// was added, because none is recorded or it falls too late, the relative still gets a bare item at
// sortDate; an adoption alone does not prevent that. With a childLink the event items also carry
// the link's handle, as in $i12w13.
void RelativeItems::relativeBirths(const Indi &relative, const QString &sortDate, const TIndiFam *childLink)
{
    const QString code = childLink ? itemCode(u'i', &relative, u'w', childLink) : itemCode(u'i', &relative);
    bool birthAdded = false;
    for (const TEventLines &event : relative.EventLines) {
        const QStringView tag = FirstEventTag(event.Lines.view());
        if (tag != u"BIRT" && tag != u"ADOP")
            continue;
        const QStringView date = event.SDate;
        if (usable(date) && usable(m_window.end) && !before(date, m_window.end))
            continue;
        add(QStringLiteral("E"), date.toString(), code % u'\r' % event.Lines.view());
        birthAdded = birthAdded || tag == u"BIRT";
    }
    if (!birthAdded)
        add(QStringLiteral("E"), sortDate, itemCode(u'i', &relative));
}

// Both bounds are inclusive: a death on the day of from or to is listed. All three dates must be
// usable and a DEAT event must exist, otherwise nothing is added.
void RelativeItems::relativeDeath(const Indi &relative, QStringView from, QStringView to)
{
    const QStringView death = relative.Deathdate;
    if (!usable(from) || !usable(to) || !usable(death) || before(death, from) || before(to, death))
        return;
    if (const TEventLines *event = firstEventWith(relative.EventLines, u"DEAT"))
        add(QStringLiteral("E"), event->SDate.toString(), eventItem(u'i', &relative, event->Lines.view()));
}

// Can run for several persons in a row: m_objects keeps growing, so codes of earlier runs stay
// valid until clear(). The list is borrowed for the length of the call only.
void RelativeItems::CollectRelativeItems(const Indi &person, const LifetimeWindow &window,
                                         std::vector<TSortEventLines> &items)
{
    m_items = &items;
    m_window = window;
    registerRelative(person, QStringLiteral("I"));
    bool birthParentsSeen = false;
    // The working sort date: the latest birth or marriage met, for items that have no date of their own.
    QString sortDate;
    for (const TIndiFam *link = person.FamC; link; link = link->NextFamLink) {
        if (link->LinkToFam)
            addParents(person, *link, birthParentsSeen, sortDate);
    }
    // The births and marriages of the parents' side must not date items of the person's own
    // families.
    sortDate.clear();
    for (const TIndiFam *link = person.FamS; link; link = link->NextFamLink) {
        if (link->LinkToFam)
            addOwnFamily(person, *link, sortDate);
    }
    m_items = nullptr;
}

void RelativeItems::addParents(const Indi &person, const TIndiFam &childLink, bool &birthParentsSeen,
                               QString &sortDate)
{
    const Fam &family = *childLink.LinkToFam;
    const QString &start = m_window.start;
    const QString &end = m_window.end;
    const QStringView birth = person.Birthdate;
    const QString birthText = birth.toString();

    // The parents' marriage: with the birth for the first family by birth, undated for the others.
    const QString &eventTag = childLink.IndiEventTag();
    if (!birthParentsSeen && (eventTag.isEmpty() || eventTag == u"BIRT")) {
        birthParentsSeen = true;
        add(QStringLiteral("B"), birthText, itemCode(u'p', &childLink));
    } else {
        add(QStringLiteral("E"), QString(), itemCode(u'p', &childLink));
    }

    // The parents, and the half-siblings of their earlier families.
    for (const TIndiFam *spouse = family.Spou; spouse; spouse = spouse->NextIndiLink) {
        const Indi *parent = spouse->LinkToIndi;
        if (!parent || !registerRelative(*parent, QStringLiteral("P")))
            continue;
        relativeDeath(*parent, start, end);
        // The list is followed only up to this family, so its order, not the dates, decides what
        // is earlier. Families after it are left to addStepFamilies.
        for (const TIndiFam *own = parent->FamS; own && own->LinkToFam != &family; own = own->NextFamLink) {
            if (!own->LinkToFam)
                continue;
            for (const TIndiFam *child = own->LinkToFam->Chil; child; child = child->NextIndiLink) {
                const Indi *half = child->LinkToIndi;
                // Registration comes before the death test: a half-sibling who died before the
                // birth is not listed here, but is registered all the same and so is not taken up
                // by a later step.
                if (!half || !registerRelative(*half, QStringLiteral("H")) || before(half->Deathdate, birth))
                    continue;
                add(QStringLiteral("B"), birthText, itemCode(u's', half));
                relativeDeath(*half, family.MarriageDate, end);
            }
        }
    }

    // Older siblings, shown with the birth.
    const TIndiFam *child = family.Chil;
    // Position in the child list decides who is older. The loop stops with child at the person,
    // where the loop for younger siblings goes on; if the person is not in the list, child ends as
    // null and all count as older.
    for (; child && child->LinkToIndi != &person; child = child->NextIndiLink) {
        const Indi *sibling = child->LinkToIndi;
        if (!sibling || !registerRelative(*sibling, QStringLiteral("O")))
            continue;
        add(QStringLiteral("B"), birthText, itemCode(u's', sibling));
        relativeDeath(*sibling, start, end);
    }

    // A marriage of the parents after the birth.
    const QStringView married = family.MarriageDate;
    // A marriage on the day of the birth counts as after it. Both dates are tested because
    // before() is also false for unusable ones.
    if (usable(married) && usable(birth) && !before(married, birth) && beforeEnd(married)) {
        if (const TEventLines *event = firstEventWith(family.EventLines, u"MARR"))
            add(QStringLiteral("E"), event->SDate.toString(), eventItem(u'f', family.Spou, event->Lines.view()));
    }

    // Younger siblings, up to the first born after the person's death.
    for (child = child ? child->NextIndiLink : nullptr; child; child = child->NextIndiLink) {
        const Indi *sibling = child->LinkToIndi;
        if (!sibling)
            continue;
        // Ends the loop instead of skipping one child, since the list is taken to be in order of
        // birth. A sibling without a usable birth date does not end it.
        if (before(person.Deathdate, sibling->Birthdate))
            break;
        if (!registerRelative(*sibling, QStringLiteral("Y")))
            continue;
        // With siblings born in 1902, at an unknown time and in 1907, the second is filed at 1902
        // if no birth event is recorded.
        if (usable(sibling->Birthdate))
            sortDate = sibling->Birthdate.toString();
        relativeBirths(*sibling, sortDate, nullptr);
        relativeDeath(*sibling, start, end);
    }

    // The parents' divorce or annulment within the lifetime.
    for (const TEventLines &event : family.EventLines) {
        const QStringView tag = FirstEventTag(event.Lines.view());
        if (!tag.startsWith(u"DIV") && tag != u"ANUL")
            continue;
        const QStringView date = event.SDate;
        // The date must lie strictly after a usable birth and before the end. Only the first event
        // that fits is listed.
        if (usable(date) && before(birth, date) && beforeEnd(date)) {
            add(QStringLiteral("E"), date.toString(), eventItem(u'f', family.Spou, event.Lines.view()));
            break;
        }
    }

    addStepFamilies(person, family, sortDate);
}

// Follows each parent's families after this one, in list order, for stepparents, their earlier
// children and the later half-siblings. sortDate comes in from the younger siblings and moves on
// with each marriage or birth met, so that undated items land after the last dated one.
void RelativeItems::addStepFamilies(const Indi &person, const Fam &family, QString &sortDate)
{
    const QString &end = m_window.end;
    // Not the opposite of beforeEnd: a sortDate that is still empty compares as earlier than the
    // end, so families without dates are kept.
    const auto atOrAfterEnd = [&](const QString &date) { return usable(end) && QStringView(date).compare(end) >= 0; };
    for (const TIndiFam *spouse = family.Spou; spouse; spouse = spouse->NextIndiLink) {
        const Indi *parent = spouse->LinkToIndi;
        if (!parent)
            continue;
        const TIndiFam *later = parent->FamS;
        while (later && later->LinkToFam != &family)
            later = later->NextFamLink;
        for (later = later ? later->NextFamLink : nullptr; later; later = later->NextFamLink) {
            const Fam *stepFamily = later->LinkToFam;
            if (!stepFamily)
                continue;
            // A later family in which the person is a child too gets its own addParents call,
            // which continues from there; going on here would treat its members as step-relatives.
            if (isParentsFamily(person, stepFamily))
                break;
            // Without a marriage there is no stepparent and no stepchildren, but the family's
            // children are still taken up as half-siblings below.
            const Indi *stepparent = stepFamily->Married ? OtherSpouse(later) : nullptr;
            if (stepparent) {
                if (registerRelative(*stepparent, QStringLiteral("R"))) {
                    if (usable(stepFamily->DivorceDate))
                        m_divorces.insert(stepparent, stepFamily->DivorceDate.toString());
                    else if (usable(stepparent->Deathdate))
                        relativeDeath(*stepparent, stepparent->Deathdate, end);
                }
                if (const TEventLines *event = firstEventWith(stepFamily->EventLines, u"MARR")) {
                    if (usable(stepFamily->MarriageDate))
                        sortDate = stepFamily->MarriageDate.toString();
                    if (!atOrAfterEnd(sortDate))
                        add(QStringLiteral("E"), sortDate, eventItem(u'f', later, event->Lines.view()));
                }
                // The stepparent's children of earlier families.
                for (const TIndiFam *own = stepparent->FamS; own && own->LinkToFam != stepFamily; own = own->NextFamLink) {
                    if (!own->LinkToFam)
                        continue;
                    for (const TIndiFam *child = own->LinkToFam->Chil; child; child = child->NextIndiLink) {
                        const Indi *step = child->LinkToIndi;
                        if (!step)
                            continue;
                        // Tested before registering, so a child who died by the sort date stays
                        // unregistered and can still be taken up in another role.
                        const bool living = !usable(step->Deathdate) || QStringView(step->Deathdate).compare(sortDate) > 0;
                        if (!living || !registerRelative(*step, QStringLiteral("V")))
                            continue;
                        add(QStringLiteral("E"), sortDate, itemCode(u't', step, u' ', stepFamily));
                        relativeDeath(*step, sortDate, end);
                    }
                }
            }
            // The half-siblings of the parent's later families.
            if (atOrAfterEnd(sortDate))
                continue;
            for (const TIndiFam *child = stepFamily->Chil; child; child = child->NextIndiLink) {
                const Indi *half = child->LinkToIndi;
                if (!half || !registerRelative(*half, QStringLiteral("H")))
                    continue;
                if (usable(half->Birthdate))
                    sortDate = half->Birthdate.toString();
                // sortDate has already moved, so after a half-sibling born at or past the end,
                // undated ones that follow are left out too.
                if (atOrAfterEnd(sortDate))
                    continue;
                relativeBirths(*half, sortDate, nullptr);
                relativeDeath(*half, sortDate, end);
            }
        }
    }
}

void RelativeItems::addOwnFamily(const Indi &person, const TIndiFam &link, QString &sortDate)
{
    const Fam &family = *link.LinkToFam;
    const Indi *spouse = OtherSpouse(&link);
    if (spouse) {
        // Two spouses of equal but unrecorded sex do not count as the same sex; only M or F does.
        const bool sameSex = (person.Sex == u'M' || person.Sex == u'F') && spouse->Sex == person.Sex;
        const QString code = family.Married ? (sameSex ? QStringLiteral("E") : QStringLiteral("S"))
                                            : (sameSex ? QStringLiteral("K") : QStringLiteral("J"));
        registerRelative(*spouse, code);
    }

    bool hasMarriage = false;
    for (const TEventLines &event : family.EventLines) {
        const QString lines = event.Lines.toString();
        // tag is a view into lines, so lines has to stay a named string for as long as tag is
        // used.
        QStringView tag = FirstEventTag(lines);
        // Cuts the tag to a comparable length: ALT-MARR becomes ALT-MAR, ALT-DIV stays whole. The
        // minimum is needed because first() must not be asked for more than a short tag such as
        // DIV has.
        tag = tag.first(std::min<qsizetype>(tag.size(), tag.startsWith(u"ALT-") ? 7 : 4));
        if (tag == u"MARR") {
            hasMarriage = true;
            const QStringView date = event.SDate;
            add(QStringLiteral("E"), date.toString(), eventItem(u'm', spouse, lines));
            if (usable(family.MarriageDate))
                sortDate = family.MarriageDate.toString();
            if (!spouse)
                continue;
            // The spouse's children of earlier families become stepchildren at the marriage.
            for (const TIndiFam *own = spouse->FamS; own && own->LinkToFam != &family; own = own->NextFamLink) {
                if (!own->LinkToFam)
                    continue;
                for (const TIndiFam *child = own->LinkToFam->Chil; child; child = child->NextIndiLink) {
                    const Indi *step = child->LinkToIndi;
                    // Registering also keeps a second MARR event of the same family from listing
                    // the stepchildren again. One who died by the marriage is registered but not
                    // listed.
                    if (!step || !registerRelative(*step, QStringLiteral("T")))
                        continue;
                    if (!usable(step->Deathdate) || !usable(date) || before(date, step->Deathdate))
                        add(QStringLiteral("E"), family.MarriageDate.toString(), itemCode(u't', step, u' ', &family));
                }
            }
            continue;
        }
        const QString item = eventItem(u'w', &link, lines);
        if (isOneOf(tag, {u"NOTE", u"OBJE", u"SOUR"})) {
            add(EventCategory(lines, m_model), event.SDate.toString(), item);
            continue;
        }
        QString date = event.SDate.toString();
        // An alternative marriage is filed at the family's marriage date even when it has a date
        // of its own, which keeps the two together.
        if (!usable(date) || tag == u"ALT-MAR")
            date = family.MarriageDate.toString();
        else if (tag == u"ALT-DIV")
            date = family.DivorceDate.toString();
        add(QStringLiteral("E"), date, item);
    }
    // Has to come before the children: sortDate still holds the latest date of the earlier
    // families here, and the births below would move it on.
    if (spouse && !hasMarriage)
        add(QStringLiteral("E"), sortDate, itemCode(u'i', spouse));

    // The children with their births and deaths.
    for (const TIndiFam *child = family.Chil; child; child = child->NextIndiLink) {
        const Indi *relative = child->LinkToIndi;
        if (!relative || !registerRelative(*relative, QStringLiteral("C")))
            continue;
        if (usable(relative->Birthdate))
            sortDate = relative->Birthdate.toString();
        relativeBirths(*relative, sortDate, child);
        relativeDeath(*relative, m_window.start, m_window.end);
    }

    // A divorce keeps the spouse's later death out of the entry.
    if (usable(family.DivorceDate)) {
        if (spouse)
            m_divorces.insert(spouse, family.DivorceDate.toString());
    } else if (spouse) {
        relativeDeath(*spouse, m_window.start, m_window.end);
    }

    // The children's marriages.
    for (const TIndiFam *child = family.Chil; child; child = child->NextIndiLink) {
        if (!child->LinkToIndi)
            continue;
        // This runs for every child, including those the registry refused above. Each of the
        // child's families gives at most one item, its first dated marriage before the end.
        for (const TIndiFam *own = child->LinkToIndi->FamS; own; own = own->NextFamLink) {
            if (!own->LinkToFam)
                continue;
            for (const TEventLines &event : own->LinkToFam->EventLines) {
                if (FirstEventTag(event.Lines.view()) != u"MARR")
                    continue;
                // The date is tested separately because beforeEnd lets undated events pass when
                // the window has no end.
                if (usable(event.SDate) && beforeEnd(event.SDate)) {
                    add(QStringLiteral("E"), event.SDate.toString(), eventItem(u'f', own, event.Lines.view()));
                    break;
                }
            }
        }
    }
}

} // namespace telvor
