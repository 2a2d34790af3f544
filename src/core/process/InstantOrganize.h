#pragma once

#include <QString>
#include <QStringView>

namespace telvor {

class Model;
class OrganizeState;

// The warning when a location names nobody the report could be organized around.
inline QString CouldNotFindPersonText() { return QStringLiteral("Could not find the person desired."); }

// Makes the people a report location names (PeopleOfLocation) the only chosen ones: every Families
// row but the two fixed ones is deleted, then the person and the spouse of the family the location
// names are added. Returns false, with the list untouched, when the location names nobody the model
// has. The rows' edits raise the pending level; running the processing is the caller's.
bool InstantOrganize(OrganizeState &state, Model &model, QStringView locationId);

// Add Family Of: the people a location names are added to the Families list (rows already there
// stay). Returns how many rows were added.
int AddFamilyOf(OrganizeState &state, Model &model, QStringView locationId);

} // namespace telvor
