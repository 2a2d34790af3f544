#pragma once

#include <QString>

namespace telvor {

// The names the Organize lists need of a person, asked by person key ("2@I17@"). The model's name
// operations answer these once a load exists; before that, or for a person not loaded, both are
// empty.
class PersonNameSource {
public:
    virtual ~PersonNameSource() = default;
    // The display name of the person's first name (the Families list's "Family of" column).
    virtual QString FullName(const QString &indiId) const = 0;
    // The surname part of the person's first name, possibly empty (the base of default family ids).
    virtual QString Surname(const QString &indiId) const = 0;
};

} // namespace telvor
