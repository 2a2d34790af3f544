/*
 * Writes the remarks that follow dates in a person entry: the time since a birth, death, marriage
 * or divorce, and warnings where that span is implausible. The person, marriage and event remarks
 * choose the reference date and the kind of span, and CheckEvent words, writes and checks it. Its
 * result tells them whether anything was written, on which closing brackets and spouse links
 * depend. Text buffers and two lookup tables are shared between calls, so one object serves one
 * writer at a time.
 */
#include "AgeRemarks.h"
#include "TagLists.h"

#include "FactWriter.h"
#include "ReportStyles.h"
#include "model/DateKey.h"
#include "model/HashSlot.h"
#include "model/Names.h"
#include "model/Records.h"
#include "texts/TextSource.h"

#include <QStringBuilder>

#include <algorithm>

namespace telvor {

namespace {

bool diedBefore(const Indi &person, QStringView date) { return IsDateBefore(person.Deathdate, date); }

} // namespace

// False also when either date is unusable or both are equal, so a negated result does not prove
// that a lies at or after b. Code that needs this tests isUsableDate as well, as
// FindMarriageInForce does for the divorce.
bool IsDateBefore(QStringView a, QStringView b)
{
    return isUsableDate(a) && isUsableDate(b) && a.compare(b) < 0;
}

// The texts, the fact writer and the settings are kept as references and must outlive this object.
AgeRemarks::AgeRemarks(const TextSource &texts, FactWriter &facts, const ReportSettings &settings, QString todayKey)
    : m_texts(texts), m_facts(facts), m_settings(settings), m_todayKey(std::move(todayKey)), m_names(texts),
      m_spanWords(texts), m_to(texts.customText(QStringLiteral("~WTO"))),
      m_from(texts.customText(QStringLiteral("~WFROM"))), m_and(texts.customText(QStringLiteral("~WAND"))),
      m_married(texts.customText(QStringLiteral("~TMARR")))
{
    // Remarks are written by the hundred thousand: their texts are read once, not per remark.
    const QString keys[ProblemCount] = {QStringLiteral("~PFUTURE"), QStringLiteral("~PBIRT"),  QStringLiteral("~POLD"),
                                        QStringLiteral("~PDEATB"),  QStringLiteral("~PDEATL"), QStringLiteral("~PMARRA"),
                                        QStringLiteral("~PMARR")};
    // The keys stand in the order of enum Problem, whose values index m_problems; a new problem
    // needs its key at the same place. The marker is fixed here, while showDataProblems is read
    // again for each remark.
    for (int i = 0; i < ProblemCount; ++i) {
        if (texts.isCustomTextPrinted(keys[i]))
            m_problems[i] = m_settings.dataProblemMarker + texts.customText(keys[i]) + u'.';
    }
}

// Looks its text up on each call, for keys outside the prepared table, such as ~PNWIFE.
void AgeRemarks::WriteProblem(const QString &key)
{
    if (m_settings.showDataProblems && m_texts.isCustomTextPrinted(key))
        m_facts.Text(m_settings.dataProblemMarker + m_texts.customText(key) + u'.', TextStyle::Message);
}

void AgeRemarks::writeProblem(Problem problem)
{
    if (m_settings.showDataProblems && !m_problems[problem].isEmpty())
        m_facts.Text(m_problems[problem], TextStyle::Message);
}

// Imprecise dates give a range from least to most instead of one number, and either end may be
// unknown. The result says whether the span was written, not whether the checks found it
// plausible.
bool AgeRemarks::CheckEvent(QStringView prefix, QStringView eventDate, QStringView referenceDate, bool withChecks,
                            SpanKind kind)
{
    if (!isUsableDate(eventDate) || !isUsableDate(referenceDate))
        return false;
    const DateSpan span = m_difference(eventDate, referenceDate);
    if (!span.isKnown())
        return false;
    constexpr int unknown = DayBounds::Unknown;
    int least = span.least;
    int most = span.most;
    // A span that crosses zero is read as "not before".
    if (kind == SpanKind::L) {
        // For L the event is expected before the reference date, so a range of -5 to 3 is read as
        // -5 to -1; for the other kinds it becomes 0 to 3. Either way a range that merely touches
        // the wrong side raises no problem below.
        if (least < 0 && most >= 0 && most != unknown)
            most = -1;
    } else if (least < 0 && most >= 0) {
        least = 0;
    }
    m_line.truncate(0); // keeps the capacity, as clear() would not
    m_line += prefix;
    m_line += spanText(least, most, kind);
    m_facts.Text(m_line, TextStyle::Normal + m_facts.styleOffset());
    if (!withChecks || !m_settings.showDataProblems)
        return true;
    // One event is in the future once, however many spans its remark shows.
    if (!m_futureWritten && !m_todayKey.isEmpty() && QStringView(m_todayKey).compare(eventDate) < 0) {
        // An empty today key turns this test off. WriteEventRemark clears the flag at the start of
        // each event.
        writeProblem(Future);
        m_futureWritten = true;
    }
    const bool leastKnown = least != unknown;
    // A check fires only when the whole range breaks the rule: most < 0 means that even the latest
    // reading precedes the reference date, and least above a limit means that even the shortest
    // span is too long. V and W have no check of their own.
    switch (kind) {
    case SpanKind::B:
        if (most < 0)
            writeProblem(BeforeBirth);
        else if (leastKnown && least > m_settings.oldAgeEncoded)
            writeProblem(OldAge);
        break;
    case SpanKind::D:
        if (most < 0)
            writeProblem(BeforeDeath);
        else if (leastKnown && least > 9999)
            writeProblem(LongAfterDeath);
        break;
    case SpanKind::E:
        if (most < 0)
            writeProblem(BeforeDeath);
        break;
    case SpanKind::L:
        // The sign is reversed here: an event on the marriage date or later is the problem, while
        // a negative span is the normal case.
        if (leastKnown && least >= 0)
            writeProblem(BeforeMarriage);
        break;
    case SpanKind::R:
        if (most < 0)
            writeProblem(Married);
        break;
    default:
        break;
    }
    return true;
}

// Each span has one possible slot among 2048, and a newcomer overwrites what is there. The
// returned reference therefore holds its text only until the next call.
const QString &AgeRemarks::spanText(int least, int most, SpanKind kind)
{
    constexpr int Bits = 11;
    if (m_spans.empty())
        m_spans.resize(size_t(1) << Bits);
    // The casts to quint32 keep a negative most from spreading sign bits over the upper half,
    // where least is stored.
    const quint64 key = (quint64(quint32(least)) << 32 | quint32(most)) * 31 + quint64(kind);
    WordedSpan &slot = m_spans[HashSlot(key, Bits)];
    // Different spans can share a slot, so all three values are compared. The filled flag keeps an
    // untouched slot, which holds 0, 0 and B, from passing as a worded span.
    if (!slot.filled || slot.least != least || slot.most != most || slot.kind != kind) {
        slot.filled = true;
        slot.least = least;
        slot.most = most;
        slot.kind = kind;
        slot.text.truncate(0);
        AppendSpanText(slot.text, least, most, kind, m_spanWords);
    }
    return slot.text;
}

// The date must be usable, which both callers check first. The links are taken in their stored
// order, and the result depends on it. Example: married 1900, divorced 1910, married again 1920.
// For 1915 the first family is kept, as its divorce is past, and the walk stops at the second, so
// the caller can write the time since the divorce. With takeLaterMarriage the second family is
// returned.
AgeRemarks::Marriage AgeRemarks::FindMarriageInForce(const Indi &person, QStringView date, bool takeLaterMarriage)
{
    Marriage candidate;
    for (const TIndiFam *link = person.FamS; link; link = link->NextFamLink) {
        Fam *family = link->LinkToFam;
        if (!family)
            continue;
        const QStringView married = family->MarriageDate;
        if (!isUsableDate(married)) {
            // An earlier marriage is not carried past a family that cannot be dated.
            candidate = {};
            continue;
        }
        if (IsDateBefore(married, date)) {
            candidate = {family, OtherSpouse(link)};
            const QStringView divorced = family->DivorceDate;
            // A divorce on or after the date proves that this marriage still held, so no later
            // family may replace it. Without a usable divorce date the walk goes on.
            if (isUsableDate(divorced) && !IsDateBefore(divorced, date))
                break;
            continue;
        }
        if (takeLaterMarriage)
            candidate = {family, OtherSpouse(link)};
        break;
    }
    return candidate;
}

const AgeRemarks::NamedPerson &AgeRemarks::namedPerson(const Indi &person)
{
    // Enough places for the people of many neighbouring entries.
    constexpr int Bits = 12;
    if (m_named.empty())
        m_named.resize(size_t(1) << Bits);
    // The address is the whole key, so a person's name and reference must stay unchanged, and the
    // address must not be reused, while this object lives. The returned reference is good until
    // another person takes the slot.
    NamedPerson &named = m_named[HashSlot(reinterpret_cast<quintptr>(&person), Bits)];
    if (named.person == &person)
        return named;
    named.person = &person;
    named.linked = HasPersonReference(person);
    named.link.truncate(0);
    named.target.truncate(0);
    named.text.truncate(0);
    if (named.linked) {
        m_names.AppendFullName(named.link, person);
        named.target += u'I';
        named.target += person.IndiKey;
        named.text += u' ';
        AppendPersonReference(named.text, person);
    } else {
        named.text += u' ';
        m_names.AppendFullName(named.text, person);
    }
    return named;
}

void AgeRemarks::WritePersonRemark(const Indi &person, QStringView date, int options)
{
    const PersonNames &names = m_names;
    const int normal = TextStyle::Normal + m_facts.styleOffset();
    const bool usable = isUsableDate(date);
    Marriage marriage;
    if (usable && (options & (MarriageInForce | SpouseGiven | SpouseFull)))
        marriage = FindMarriageInForce(person, date);
    // The separator and the followed flag keep the brackets paired. After a name the first remark
    // opens with " (" and later ones with ", "; the closing bracket is written only if some remark
    // was. Without Name everything is led in by ", ".
    QStringView separator = u", ";
    bool followed = false;
    if (options & Name) {
        const NamedPerson &named = namedPerson(person);
        if (named.linked)
            m_facts.Link(named.link, named.target, TextStyle::Jump + m_facts.styleOffset());
        m_facts.Text(named.text, normal);
        separator = u" (";
    }
    if ((options & Age) && usable) {
        bool wrote = false;
        // After the death date the time since death takes the place of the age; on the death date
        // itself the age is still given.
        if (diedBefore(person, date))
            wrote = CheckEvent(separator, date, person.Deathdate, false, SpanKind::E);
        else
            wrote = CheckEvent(separator, date, person.Birthdate, false, SpanKind::B);
        if (wrote) {
            followed = true;
            separator = u", ";
        }
    }
    if ((options & MarriageInForce) && marriage.family && marriage.spouse && !diedBefore(person, date)) {
        const Fam &family = *marriage.family;
        const Indi &spouse = *marriage.spouse;
        bool wrote = false;
        // The first state that applies wins: a past divorce, then a spouse who has died, then the
        // running marriage. Only the last one goes on to name the spouse.
        if (IsDateBefore(family.DivorceDate, date)) {
            wrote = CheckEvent(separator, date, family.DivorceDate, false, SpanKind::V);
        } else if (diedBefore(spouse, date)) {
            wrote = CheckEvent(separator, date, spouse.Deathdate, false, SpanKind::W);
        } else if (CheckEvent(separator, date, family.MarriageDate, false, SpanKind::R)) {
            wrote = true;
            m_facts.Text(u' ' % m_to % u' ', normal);
            const QString target = u'I' % spouse.IndiKey;
            const int link = TextStyle::Jump + m_facts.styleOffset();
            if (options & SpouseFull) {
                m_text.truncate(0);
                names.AppendFullName(m_text, spouse);
                m_facts.Link(m_text, target, link);
                m_text.truncate(0);
                m_text += u' ';
                // The space built above goes out only when a reference was added to it.
                if (AppendPersonReference(m_text, spouse))
                    m_facts.Text(m_text, normal);
            } else {
                m_facts.Link(names.GivenNames(spouse), target, link);
            }
            // The closing bracket depends on the result, because CheckEvent writes nothing, not
            // even the opening one, when the spouse's birth date is of no use.
            if ((options & SpouseAge) && CheckEvent(u" (", date, spouse.Birthdate, false, SpanKind::B))
                m_facts.Text(QStringLiteral(")"), normal);
        }
        followed = followed || wrote;
    }
    if ((options & Name) && followed)
        m_facts.Text(QStringLiteral(")"), normal);
}

// Writes one person, the joining words and the other person. Without a given spouse the family's
// first link supplies one, and the partner is the first linked person who is not that spouse.
void AgeRemarks::WriteMarriageRemark(const Indi *spouse, const Fam &family, QStringView date, const QString &tag)
{
    if (!spouse && family.Spou)
        spouse = family.Spou->LinkToIndi;
    const Indi *partner = nullptr;
    for (const TIndiFam *link = family.Spou; link; link = link->NextIndiLink) {
        if (link->LinkToIndi && link->LinkToIndi != spouse) {
            partner = link->LinkToIndi;
            break;
        }
    }
    const int normal = TextStyle::Normal + m_facts.styleOffset();
    const auto word = [](const QString &text) -> QString { return u' ' % text; };
    if (spouse)
        WritePersonRemark(*spouse, date, Name | Age);
    // The order matters: a divorce outranks a death, and a death outranks the length of the
    // marriage. On the marriage date itself, with no earlier divorce or death, the span is skipped
    // and the family's Married flag decides whether the plain wording is written.
    if (tag == u"MARR"_tag) {
        if (IsDateBefore(family.DivorceDate, date)) {
            CheckEvent(u" ", date, family.DivorceDate, false, SpanKind::V);
            if (partner)
                m_facts.Text(word(m_from), normal);
        } else if (partner && ((spouse && diedBefore(*spouse, date)) || diedBefore(*partner, date))) {
            m_facts.Text(word(m_and), normal);
        } else if (IsDateBefore(family.MarriageDate, date)) {
            CheckEvent(u" ", date, family.MarriageDate, false, SpanKind::R);
            if (partner)
                m_facts.Text(word(m_to), normal);
        } else if (partner && family.Married) {
            m_facts.Text(u' ' % m_married % u' ' % m_to, normal);
        }
    } else if (partner) {
        m_facts.Text(word(m_to), normal);
    }
    if (partner) {
        m_facts.Text(QStringLiteral(" "), normal);
        WritePersonRemark(*partner, date, Name | Age);
    }
}

void AgeRemarks::WriteEventRemark(const Indi &person, QStringView date, const QString &tag, const Indi *other)
{
    if (tag == u"BIRT"_tag || !isUsableDate(date))
        return;
    // Cleared before the first span, as an event can write two, one from the birth and one from
    // the marriage, and both would find the same future date.
    m_futureWritten = false;
    const QStringView comma = u", ";
    // These tags are measured from the death alone; without a usable death date nothing is
    // written, and the birth is not tried instead.
    if (isOneOf(tag, {u"BAPL"_tag, u"CONL"_tag, u"ENDL"_tag, u"SLGC"_tag, u"SLGS"_tag})) {
        CheckEvent(comma, date, person.Deathdate, true, SpanKind::E);
        return;
    }
    // A death event later than the recorded death date, such as an alternative one, is still
    // measured from the birth.
    const bool isDeath = tag == u"DEAT"_tag || tag.startsWith(u"ALT-DEAT");
    if (!isDeath && IsDateBefore(person.Deathdate, date)) {
        // D also reports a very long delay after the death, E does not.
        const bool afterDeath = isOneOf(tag, {u"BURI"_tag, u"CREM"_tag, u"PROB"_tag});
        CheckEvent(comma, date, person.Deathdate, true, afterDeath ? SpanKind::D : SpanKind::E);
        return;
    }
    CheckEvent(comma, date, person.Birthdate, true, SpanKind::B);
    const bool engagement = isOneOf(tag, {u"ENGA"_tag, u"MARB"_tag, u"MARC"_tag, u"MARL"_tag, u"MARS"_tag});
    // For an engagement or marriage contract the marriage may still lie ahead, so the walk may
    // return it, and kind L then expects a negative span.
    const Marriage marriage = FindMarriageInForce(person, date, engagement);
    // Other events after the person's death have returned above, so the second test can stop only
    // a death event here.
    if (!marriage.family || diedBefore(person, date))
        return;
    const Fam &family = *marriage.family;
    if (IsDateBefore(family.DivorceDate, date)) {
        CheckEvent(comma, date, family.DivorceDate, true, SpanKind::V);
    } else if (marriage.spouse && diedBefore(*marriage.spouse, date)) {
        CheckEvent(comma, date, marriage.spouse->Deathdate, true, SpanKind::W);
    } else if (CheckEvent(comma, date, family.MarriageDate, true, engagement ? SpanKind::L : SpanKind::R)
               && marriage.spouse) {
        m_facts.Text(u' ' % m_to % u' ', TextStyle::Normal);
        m_facts.Link(m_names.GivenNames(*marriage.spouse), u'I' % marriage.spouse->IndiKey, TextStyle::Jump);
        // Compared only once the span of a running marriage has been written, so an event after a
        // divorce or the spouse's death is not held against the former spouse.
        if (other && other != marriage.spouse)
            WriteProblem(QStringLiteral("~PNWIFE"));
    }
}

} // namespace telvor
