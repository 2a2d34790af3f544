/*
 * Picks the message keys to log for a tag from its version code and the input's GEDCOM version.
 * Codes that need no version are settled first, so the chain of codes below can rely on a version
 * that is not empty.
 */
#include "TagVersionCheck.h"

#include "LiteralCompare.h"

namespace telvor {

namespace {

bool versionBefore(const QString &version, const char *bound)
{
    return version.compare(QLatin1String(bound), Qt::CaseSensitive) < 0;
}

} // namespace

QStringList tagVersionMessages(const QString &code, const QString &gedcomVersion, bool gedcom1Mode,
                               bool ftwTextMode)
{
    const QString invalid = QStringLiteral("~MINVTAG");
    if (code.isEmpty())
        return {};
    if (ftwTextMode || is(code, u"XXX"))
        return {invalid};
    // With the version unknown, even G1 and unlisted codes give nothing, although their branches
    // never look at it.
    if (gedcomVersion.isEmpty())
        return {};

    const QString &v = gedcomVersion;
    QStringList keys;
    if (is(code, u"R53")) {
        if (!versionBefore(v, "5.3"))
            keys << QStringLiteral("~MREM53");
    } else if (is(code, u"R54")) {
        if (!versionBefore(v, "5.4"))
            keys << QStringLiteral("~MREM54");
    } else if (is(code, u"A54")) {
        if (versionBefore(v, "5.4"))
            keys << QStringLiteral("~MADD54");
    } else if (is(code, u"A54R55")) {
        if (versionBefore(v, "5.4"))
            keys << QStringLiteral("~MADD54");
        // The two tests exclude each other, so one key at most comes out: "5.3" gives ~MADD54,
        // "5.4" nothing, "5.5" ~MREM55.
        if (!versionBefore(v, "5.5"))
            keys << QStringLiteral("~MREM55");
    } else if (is(code, u"A54R551")) {
        if (versionBefore(v, "5.4"))
            keys << QStringLiteral("~MADD54");
        if (!versionBefore(v, "5.5.1"))
            keys << QStringLiteral("~MREM551");
    } else if (is(code, u"A55")) {
        if (versionBefore(v, "5.5"))
            keys << QStringLiteral("~MADD55");
    } else if (is(code, u"A551")) {
        if (versionBefore(v, "5.5.1"))
            keys << QStringLiteral("~MADD551");
    } else if (is(code, u"R21")) {
        // Unlike the other removal codes, the bound itself still passes: "2.1" gives nothing,
        // "5.5" gives ~MREM21.
        if (v.compare(QLatin1String("2.1"), Qt::CaseSensitive) > 0)
            keys << QStringLiteral("~MREM21");
    } else if (is(code, u"G1")) {
        if (!gedcom1Mode)
            keys << invalid;
    } else {
        keys << invalid;
    }
    return keys;
}

} // namespace telvor
