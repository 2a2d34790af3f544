/*
 * Collects the report's settings from a read-only text source and returns them as one value. Most
 * prefixes are taken over as they stand, two are framed with spaces, and the thresholds are read
 * from the digits that end their texts. Nothing is remembered between calls, so a changed text
 * takes effect only when the settings are derived again.
 */
#include "ReportSettings.h"

#include "TextSource.h"
#include "TextUtils.h"

namespace telvor {

namespace {

int thresholdOf(const TextSource &texts, const QString &key, int fallback)
{
    // TrailingNumber gives 0 both for missing digits and for a real 0, so either one selects the
    // fallback: a text ending in "95" gives 95.
    const int n = TrailingNumber(texts.customText(key));
    return n > 0 ? n : fallback;
}

} // namespace

ReportSettings deriveReportSettings(const TextSource &texts)
{
    ReportSettings s;

    const QString refId = texts.customText(QStringLiteral("~XREF_ID"));
    // An empty text gives one space instead of two in a row.
    s.idPrefix = refId.isEmpty() ? QStringLiteral(" ") : QLatin1Char(' ') + refId + QLatin1Char(' ');
    s.showGedcomIds = texts.isCustomTextPrinted(QStringLiteral("~XREF_ID"));

    s.descendantsPrefix = texts.customText(QStringLiteral("~TDES"));
    s.marriedPrefix = texts.customText(QStringLiteral("~T1M"));
    s.remarriedPrefix = texts.customText(QStringLiteral("~T1R"));
    s.spousePrefix = texts.customText(QStringLiteral("~T1S"));
    s.numberedSpousePrefix = texts.customText(QStringLiteral("~T1S1"));
    s.spouseRemarriedPrefix = texts.customText(QStringLiteral("~T1SM"));

    s.showDataProblems = texts.isCustomTextPrinted(QStringLiteral("~XDATAPROB"));
    // Here the print flag decides, not whether the text is empty.
    s.dataProblemMarker = s.showDataProblems
        ? QLatin1Char(' ') + texts.customText(QStringLiteral("~XDATAPROB"))
        : QStringLiteral(" ");

    s.oldAge = thresholdOf(texts, QStringLiteral("~POLD"), ReportSettings::DefaultOldAge);
    // Widened before multiplying, because a nine-digit threshold times 10000 does not fit an int.
    // The default 106 becomes 1060000.
    s.oldAgeEncoded = qint64(s.oldAge) * ReportSettings::AgeEncodingFactor;
    s.wouldHaveBeenAge = thresholdOf(texts, QStringLiteral("~XWOULD"), ReportSettings::DefaultWouldHaveBeenAge);
    s.sameSexMarriageYear =
        thresholdOf(texts, QStringLiteral("~PSEXSAME"), ReportSettings::DefaultSameSexMarriageYear);
    return s;
}

} // namespace telvor
