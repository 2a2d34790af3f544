/*
 * Turns custom texts into the ready-made values of a ReportSettings: wordings are copied, print
 * flags become switches, and thresholds are read from the number at the end of a text. Each call
 * derives a fresh value, so a text changed later shows up only in settings derived after that.
 */
#include "ReportSettings.h"

#include "TextSource.h"

namespace telvor {

namespace {

// The value of the run of decimal digits that ends `text` (at most its last nine digits), 0 when
// there is none. Kept private here until the shared text helpers land.
int trailingNumber(const QString &text)
{
    // Digits are taken from the right: "over 110" gives 0 + 10 + 100 = 110, while "110 years" ends
    // in a letter and gives 0. Stopping after nine digits keeps value and scale within an int.
    int value = 0;
    int scale = 1;
    int digits = 0;
    for (qsizetype i = text.size() - 1; i >= 0 && digits < 9; --i, ++digits) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        value += (c - u'0') * scale;
        scale *= 10;
    }
    return value;
}

int thresholdOf(const TextSource &texts, const QString &key, int fallback)
{
    // A text that ends in no number, or in 0, leaves the fallback in force.
    const int n = trailingNumber(texts.customText(key));
    return n > 0 ? n : fallback;
}

} // namespace

ReportSettings deriveReportSettings(const TextSource &texts)
{
    ReportSettings s;

    const QString refId = texts.customText(QStringLiteral("~XREF_ID"));
    // An empty text gives a single blank, not two blanks around nothing.
    s.idPrefix = refId.isEmpty() ? QStringLiteral(" ") : QLatin1Char(' ') + refId + QLatin1Char(' ');
    s.showGedcomIds = texts.isCustomTextPrinted(QStringLiteral("~XREF_ID"));

    s.descendantsPrefix = texts.customText(QStringLiteral("~TDES"));
    s.marriedPrefix = texts.customText(QStringLiteral("~T1M"));
    s.remarriedPrefix = texts.customText(QStringLiteral("~T1R"));
    s.spousePrefix = texts.customText(QStringLiteral("~T1S"));
    s.numberedSpousePrefix = texts.customText(QStringLiteral("~T1S1"));
    s.spouseRemarriedPrefix = texts.customText(QStringLiteral("~T1SM"));

    s.showDataProblems = texts.isCustomTextPrinted(QStringLiteral("~XDATAPROB"));
    s.dataProblemMarker = s.showDataProblems
        ? QLatin1Char(' ') + texts.customText(QStringLiteral("~XDATAPROB"))
        : QStringLiteral(" ");

    s.oldAge = thresholdOf(texts, QStringLiteral("~POLD"), ReportSettings::DefaultOldAge);
    // Widened before multiplying, since a threshold may have nine digits and the product could
    // exceed an int.
    s.oldAgeEncoded = qint64(s.oldAge) * ReportSettings::AgeEncodingFactor;
    s.wouldHaveBeenAge = thresholdOf(texts, QStringLiteral("~XWOULD"), ReportSettings::DefaultWouldHaveBeenAge);
    s.sameSexMarriageYear =
        thresholdOf(texts, QStringLiteral("~PSEXSAME"), ReportSettings::DefaultSameSexMarriageYear);
    return s;
}

} // namespace telvor
