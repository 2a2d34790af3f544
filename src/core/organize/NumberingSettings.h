#pragma once

#include <QString>

namespace telvor {

// How people are ordered within family sections and how their ids are formed. The integer values
// are the stored ones ("WithinFamilies", "IncludeFamilies", "IDFormat", "FamilyIDLength").
struct NumberingSettings {
    enum class Ordering {
        DownFromAncestors = 0,
        SurnameOrder = 1,
        UpToAncestors = 2, // also what Instant Organize sets; a reset turns it back to DownFromAncestors
        DescendantsOnly = 3,
    };
    enum class Format {
        DesNum = 0,
        FamIdDesNum = 1,
        FamNumDesNum = 2,
        FamNumFamIdDesNum = 3,
        FamIdFamNumDesNum = 4,
    };
    enum class IdCase {
        MixedCase = 0,
        AllCaps = 1,
    };

    static constexpr int MinFamilyIdLength = 1;
    static constexpr int MaxFamilyIdLength = 20;
    static constexpr int DefaultFamilyIdLength = 3;

    Ordering withinFamilies = Ordering::DownFromAncestors;
    Format includeFamilies = Format::FamIdDesNum;
    IdCase idFormat = IdCase::AllCaps;
    int familyIdLength = DefaultFamilyIdLength;

    bool allCaps() const { return idFormat == IdCase::AllCaps; }

    // Settings from stored integers, as the controls would take them: an ordering, format or case
    // that names no choice gives the default; the length is held within 1..20.
    static NumberingSettings fromValues(int withinFamilies, int includeFamilies, int idFormat, int familyIdLength);
    int withinFamiliesValue() const { return int(withinFamilies); }
    int includeFamiliesValue() const { return int(includeFamilies); }
    int idFormatValue() const { return int(idFormat); }

    // The caption of a format choice: "DesNum", "FamID-DesNum", "FamNum-DesNum", …
    static QString formatCaption(Format format);

    friend bool operator==(const NumberingSettings &, const NumberingSettings &) = default;
};

} // namespace telvor
