#include "Version.h"

namespace telvor {

QString editionText() { return QStringLiteral("Reader"); }
QString versionText() { return QStringLiteral(TELVOR_VERSION_TEXT); }

} // namespace telvor
