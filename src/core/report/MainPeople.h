#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The people the report is about: their names for the report's heading, and the people a click on
// a report location names for Instant Organize and Add Family Of.
namespace telvor {

class Model;
class TextSource;

// Separates the groups of MainPeopleText; the consumer puts its own separator in its place.
inline constexpr QChar MainPeopleGroupSeparator = QChar(0x1D);

// The full names of the chosen people in the order of their headings: a person who is a spouse of
// the group's first person joins that group after the "and" text, anyone else starts a new group.
QString MainPeopleText(const Model &model, const TextSource &texts);

// The person keys a report location names: the person of the id ("I", "T" or "R" followed by the
// person key, a family id adding U+001C and the family key) and, when the id names a family, the
// family's first spouse other than that person. Keys of people the model does not have are left out.
QStringList PeopleOfLocation(Model &model, QStringView locationId);

} // namespace telvor
