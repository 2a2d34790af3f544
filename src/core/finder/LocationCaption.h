#pragma once

#include <QString>
#include <QStringView>

namespace telvor {

class Model;
class SectionLabels;
class TextSource;

// What the histories and the find progress call a section: "Surname: " + the surname for the name
// index, "Place: " + the place, the type's text and the label for another record, the person's full
// name (with the line's number when the id names one) for a person's entry, otherwise the label.
QString LocationCaption(const SectionLabels &labels, Model &model, const TextSource &texts, const QString &sectionId);

// The people a location names, for Instant Organize and Add Family Of: the full name of the id's
// person and, when the id names a family, " and " + the family's other spouse; "?" for anyone the
// model does not have. Empty for an id that names no person.
QString PersonCaption(Model &model, const TextSource &texts, QStringView locationId);

} // namespace telvor
