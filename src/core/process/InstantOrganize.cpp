#include "InstantOrganize.h"

#include "organize/OrganizeState.h"
#include "report/MainPeople.h"

namespace telvor {

bool InstantOrganize(OrganizeState &state, Model &model, QStringView locationId)
{
    const QStringList keys = PeopleOfLocation(model, locationId);
    if (keys.isEmpty())
        return false;
    for (int row = state.relatedThroughMarriageRow() - 1; row >= 0; --row)
        state.DeleteFromOrganizeFamiliesList(row);
    int added = 0;
    for (const QString &key : keys)
        added += state.AddToOrganizeFamiliesList(key) ? 1 : 0;
    return added > 0;
}

// A location that names a family adds the family's other spouse: a row holds a person key, and a
// row for the family's key would name nobody.
int AddFamilyOf(OrganizeState &state, Model &model, QStringView locationId)
{
    int added = 0;
    for (const QString &key : PeopleOfLocation(model, locationId))
        added += state.AddToOrganizeFamiliesList(key) ? 1 : 0;
    return added;
}

} // namespace telvor
