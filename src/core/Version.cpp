/*
 * Supplies the texts that identify this build, all fixed when it is compiled.
 */
#include "Version.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QSysInfo>

namespace telvor {

QString editionText() { return QStringLiteral("Reader"); }
QString versionText() { return QStringLiteral(TELVOR_VERSION_TEXT); }

QString platformText() { return QSysInfo::WordSize == 64 ? QStringLiteral("64-bit") : QStringLiteral("32-bit"); }

// A one-digit day is padded with a second space, which simplified() removes before parsing. The C
// locale keeps month names English whatever the user's settings.
QString buildDateText()
{
    // The compiler's date reads "Mar  5 2024".
    const QDate built = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    return QLocale::c().toString(built, QStringLiteral("d MMM yyyy"));
}

QString webSiteText() { return QStringLiteral("https://telvor.example.org"); }

} // namespace telvor
