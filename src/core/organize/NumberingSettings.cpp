/*
 * Turns stored integers into valid numbering settings and gives the format choices their captions.
 */
#include "NumberingSettings.h"

#include <algorithm>

namespace telvor {

NumberingSettings NumberingSettings::fromValues(int withinFamilies, int includeFamilies, int idFormat,
                                                int familyIdLength)
{
    // Starts from the defaults, so a value refused below leaves its default in place: an ordering
    // of 7 gives DownFromAncestors. The upper bounds name the last enumerator, so a choice added
    // after it needs a new bound.
    NumberingSettings s;
    if (withinFamilies >= 0 && withinFamilies <= int(Ordering::DescendantsOnly))
        s.withinFamilies = Ordering(withinFamilies);
    if (includeFamilies >= 0 && includeFamilies <= int(Format::FamIdFamNumDesNum))
        s.includeFamilies = Format(includeFamilies);
    if (idFormat == int(IdCase::MixedCase) || idFormat == int(IdCase::AllCaps))
        s.idFormat = IdCase(idFormat);
    // The length moves to the nearest bound instead of going back to the default: 0 gives 1 and 25
    // gives 20.
    s.familyIdLength = std::clamp(familyIdLength, MinFamilyIdLength, MaxFamilyIdLength);
    return s;
}

QString NumberingSettings::formatCaption(Format format)
{
    switch (format) {
    case Format::DesNum:
        return QStringLiteral("DesNum");
    case Format::FamIdDesNum:
        return QStringLiteral("FamID-DesNum");
    case Format::FamNumDesNum:
        return QStringLiteral("FamNum-DesNum");
    case Format::FamNumFamIdDesNum:
        return QStringLiteral("FamNum-FamID-DesNum");
    case Format::FamIdFamNumDesNum:
        return QStringLiteral("FamID-FamNum-DesNum");
    }
    return QString();
}

} // namespace telvor
