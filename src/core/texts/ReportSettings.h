#pragma once

#include <QString>
#include <QtGlobal>

namespace telvor {

class TextSource;

// Settings the report derives from the texts in force before each report is written. A
// default-constructed value equals what the built-in texts give.
struct ReportSettings {
    static constexpr int DefaultOldAge = 106;
    static constexpr int DefaultWouldHaveBeenAge = 80;
    static constexpr int DefaultSameSexMarriageYear = 2001;
    // Ages in the encoded form of the age checks are years × 10000 + months × 100 + days.
    static constexpr int AgeEncodingFactor = 10000;

    // Written before a GEDCOM id when showGedcomIds is on: " " + text of ~XREF_ID + " ", or " " alone.
    QString idPrefix = QStringLiteral(" ID is: ");
    bool showGedcomIds = false; // print flag of ~XREF_ID

    // Texts of ~TDES, ~T1M, ~T1R, ~T1S, ~T1S1 and ~T1SM.
    QString descendantsPrefix = QStringLiteral("Descendants of");
    QString marriedPrefix = QStringLiteral("m.");
    QString remarriedPrefix = QStringLiteral("r.");
    QString spousePrefix = QStringLiteral("s.");
    QString numberedSpousePrefix = QStringLiteral("m#.");
    QString spouseRemarriedPrefix = QStringLiteral("sm.");

    bool showDataProblems = true; // print flag of ~XDATAPROB
    // Written before a data-problem remark: " " + text of ~XDATAPROB when printed, else " ".
    QString dataProblemMarker = QStringLiteral(" **");

    int oldAge = DefaultOldAge;                               // trailing number of ~POLD
    qint64 oldAgeEncoded = qint64(DefaultOldAge) * AgeEncodingFactor; // the same, for comparison with encoded ages
    int wouldHaveBeenAge = DefaultWouldHaveBeenAge;           // trailing number of ~XWOULD
    int sameSexMarriageYear = DefaultSameSexMarriageYear;     // trailing number of ~PSEXSAME

    friend bool operator==(const ReportSettings &, const ReportSettings &) = default;
};

// Derives the settings from the texts and print flags of `texts`. A threshold text that does not
// end in digits, or whose trailing digits are all 0, gives the built-in threshold.
ReportSettings deriveReportSettings(const TextSource &texts);

} // namespace telvor
