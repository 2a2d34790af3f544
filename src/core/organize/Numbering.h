#pragma once

#include "NumberingSettings.h"

#include <QString>
#include <QStringList>

// The rules that make default ids and section id prefixes. Pure functions: the Organize state
// supplies the rows and settings.
namespace telvor {

// The base, made unique against the ids of earlier rows: when an earlier id is the base itself or
// the base followed by a decimal number, the base gets the next number (the base alone counts as 1,
// so the second gets "2"). Other ids do not count. `caseSensitivity` says how the base is compared.
QString UniqueDefaultID(const QString &base, const QStringList &earlierIds,
                        Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive);

// The base of a default GEDCOM id: the file name without folder and without blanks, cut to three
// characters and then before a remaining "."; upper-cased when `allCaps`.
QString DefaultGedcomIDBase(const QString &fileName, bool allCaps);
constexpr int GedcomIDBaseLength = 3;

// The base of a default family id: the surname trimmed, without blanks, cut to `length`; when that
// is empty, the whole `noSurnameText` (the unspecified-surname text), not cut.
QString DefaultFamilyIDBase(const QString &surname, int length, const QString &noSurnameText);

// The section id prefix for a family number and family id in the given format, upper-cased whole
// under ALL CAPS. The report appends the descendant number.
QString BuildSectionID(const NumberingSettings &settings, int famNum, const QString &famId);

// The sample section id shown on the Numbering page ("FAM-26" with the defaults).
QString NumberingPreview(const NumberingSettings &settings);

// The text with every space turned into "_" (ids may not hold spaces).
QString WithUnderscores(const QString &id);

} // namespace telvor
