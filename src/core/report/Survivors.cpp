/*
 * Sorts a person's registered relatives into those who outlived the person and those who did not,
 * and writes them as text and links through the entry's fact writer. The first letter of a
 * relative's registry code decides where the relative goes. SurvivorLists builds two groups, and
 * WriteSurvivors turns one group into a running sentence, asking SpouseAt for the partners of
 * surviving children. WriteLivingRelatives does not use those groups but reads the registry
 * itself. The groups hold bare pointers to the records, so the records must outlive them.
 */
#include "Survivors.h"

#include "AgeRemarks.h"
#include "FactWriter.h"
#include "RelativeItems.h"
#include "RelativeRegistry.h"
#include "ReportStyles.h"
#include "model/DateKey.h"
#include "model/Records.h"
#include "texts/TextSource.h"
#include "texts/TextUtils.h"

#include <QSet>

namespace telvor {

namespace {

// Dates are compared as text, so their keys must sort in date order. The answer is false when
// either date is unusable, so !before(a, b) does not prove that a is the same day or later.
bool before(QStringView a, QStringView b) { return isUsableDate(a) && isUsableDate(b) && a.compare(b) < 0; }

} // namespace

// Relies on families being linked in order of marriage, since a later link replaces the candidate
// of an earlier one. Asked for 1950, with A married 1920 and dead in 1935, B married 1940 and C
// married 1960, the candidate is null after A, then B, and C's marriage ends the walk. With an
// unusable date no test holds, and the last linked family decides.
const Indi *SpouseAt(const Indi &person, QStringView date)
{
    const Indi *candidate = nullptr;
    for (const TIndiFam *link = person.FamS; link; link = link->NextFamLink) {
        const Fam *family = link->LinkToFam;
        if (!family)
            continue;
        // An undated marriage, or a family not flagged Married, does not stop the walk and is
        // treated as already begun.
        if (family->Married && before(date, family->MarriageDate))
            break;
        const Indi *spouse = OtherSpouse(link);
        // An ended marriage clears the candidate, so an older family is not brought back. A
        // divorce or death on the date itself leaves the marriage in force, because before() is
        // strict.
        if (before(family->DivorceDate, date) || (spouse && before(spouse->Deathdate, date)))
            candidate = nullptr;
        else
            candidate = spouse;
    }
    return candidate;
}

// One pass over the registry, so spouses, children, parents and siblings keep its order.
// Grandchildren are not taken from registry codes but reached through the families of each child.
// A relative whose code is empty or starts with a letter not tested below lands in neither group.
Survivors SurvivorLists(const Indi &person, const RelativeRegistry &registry, const RelativeItems &items)
{
    Survivors lists;
    const QStringView death = person.Deathdate;
    // A death on the same day as the person's does not count as surviving, since before() is
    // strict.
    const auto survived = [&](const Indi &relative) {
        return !isUsableDate(relative.Deathdate) || before(death, relative.Deathdate);
    };
    QSet<const Indi *> grandchildren;
    const auto &relatives = registry.relatives();
    for (auto it = relatives.begin(); it != relatives.end(); ++it) {
        const Indi &relative = *it->first;
        const QString &code = it->second;
        const QChar letter = code.isEmpty() ? QChar() : code[0];
        if (&relative == &person || letter == u'I')
            continue;
        if (letter == u'C' || letter == u'T') {
            (survived(relative) ? lists.survived : lists.predeceased).children.push_back(&relative);
            for (const TIndiFam *own = relative.FamS; own; own = own->NextFamLink) {
                if (!own->LinkToFam)
                    continue;
                for (const TIndiFam *child = own->LinkToFam->Chil; child; child = child->NextIndiLink) {
                    const Indi *grandchild = child->LinkToIndi;
                    // Without a usable birth date nothing shows that the grandchild was born
                    // before the death, so it is left out.
                    if (!grandchild || !isUsableDate(grandchild->Birthdate))
                        continue;
                    // Ends the walk through this family instead of skipping one child, which
                    // relies on children being linked in order of birth: with a death in 1950 and
                    // births in 1945, 1952 and 1955, the loop stops at 1952.
                    if (before(death, grandchild->Birthdate))
                        break;
                    // A grandchild reached through two children is listed once.
                    if (grandchildren.contains(grandchild))
                        continue;
                    grandchildren.insert(grandchild);
                    (survived(*grandchild) ? lists.survived : lists.predeceased).grandchildren.push_back(grandchild);
                }
            }
        } else if (letter == u'S' || letter == u'E' || letter == u'J' || letter == u'K') {
            if (items.IsDivorced(relative))
                continue;
            // Predeceased spouses add up, while assign() replaces the surviving one, so the last
            // surviving spouse in registry order is kept.
            if (!survived(relative))
                lists.predeceased.spouses.emplace_back(&relative, code);
            else
                lists.survived.spouses.assign(1, {&relative, code});
        } else if (letter == u'H' || letter == u'O' || letter == u'V' || letter == u'Y') {
            (survived(relative) ? lists.survived : lists.predeceased).siblings.push_back(&relative);
        } else if (letter == u'P' || letter == u'R') {
            // A divorced R relative stays only if the divorce is known to come after the person's
            // death; an unusable divorce date makes before() false and drops the relative.
            if (letter == u'R' && items.IsDivorced(relative) && !before(death, items.DivorceDateOf(relative)))
                continue;
            const bool outlived = isUsableDate(relative.Deathdate) && before(death, relative.Deathdate);
            (outlived ? lists.survived : lists.predeceased).parents.emplace_back(&relative, code);
        }
    }
    return lists;
}

SurvivorWriter::SurvivorWriter(const TextSource &texts, FactWriter &facts, AgeRemarks &remarks,
                               RelativeRegistry &registry)
    : m_texts(texts), m_facts(facts), m_remarks(remarks), m_registry(registry), m_names(texts)
{
}

// The reference points into the hash, and a later call that adds a word may move the entries, so
// copy or append the result before calling again.
const QString &SurvivorWriter::capitalized(const QString &word)
{
    auto found = m_capitalized.constFind(word);
    if (found == m_capitalized.constEnd())
        found = m_capitalized.insert(word, Capitalized(word));
    return *found;
}

// The separator is written as plain text of its own, so that the link covers the name alone.
void SurvivorWriter::writeName(const QString &separator, const Indi &relative, bool withSurname)
{
    m_facts.Text(separator, TextStyle::Normal);
    m_facts.Link(withSurname ? m_names.CallName(relative) : m_names.CallNameWithoutSurname(relative),
                 u'I' + relative.IndiKey, TextStyle::Jump);
}

// The separator comes in as what must precede the count and leaves as a comma for whatever
// follows. With a space coming in and the children Tom and Sue, the text is " 2 children: Tom,
// Sue". An empty list leaves the separator untouched, so it adds no stray comma.
void SurvivorWriter::writeCounted(QString &separator, const std::vector<const Indi *> &people, const char *one,
                                  const char *many, bool withSpouses, QStringView date)
{
    if (people.empty())
        return;
    const QString count = people.size() == 1
                              ? QStringLiteral("1 ") + m_texts.customText(QString::fromLatin1(one))
                              : QString::number(people.size()) + u' ' + m_texts.customText(QString::fromLatin1(many));
    m_facts.Text(separator + count, TextStyle::Normal);
    separator = QStringLiteral(": ");
    for (const Indi *relative : people) {
        writeName(separator, *relative, false);
        if (withSpouses) {
            if (const Indi *spouse = SpouseAt(*relative, date)) {
                m_facts.Text(QStringLiteral(" ("), TextStyle::Normal);
                m_facts.Link(m_names.CallName(*spouse), u'I' + spouse->IndiKey, TextStyle::Jump);
                m_facts.Text(QStringLiteral(")"), TextStyle::Normal);
            }
        }
        separator = QStringLiteral(", ");
    }
}

void SurvivorWriter::WriteSurvivors(Kind kind, const SurvivorGroup &group, QStringView deathDate)
{
    if (group.isEmpty())
        return;
    const bool survived = kind == Kind::Survived;
    m_facts.Text(m_texts.customText(survived ? QStringLiteral("~XSURVIV") : QStringLiteral("~XPREDEC")),
                 TextStyle::Normal, m_facts.indentLevel() + 2);
    // Shared by all the lists below: a space until something has been written after the heading, a
    // comma from then on.
    QString separator = QStringLiteral(" ");
    for (const auto &[spouse, code] : group.spouses) {
        m_facts.Text(separator + m_texts.customText(u'$' + code) + QStringLiteral(": "), TextStyle::Normal);
        writeName(QString(), *spouse, false);
        separator = QStringLiteral(", ");
    }
    // Partners are looked up for surviving children only, as they stood at the death date, so a
    // child's later marriage does not show.
    writeCounted(separator, group.children, "$C", "$C2", survived, deathDate);
    writeCounted(separator, group.grandchildren, "$G1", "$G2", false, deathDate);
    for (const auto &[parent, code] : group.parents) {
        m_facts.Text(separator + m_texts.customText(u'$' + code) + QStringLiteral(": "), TextStyle::Normal);
        writeName(QString(), *parent, true);
        separator = QStringLiteral(", ");
    }
    writeCounted(separator, group.siblings, "$S1", "$S2", false, deathDate);
}

void SurvivorWriter::WriteLivingRelatives(const Indi &person, QStringView today)
{
    const auto &relatives = m_registry.relatives();
    QSet<const Indi *> writtenAsCouple;
    const auto write = [&](const Indi &relative, const QString &code) {
        if (writtenAsCouple.contains(&relative))
            return;
        const int style = TextStyle::Normal + m_facts.styleOffset();
        if (code.startsWith(u'P')) {
            // Only the last linked family is tested, so a parent who has married again is not
            // paired through an earlier one.
            const TIndiFam *last = relative.FamS;
            while (last && last->NextFamLink)
                last = last->NextFamLink;
            const Fam *family = last ? last->LinkToFam : nullptr;
            const Indi *other = last ? OtherSpouse(last) : nullptr;
            if (family && other && !isUsableDate(family->DivorceDate) && !other->Died
                && !m_registry.CodeOf(*other).isEmpty()) {
                QString words = capitalized(m_registry.RelationLabel(relative));
                words += u", ";
                words += capitalized(m_registry.RelationLabel(*other));
                words += u": ";
                m_facts.Text(words, style, m_facts.subParagraph());
                m_remarks.WriteMarriageRemark(&relative, *family, today, QString());
                // The loops below may still reach the other spouse; this entry makes write()
                // return at once then.
                writtenAsCouple.insert(other);
                return;
            }
        }
        QString words = capitalized(m_registry.RelationLabel(relative));
        words += u": ";
        m_facts.Text(words, style, m_facts.subParagraph());
        m_remarks.WritePersonRemark(relative, today, AgeRemarks::Name | AgeRemarks::Age | AgeRemarks::MarriageInForce
                                                         | AgeRemarks::SpouseGiven);
    };
    // Children, partners and stepchildren first; then siblings of every kind, stepparents and parents.
    for (const QStringView letters : {QStringView(u"CJKT"), QStringView(u"HOVYRP")}) {
        // Scanning the registry once for each string of letters puts the first kinds ahead while
        // keeping registry order within a pass. Codes starting with a letter in neither string,
        // such as S or E, get no paragraph.
        for (const auto &[relative, code] : relatives) {
            if (relative == &person || relative->Died || code.isEmpty() || !letters.contains(code[0]))
                continue;
            write(*relative, code);
        }
    }
}

} // namespace telvor
