// The Families list and the numbering settings of the organize state: family rows, the two fixed
// rows, default family ids and the running numbers.
#include "OrganizeState.h"

#include "Numbering.h"
#include "OrganizeMessages.h"
#include "texts/PendingLevel.h"
#include "PersonNameSource.h"
#include "texts/CustomTextTable.h"

#include <algorithm>

namespace telvor {

namespace {

// The person key cut after its second "@": "2@I17@" of "2@I17@extra".
// An owned copy: the id may be a key lent by the model, and the list outlives the model.
QString personKeyOf(QStringView indiId)
{
    // A text with fewer than two "@" comes back whole; AddToOrganizeFamiliesList then refuses it
    // if it has none at all.
    const qsizetype first = indiId.indexOf(QLatin1Char('@'));
    const qsizetype second = first < 0 ? -1 : indiId.indexOf(QLatin1Char('@'), first + 1);
    return (second < 0 ? indiId : indiId.left(second + 1)).toString();
}

} // namespace

int OrganizeState::FamilyNum(int row) const
{
    return m_lists.families.cell(row, FamilyColumn::Num).toInt(); // 0 when empty or not a number
}

bool OrganizeState::IsFamilyChecked(int row) const
{
    return m_lists.families.isValid(row) && m_lists.families[row].checked;
}

bool OrganizeState::IsFamilyStruckOut(int row) const
{
    return m_lists.families.isValid(row) && m_lists.families[row].strikedOut;
}

QString OrganizeState::surnameOf(const QString &indiId) const
{
    // Without a name source the surname is empty, and DefaultFamilyIDBase then falls back to the
    // unspecified-surname text.
    return m_names ? m_names->Surname(indiId) : QString();
}

// Adds a person's family as the last family row, just above the two fixed rows. Returns false and
// changes nothing when the id holds no person key or the key is already listed.
bool OrganizeState::AddToOrganizeFamiliesList(QStringView indiId)
{
    const QString key = personKeyOf(indiId);
    if (key.isEmpty() || !key.contains(QLatin1Char('@')))
        return false;
    GridList &families = m_lists.families;
    if (families.LookForItem(FamilyColumn::IndiID, key) >= 0)
        return false;

    const int gedcom = FindGedcomItem(key);
    // A family whose GEDCOM file is not listed or not checked still gets a row, but struck out and
    // without a number.
    const bool struck = gedcom < 0 || !IsGedcomChecked(gedcom);
    const QString gedcomId = gedcom < 0 ? QString() : GedcomID(gedcom);
    const QString name = m_names ? m_names->FullName(key) : QString();
    const int position = relatedThroughMarriageRow();
    GridRow row = NewFamilyRow(name, gedcomId, QString(), key, QString(), true, struck);
    if (!struck) {
        int above = 0;
        for (int f = 0; f < position; ++f)
            if (families[f].checked && !families[f].strikedOut)
                ++above;
        row.setCell(FamilyColumn::Num, QString::number(above + 1));
    }
    // The id is made before the row is inserted, so the rows above `position` are exactly the
    // families already listed.
    const QString id = DefaultFamilyID(position, key);
    row.setCell(FamilyColumn::ID, id);
    // Equal ID and DefaultID mark the id as automatic; recomputeAutomaticFamilyIds replaces only
    // such ids and those without a DefaultID.
    row.setCell(FamilyColumn::DefaultID, id);
    families.insert(position, std::move(row));

    UpdateFamiliesListNumbers();
    edited(PendingLevel::RebuildSections);
    return true;
}

// Returns the message to show when a fixed row is to be removed. An empty text comes back both
// after a removal and for a row that is no family, where nothing changes.
QString OrganizeState::DeleteFromOrganizeFamiliesList(int row)
{
    if (row == relatedThroughMarriageRow())
        return OrganizeMessages::CannotRemoveRelatedThroughMarriage();
    if (row == everyoneElseRow())
        return OrganizeMessages::CannotRemoveEveryoneElse();
    if (!isFamilyRow(row))
        return QString();
    m_lists.families.remove(row);
    UpdateFamiliesListNumbers();
    edited(PendingLevel::RebuildSections);
    return QString();
}

bool OrganizeState::MoveFamily(int from, int to)
{
    // Both ends must be family rows, which keeps the fixed rows below the families, where
    // UpdateFamiliesListNumbers expects them.
    if (from == to || !isFamilyRow(from) || !isFamilyRow(to))
        return false;
    // The ids move along unchanged. As a default id depends on the rows above it, IsFamilyIdBold
    // can answer differently after a move.
    m_lists.families.move(from, to);
    UpdateFamiliesListNumbers();
    edited(PendingLevel::RebuildSections);
    return true;
}

bool OrganizeState::SetFamilyChecked(int row, bool checked)
{
    GridList &families = m_lists.families;
    if (!families.isValid(row) || !families[row].isCheckable() || families[row].checked == checked)
        return false;
    families[row].checked = checked;
    // Checking a family can do more than shift numbers: the first one that counts, or the loss of
    // the last one, also switches the two fixed rows.
    UpdateFamiliesListNumbers();
    edited(PendingLevel::RebuildSections);
    return true;
}

// Stores a typed id after mending it where needed; the warnings tell what was mended or will print
// differently, and do not stop the change. An empty id is replaced by the row's default, and
// spaces become "_".
EditResult OrganizeState::SetFamilyID(int row, const QString &typed)
{
    EditResult result;
    GridList &families = m_lists.families;
    if (!families.isValid(row) || typed == FamilyID(row))
        return result;
    result.changed = true;
    QString id = typed;
    if (id.isEmpty()) {
        result.warnings.append(OrganizeMessages::FamilyNeedsId());
        if (row == relatedThroughMarriageRow()) {
            id = RelatedThroughMarriageKey();
        } else if (row == everyoneElseRow()) {
            // "E" while the row reads "Everyone": the id the switching of the fixed rows would give.
            id = FamilyIndiID(row) == EveryoneKey() ? EveryoneKey() : EveryoneElseKey();
        } else {
            // The old id must go first: the next line compares with the whole list, this row
            // included, so a row that held "Van" would otherwise find its own id taken and get
            // "Van2".
            families.setCell(row, FamilyColumn::ID, QString());
            id = DefaultFamilyID(families.count(), FamilyIndiID(row));
        }
    } else if (id.contains(QLatin1Char(' '))) {
        result.warnings.append(OrganizeMessages::NoSpacesInIds());
        id = WithUnderscores(id);
    }
    // Only a warning: the id is stored in the case typed, and BuildSectionID upper-cases it in the
    // prefix, so "Van" prints as "VAN-".
    if (m_lists.numbering.allCaps() && id != id.toUpper())
        result.warnings.append(OrganizeMessages::FamilyIdInAllCaps());
    families.setCell(row, FamilyColumn::ID, id);
    edited(PendingLevel::RebuildReport);
    return result;
}

// Tells whether an id differs from its default. For a family the default is worked out afresh from
// the rows above, not taken from DefaultID: below a row "Van", a second "Van" is bold and "Van2"
// is not.
bool OrganizeState::IsFamilyIdBold(int row) const
{
    const QString id = FamilyID(row);
    if (id.isEmpty() || !m_lists.families.isValid(row))
        return false;
    if (row == relatedThroughMarriageRow())
        return id != RelatedThroughMarriageKey();
    // UpdateFamiliesListNumbers switches this row between the two keys, so either one counts as a
    // default.
    if (row == everyoneElseRow())
        return id != EveryoneKey() && id != EveryoneElseKey();
    return id != DefaultFamilyID(row, FamilyIndiID(row));
}

// Renumbers the rows in one pass from the top and sets the fixed rows to match. With three
// families of which the second is unchecked, they get 1, nothing and 2, and the fixed rows go on
// with 3 and 4 if checked. Call it after each change to the rows, their order or their check
// marks.
void OrganizeState::UpdateFamiliesListNumbers()
{
    GridList &families = m_lists.families;
    const int rm = relatedThroughMarriageRow();
    const int last = everyoneElseRow();
    const QString everyone = m_texts.GetCustomText(QStringLiteral("~TEVERY"));
    const QString everyoneElse = m_texts.GetCustomText(QStringLiteral("~TELSE"));
    int numbered = 0;
    for (int row = 0; row < families.count(); ++row) {
        // By now `numbered` holds the count of families that take part, as they all stand above
        // this row. The strike-out must be set before the number below, which depends on it.
        if (row == rm) {
            GridRow &rest = families[last];
            const bool anyFamily = numbered > 0;
            families[rm].strikedOut = !anyFamily;
            const QString fromCaption = anyFamily ? everyone : everyoneElse;
            const QString fromKey = anyFamily ? EveryoneKey() : EveryoneElseKey();
            const QString toKey = anyFamily ? EveryoneElseKey() : EveryoneKey();
            // Caption and key change only if they still hold the opposite value, so a repeated
            // call changes nothing and a different caption is kept.
            if (rest.cell(FamilyColumn::FamilyOf) == fromCaption)
                rest.setCell(FamilyColumn::FamilyOf, anyFamily ? everyoneElse : everyone);
            if (rest.cell(FamilyColumn::IndiID) == fromKey) {
                rest.setCell(FamilyColumn::IndiID, toKey);
                if (rest.cell(FamilyColumn::ID) == fromKey) // an id the user chose stays
                    rest.setCell(FamilyColumn::ID, toKey);
            }
        }
        GridRow &r = families[row];
        // The counter goes up only for rows that take part, so skipped rows leave no gap in the
        // numbers.
        r.setCell(FamilyColumn::Num, r.checked && !r.strikedOut ? QString::number(++numbered) : QString());
    }
}

// The default id for a family at `position`, judged against the ids in the rows above it. With
// length 3 and "Van" and "Van2" above, the surname "Vandenberg" gives "Van3". A position at or
// past the end compares with the whole list, which SetFamilyID uses.
QString OrganizeState::DefaultFamilyID(int position, const QString &indiId) const
{
    const int length = m_lists.numbering.familyIdLength;
    const QString base = DefaultFamilyIDBase(surnameOf(indiId), length, m_texts.GetCustomText(QStringLiteral("~NONAME2")));
    QStringList earlier;
    const int end = std::min(position, m_lists.families.count());
    for (int f = 0; f < end; ++f)
        earlier.append(FamilyID(f));
    // Under ALL CAPS "van" and "Van" would print as the same prefix, so they count as one id.
    return UniqueDefaultID(base, earlier, m_lists.numbering.allCaps() ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// ---- Numbering settings ------------------------------------------------------------------------

void OrganizeState::SetWithinFamilies(NumberingSettings::Ordering ordering)
{
    if (m_lists.numbering.withinFamilies == ordering)
        return;
    m_lists.numbering.withinFamilies = ordering;
    edited(PendingLevel::RebuildReport);
}

void OrganizeState::SetIncludeFamilies(NumberingSettings::Format format)
{
    if (m_lists.numbering.includeFamilies == format)
        return;
    m_lists.numbering.includeFamilies = format;
    edited(PendingLevel::RebuildReport);
}

void OrganizeState::SetIdFormat(NumberingSettings::IdCase idCase)
{
    if (m_lists.numbering.idFormat == idCase)
        return;
    // The stored ids keep their case, but DefaultFamilyID now compares differently: under ALL CAPS
    // a "Van" below a "van" has the default "Van2".
    m_lists.numbering.idFormat = idCase;
    edited(PendingLevel::RebuildReport);
}

void OrganizeState::SetFamilyIdLength(int length)
{
    // Held within range before the comparison, so asking for 25 when 20 is set is no change.
    length = std::clamp(length, NumberingSettings::MinFamilyIdLength, NumberingSettings::MaxFamilyIdLength);
    if (m_lists.numbering.familyIdLength == length)
        return;
    m_lists.numbering.familyIdLength = length;
    // Must follow the assignment, because DefaultFamilyID reads the length from the settings.
    recomputeAutomaticFamilyIds();
    edited(PendingLevel::RebuildReport);
}

// Makes the automatic ids anew and keeps those the user chose. The first pass empties DefaultID as
// a mark on the automatic rows, because the second pass changes ids and the comparison would no
// longer tell them apart.
void OrganizeState::recomputeAutomaticFamilyIds()
{
    GridList &families = m_lists.families;
    const int end = relatedThroughMarriageRow();
    for (int f = 0; f < end; ++f)
        if (families.cell(f, FamilyColumn::DefaultID) == FamilyID(f))
            families.setCell(f, FamilyColumn::DefaultID, QString());
    for (int f = 0; f < end; ++f) {
        if (!families.cell(f, FamilyColumn::DefaultID).isEmpty())
            continue;
        // The rows above already have their new ids. When the length goes from 3 to 4,
        // "Vandenberg" and "Vanderbilt" change from "Van" and "Van2" to "Vand" and "Vand2".
        const QString id = DefaultFamilyID(f, FamilyIndiID(f));
        // Read before the id changes: other rows that hold the same old id, such as one the user
        // set equal to it, are given the new id too.
        const QString current = FamilyID(f);
        for (int other = 0; other < end; ++other)
            if (other != f && FamilyID(other) == current)
                families.setCell(other, FamilyColumn::ID, id);
        families.setCell(f, FamilyColumn::ID, id);
        families.setCell(f, FamilyColumn::DefaultID, id);
    }
}

void OrganizeState::LoadNumberingSettings(const NumberingSettings &settings)
{
    // Passing through fromValues again brings fields that were set directly into range. Unlike
    // SetFamilyIdLength this leaves the family ids alone, so ids just read from a file stay as
    // stored.
    m_lists.numbering = NumberingSettings::fromValues(settings.withinFamiliesValue(), settings.includeFamiliesValue(),
                                                      settings.idFormatValue(), settings.familyIdLength);
    edited(PendingLevel::RebuildReport);
}

// The namespace is needed: inside the class the plain name means this member function, which hides
// the free one. The same goes for BuildSectionID below.
QString OrganizeState::NumberingPreview() const { return telvor::NumberingPreview(m_lists.numbering); }

QString OrganizeState::BuildSectionID(int famNum, const QString &famId) const
{
    return telvor::BuildSectionID(m_lists.numbering, famNum, famId);
}

} // namespace telvor
