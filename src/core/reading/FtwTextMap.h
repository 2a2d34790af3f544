#pragma once

#include <QString>
#include <QStringView>

namespace telvor {

// The GEDCOM tag an FTW TEXT long tag name maps to ("BIRTH" -> "BIRT"), or an empty string.
QString ftwTextTagFor(QStringView ftwName);
int ftwTextMapSize();

} // namespace telvor
