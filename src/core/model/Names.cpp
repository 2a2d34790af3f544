/*
 * Derives display, sort and index texts from a person's raw name values. NameOf picks one value
 * and SplitName cuts it into views; the placeholder and marriage rules in PersonNames build on
 * those parts. The marriage rules walk from the person's FamS links to a family and along its Spou
 * chain, reading the model without changing it. Internal helpers pass views to avoid copies, so
 * the records and the PersonNames object must stay unchanged while a result is being put together.
 * The reference functions at the end use the person's report lines instead of the names.
 */
#include "Names.h"

#include "DateFormatting.h"
#include "ReportRecords.h"
#include "texts/TextSource.h"

#include <algorithm>

namespace telvor {

namespace {

constexpr QChar NameSeparator = QChar(0x1E);

// indexOf for the few characters of a name, searched in place: names are split by the million, and a
// library search costs more to set up than such a text takes to read.
qsizetype indexInShortText(QStringView text, QChar c, qsizetype from = 0)
{
    for (qsizetype at = from; at < text.size(); ++at) {
        if (text[at] == c)
            return at;
    }
    return -1;
}

// Only U+0020 is removed; tabs and other white space stay. A text of blanks alone gives an empty
// view, because the second loop stops at begin.
QStringView trimmedSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

QStringView firstWord(QStringView text)
{
    const qsizetype space = text.indexOf(u' ');
    return space < 0 ? text : text.first(space);
}

QStringView lastWord(QStringView text)
{
    const qsizetype space = text.lastIndexOf(u' ');
    return space < 0 ? text : text.sliced(space + 1);
}

// The name value n, or nothing when the person has fewer names.
std::optional<QStringView> nameValue(const Indi &person, int n)
{
    // Walks over n - 1 separators to reach the value. With three values of which the second is
    // empty, n = 2 gives an empty view that is present, and n = 4 gives nothing. An empty
    // GedcomNames means no names at all, so a sole name with an empty value cannot be told from
    // none.
    const QStringView names = person.GedcomNames.view();
    if (n < 1 || names.isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype sep = indexInShortText(names, NameSeparator, start);
        if (sep < 0)
            return std::nullopt;
        start = sep + 1;
    }
    const qsizetype end = indexInShortText(names, NameSeparator, start);
    return names.sliced(start, (end < 0 ? names.size() : end) - start);
}

// An empty result can mean either that name n has no surname or that there is no name n. The view
// points into the person's GedcomNames.
QStringView surnameView(const Indi &person, int n)
{
    const auto parts = NameOf(person, n);
    return parts ? parts->Surname : QStringView();
}

// The kinds of spouse link that count as the husband's side: the person's own record or the
// family's HUSB line named it.
bool isHusbandType(TIndiFamLink kind)
{
    return kind == TIndiFamLink::FAMS || kind == TIndiFamLink::HUSB || kind == TIndiFamLink::FAMS_HUSB;
}

// A husband named by the family's record itself; only such a husband gives a wife his name in
// her full name.
bool isHusbandOfRecord(TIndiFamLink kind)
{
    return kind == TIndiFamLink::HUSB || kind == TIndiFamLink::FAMS_HUSB;
}

} // namespace

// In "John /Smith/ Jr" the slashes are at 5 and 11, so the surname is the 11 - 5 - 1 = 5
// characters from position 6. A third slash is not looked for and stays in the suffix.
NameParts SplitName(QStringView value)
{
    const qsizetype first = indexInShortText(value, u'/');
    if (first < 0)
        return {trimmedSpaces(value), {}, {}};
    const QStringView given = trimmedSpaces(value.first(first));
    const qsizetype second = indexInShortText(value, u'/', first + 1);
    if (second < 0)
        return {given, trimmedSpaces(value.sliced(first + 1)), {}};
    return {given, trimmedSpaces(value.sliced(first + 1, second - first - 1)),
            trimmedSpaces(value.sliced(second + 1))};
}

std::optional<NameParts> NameOf(const Indi &person, int n)
{
    const auto value = nameValue(person, n);
    if (!value)
        return std::nullopt;
    return SplitName(*value);
}

int NameCount(const Indi &person)
{
    if (person.GedcomNames.isEmpty())
        return 0;
    // One more than the separators, so empty values between them count, in step with what NameOf
    // accepts as n.
    return int(person.GedcomNames.view().count(NameSeparator)) + 1;
}

PersonNames::PersonNames(const TextSource &texts)
    : m_noGiven(texts.customText(QStringLiteral("~NONAME1"))),
      m_noSurname(texts.customText(QStringLiteral("~NONAME2"))),
      m_marriedNames(texts.isCustomTextPrinted(QStringLiteral("~XMNAME")))
{
}

QString PersonNames::SettingsKey() const
{
    // The separators keep the boundary between the two placeholders: "A" with "BC" and "AB" with
    // "C" give different keys.
    return m_noGiven + QChar(0x1F) + m_noSurname + QChar(0x1F) + (m_marriedNames ? u'1' : u'0');
}

// A missing name n also ends at the placeholder. The view then points into this object instead of
// the person, so it must outlive neither.
QStringView PersonNames::givenNamesView(const Indi &person, int n) const
{
    const auto parts = NameOf(person, n);
    if (parts) {
        if (!parts->Given.isEmpty())
            return parts->Given;
        if (!parts->Suffix.isEmpty())
            return parts->Suffix;
    }
    return m_noGiven;
}

QString PersonNames::GivenNames(const Indi &person, int n) const
{
    return givenNamesView(person, n).toString();
}

QString PersonNames::Surname(const Indi &person, int n) const
{
    return surnameView(person, n).toString();
}

// The number n only chooses the person's own surname; a husband contributes his first name's
// surname. That is read with surnameView, not with this method, so the walk cannot recurse from
// spouse to spouse, and a husband without a surname leaves the earlier result in place.
QStringView PersonNames::indexSurnameView(const Indi &person, int n) const
{
    QStringView result = surnameView(person, n);
    if (result.isEmpty())
        result = m_noSurname;
    if (!m_marriedNames)
        return result;
    // There is no early exit, so the last match wins: husbands Smith and then Brown, in FamS
    // order, give Brown.
    for (const TIndiFam *own = person.FamS; own; own = own->NextFamLink) {
        const Fam *family = own->LinkToFam;
        if (!family || !family->UseMarriedName)
            continue;
        // The person's own link counts too, so a husband keeps his own surname.
        for (const TIndiFam *spouse = family->Spou; spouse; spouse = spouse->NextIndiLink) {
            if (!spouse->LinkToIndi || !isHusbandType(spouse->LinkType))
                continue;
            const QStringView surname = surnameView(*spouse->LinkToIndi, 1);
            if (!surname.isEmpty())
                result = surname;
        }
    }
    return result;
}

QString PersonNames::IndexSurname(const Indi &person, int n) const
{
    return indexSurnameView(person, n).toString();
}

QString PersonNames::FullName(const Indi &person, int n) const
{
    QString name;
    AppendFullName(name, person, n);
    return name;
}

void PersonNames::AppendFullName(QString &out, const Indi &person, int n) const
{
    const auto parts = NameOf(person, n);
    if (!parts)
        return;
    // From here on, current is the surname shown last in the name; each marriage found below
    // pushes the previous one into maiden.
    QStringView current = parts->Surname.isEmpty() ? QStringView(m_noSurname) : parts->Surname;
    QString maiden;
    if (m_marriedNames) {
        for (const TIndiFam *own = person.FamS; own; own = own->NextFamLink) {
            const Fam *family = own->LinkToFam;
            if (!family || !family->UseMarriedName)
                continue;
            for (const TIndiFam *spouse = family->Spou; spouse; spouse = spouse->NextIndiLink) {
                // The person must be skipped here, or someone listed as husband would have his own
                // surname put in brackets and repeated.
                if (!spouse->LinkToIndi || spouse->LinkToIndi == &person || !isHusbandOfRecord(spouse->LinkType))
                    continue;
                const QStringView married = indexSurnameView(*spouse->LinkToIndi, 1);
                if (married.isEmpty())
                    continue;
                // The brackets make maiden non-empty even around an empty surname, so this test is
                // true for the first marriage only. Jones marrying Smith and then Brown goes from
                // "(Jones)" with current Smith to "(Jones) Smith" with current Brown, and reads
                // "Ann (Jones) Smith Brown".
                if (maiden.isEmpty()) {
                    maiden += u'(';
                    maiden += current;
                    maiden += u')';
                } else {
                    maiden += u' ';
                    maiden += current;
                }
                current = married;
            }
        }
    }
    // The parts are joined by blanks; what `out` already holds is no part of the name. They are
    // written in place after one resize: an append per part costs more than the name's characters.
    const QStringView pieces[] = {parts->Given, maiden, current, parts->Suffix};
    qsizetype length = 0;
    int count = 0;
    for (const QStringView piece : pieces) {
        if (!piece.isEmpty()) {
            length += piece.size();
            ++count;
        }
    }
    const qsizetype start = out.size();
    if (count == 0) {
        out.reserve(start + 3); // an empty name is still a name: not null
        return;
    }
    // Count parts need count - 1 blanks: "John" and "Smith" add 4 + 5 + 1 = 10 characters. The
    // loop below must skip the same empty parts as the counting loop, or it would write a
    // different length than was reserved here.
    out.resize(start + length + count - 1);
    // Taken after the resize, which may move the buffer. The offset leaves the text already in out
    // untouched.
    char16_t *write = reinterpret_cast<char16_t *>(out.data()) + start;
    bool first = true;
    for (const QStringView piece : pieces) {
        if (piece.isEmpty())
            continue;
        if (!first)
            *write++ = u' ';
        first = false;
        write = std::copy_n(piece.utf16(), piece.size(), write);
    }
}

// Given "John Paul" with surname Smith yields "John Smith". Without a given part, a suffix "the
// Elder" yields "Smith Elder". When both are empty, or there is no name n, the index surname
// stands alone.
QString PersonNames::ShortName(const Indi &person, int n) const
{
    const QStringView surname = indexSurnameView(person, n);
    const auto parts = NameOf(person, n);
    QString name;
    if (parts && !parts->Given.isEmpty()) {
        name += firstWord(parts->Given);
        name += u' ';
        name += surname;
    } else if (parts && !parts->Suffix.isEmpty()) {
        name += surname;
        name += u' ';
        name += lastWord(parts->Suffix);
    } else {
        name += surname;
    }
    return name;
}

QString PersonNames::CoupleShortName(const Indi &first, const Indi &second) const
{
    return ShortName(first) + QStringLiteral(" and ") + ShortName(second);
}

QString PersonNames::callName(const Indi &person, bool withSurname) const
{
    const QStringView given = givenNamesView(person, 1);
    const QStringView first = firstWord(given);
    QString name = first.toString();
    // The search starts after the first word, so a quoted first word is not added again as a
    // nickname. John Paul "Jack" becomes John "Jack", without the middle name.
    const qsizetype open = given.indexOf(u'"', first.size());
    if (open >= 0) {
        // An unclosed nickname runs to the end of the given names.
        const qsizetype close = given.indexOf(u'"', open + 1);
        const QStringView nickname = close < 0 ? given.sliced(open + 1) : given.sliced(open + 1, close - open - 1);
        if (!nickname.isEmpty()) {
            name += QStringLiteral(" \"");
            name += nickname;
            name += u'"';
        }
    }
    // Given and suffix parts are trimmed and so have a first word; only a placeholder that is
    // empty or starts with a blank can leave the name empty.
    if (name.isEmpty())
        name = m_noGiven;
    if (withSurname && person.Sex == u'M') {
        name += u' ';
        name += indexSurnameView(person, 1);
    }
    return name;
}

QString PersonNames::CallName(const Indi &person) const
{
    return callName(person, true);
}

QString PersonNames::CallNameWithoutSurname(const Indi &person) const
{
    return callName(person, false);
}

// The separator is below the blank and all letters in code unit order, so under such a comparison
// everyone named Smith comes before Smithson, whatever their given names are.
QString PersonNames::JoinSortText(QStringView surname, QStringView name)
{
    QString text;
    text.reserve(surname.size() + 1 + name.size());
    text += surname;
    text += NameSeparator;
    text += name;
    return text;
}

QString PersonNames::PersonSortText(const Indi &person) const
{
    return JoinSortText(indexSurnameView(person, 1), FullName(person, 1));
}

QString PersonNames::FamilySortText(const Fam &family) const
{
    // The first pass asks for a surname the spouse really has, so a nameless first spouse does not
    // put the family under the placeholder when the second one is a Jones. Placeholders and
    // married names count only in the second pass.
    for (const TIndiFam *spouse = family.Spou; spouse; spouse = spouse->NextIndiLink) {
        if (!spouse->LinkToIndi)
            continue;
        const QStringView surname = surnameView(*spouse->LinkToIndi, 1);
        if (!surname.isEmpty())
            return JoinSortText(surname, FullName(*spouse->LinkToIndi, 1));
    }
    for (const TIndiFam *spouse = family.Spou; spouse; spouse = spouse->NextIndiLink) {
        if (!spouse->LinkToIndi)
            continue;
        const QStringView surname = indexSurnameView(*spouse->LinkToIndi, 1);
        if (!surname.isEmpty())
            return JoinSortText(surname, FullName(*spouse->LinkToIndi, 1));
    }
    // Only the head of the chain is looked at; if it has no person, the text is the separator
    // alone.
    const Indi *first = family.Spou ? family.Spou->LinkToIndi : nullptr;
    return JoinSortText(QStringView(), first ? FullName(*first, 1) : QString());
}

// Only the first own family and the first parents' family are consulted. Relatives are read with
// surnameView, so their placeholders are not taken for a surname and the search goes on to the
// next one.
QString PersonNames::NameForNameless(const Indi &person) const
{
    QStringView surname;
    const TIndiFam *own = person.FamS;
    if (own && own->LinkToFam && isHusbandType(own->LinkType)) {
        for (const TIndiFam *child = own->LinkToFam->Chil; child && surname.isEmpty(); child = child->NextIndiLink) {
            if (child->LinkToIndi)
                surname = surnameView(*child->LinkToIndi, 1);
        }
    }
    const TIndiFam *parents = person.FamC;
    if (surname.isEmpty() && parents && parents->LinkToFam) {
        for (const TIndiFam *spouse = parents->LinkToFam->Spou; spouse && surname.isEmpty();
             spouse = spouse->NextIndiLink) {
            if (spouse->LinkToIndi && isHusbandType(spouse->LinkType))
                surname = surnameView(*spouse->LinkToIndi, 1);
        }
    }
    if (surname.isEmpty())
        surname = m_noSurname;
    QString name;
    name.reserve(m_noGiven.size() + surname.size() + 2);
    // The slashes let SplitName read the text back as a given part and a surname, as with a NAME
    // value from a record.
    name += m_noGiven;
    name += u'/';
    name += surname;
    name += u'/';
    return name;
}

QList<NameIndexName> PersonNames::NameIndexNames(const Indi &person) const
{
    QList<NameIndexName> names;
    const auto listed = [&names](QStringView surname) {
        for (const NameIndexName &name : names) {
            if (name.Surname == surname)
                return true;
        }
        return false;
    };
    // Ends at the first n for which NameOf gives nothing. Names are added without asking listed,
    // so Ann /Jones/ and Annie /Jones/ give Jones twice, with numbers 1 and 2.
    for (int n = 1;; ++n) {
        const auto parts = NameOf(person, n);
        if (!parts)
            break;
        const QStringView surname = parts->Surname.isEmpty() ? QStringView(m_noSurname) : parts->Surname;
        if (!surname.isEmpty())
            names.append({surname.toString(), n});
    }
    // The family's flag alone decides here; the married-names switch acts only inside
    // indexSurnameView. The listed check also covers surnames added by this loop, so two husbands
    // called Smith add one entry, which shows name 1.
    for (const TIndiFam *own = person.FamS; own; own = own->NextFamLink) {
        const Fam *family = own->LinkToFam;
        if (!family || !family->UseMarriedName)
            continue;
        for (const TIndiFam *spouse = family->Spou; spouse; spouse = spouse->NextIndiLink) {
            if (!spouse->LinkToIndi || spouse->LinkToIndi == &person || !isHusbandType(spouse->LinkType))
                continue;
            const QStringView married = indexSurnameView(*spouse->LinkToIndi, 1);
            if (!married.isEmpty() && !listed(married))
                names.append({married.toString(), 1});
        }
    }
    return names;
}

namespace {

// Only the first line in the list decides: if it has no section yet, the person counts as not
// placed, even when a later line has one.
const ReportIndiRec *firstPlacedLine(const Indi &person)
{
    if (person.NextReportIndi.IsEmpty())
        return nullptr;
    const ReportIndiRec *line = *person.NextReportIndi.begin();
    return line && line->ReportSection ? line : nullptr;
}

} // namespace

QString PersonReference(const Indi &person)
{
    QString reference;
    AppendPersonReference(reference, person);
    return reference;
}

bool AppendPersonReference(QString &out, const Indi &person)
{
    // Checked before anything is written, so a caller's buffer is unchanged when the result is
    // false.
    const ReportIndiRec *line = firstPlacedLine(person);
    if (!line)
        return false;
    // The section id and the line's number: never empty.
    out += line->ReportSection->SectionID;
    appendDecimal(out, line->DesNum);
    return true;
}

bool HasPersonReference(const Indi &person) { return firstPlacedLine(person) != nullptr; }

} // namespace telvor
