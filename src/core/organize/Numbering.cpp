/*
 * Makes the default ids of GEDCOM files and families and the prefixes that go before a descendant
 * number. A default id takes two steps: a base function cuts a short text out of a file name or
 * surname, then UniqueDefaultID adds a number if earlier ids already use that text. BuildSectionID
 * joins family number and family id in the order of the chosen format, and NumberingPreview runs
 * it on sample values. The functions keep no state between calls.
 */
#include "Numbering.h"

#include <algorithm>

namespace telvor {

namespace {

QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!c.isSpace())
            out.append(c);
    return out;
}

// The value of a run of ASCII digits; -1 for anything else (also an empty text or an overflow).
qint64 decimalValue(const QString &text)
{
    if (text.isEmpty())
        return -1;
    // toLongLong would also take a sign or surrounding blanks, so without this check "ab+5" would
    // count as a numbered "ab".
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : -1;
}

} // namespace

QString UniqueDefaultID(const QString &base, const QStringList &earlierIds, Qt::CaseSensitivity caseSensitivity)
{
    // The comparison takes as many characters as the base has: comparing a fixed count would miss
    // "ab2" as a successor of "ab" and hand out "ab2" twice.
    const qsizetype length = base.size();
    // -1 means that no earlier id counts, 0 that the base stands there alone, more is the highest
    // number found. With "ab", "ab7" and "abc" before it, the base "ab" becomes "ab8"; "abc"
    // yields -1 and changes nothing.
    qint64 highest = -1;
    for (const QString &id : earlierIds) {
        if (id.size() < length || QStringView(id).left(length).compare(base, caseSensitivity) != 0)
            continue;
        const QString rest = id.mid(length);
        if (rest.isEmpty())
            highest = std::max<qint64>(highest, 0);
        else
            highest = std::max(highest, decimalValue(rest));
    }
    if (highest < 0)
        return base;
    if (highest == 0)
        return base + QLatin1Char('2');
    return base + QString::number(highest + 1);
}

QString DefaultGedcomIDBase(const QString &fileName, bool allCaps)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // The cut comes before the search for the dot: "a.ged" becomes "a.g" and then "a", while
    // "smith.ged" is already down to "smi".
    QString base = withoutBlanks(slash >= 0 ? fileName.mid(slash + 1) : fileName).left(GedcomIDBaseLength);
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    return allCaps ? base.toUpper() : base;
}

QString DefaultFamilyIDBase(const QString &surname, int length, const QString &noSurnameText)
{
    // left() returns the whole text for a negative count, hence the lower bound of 0.
    const QString base = withoutBlanks(surname.trimmed()).left(std::max(length, 0));
    return base.isEmpty() ? noSurnameText : base;
}

QString BuildSectionID(const NumberingSettings &settings, int famNum, const QString &famId)
{
    const QString dash = QStringLiteral("-");
    const QString num = QString::number(famNum);
    QString prefix;
    switch (settings.includeFamilies) {
    case NumberingSettings::Format::DesNum:
        break;
    case NumberingSettings::Format::FamIdDesNum:
        prefix = famId + dash;
        break;
    case NumberingSettings::Format::FamNumDesNum:
        prefix = num + dash;
        break;
    case NumberingSettings::Format::FamNumFamIdDesNum:
        prefix = num + dash + famId + dash;
        break;
    case NumberingSettings::Format::FamIdFamNumDesNum:
        prefix = famId + dash + num + dash;
        break;
    }
    return settings.allCaps() ? prefix.toUpper() : prefix;
}

QString NumberingPreview(const NumberingSettings &settings)
{
    // Twenty characters, as many as MaxFamilyIdLength, so that each allowed length shows a
    // different sample.
    static const QString sampleFamilyId = QStringLiteral("Familyabcdefghijklmn");
    const QString desNum = settings.includeFamilies == NumberingSettings::Format::DesNum ? QStringLiteral("147")
                                                                                        : QStringLiteral("26");
    return BuildSectionID(settings, 5, sampleFamilyId.left(settings.familyIdLength)) + desNum;
}

QString WithUnderscores(const QString &id)
{
    QString out = id;
    out.replace(QLatin1Char(' '), QLatin1Char('_'));
    return out;
}

} // namespace telvor
