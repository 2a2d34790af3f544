/*
 * Checks how ids and numbers are made for inputs and families: a base is cut from a file name or
 * surname, made unique against the ids already given, and joined with the family number into a
 * section id. It also checks the preview of such an id, the limits on stored settings, and the
 * level that records pending work. Most cases are tables of input and expected result.
 */
#include "organize/Numbering.h"
#include "texts/PendingLevel.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out.append(s(item));
    return out;
}

// withinFamilies keeps its default, so the cases differ only in format, case and id length.
NumberingSettings settings(NumberingSettings::Format format, NumberingSettings::IdCase idCase, int length = 3)
{
    NumberingSettings n;
    n.includeFamilies = format;
    n.idFormat = idCase;
    n.familyIdLength = length;
    return n;
}

} // namespace

TEST(UniqueDefaultID, NextNumberAfterTheBaseAndItsNumberedSuccessors)
{
    // The bare base counts as number 1 and the result is one above the highest number found. Gaps
    // are not filled: with only "Smi2" present the answer is "Smi3", although "Smi" itself is
    // free.
    const struct {
        const char *base;
        std::initializer_list<const char *> earlier;
        const char *expected;
    } cases[] = {
        {"Smi", {}, "Smi"},
        {"Smi", {"Smi"}, "Smi2"},
        {"Smi", {"Smi", "Smi2"}, "Smi3"},
        {"Smi", {"Smi2"}, "Smi3"},
        {"Smi", {"Smi7", "Smi"}, "Smi8"},        // the highest wins, whatever the order
        {"Smi", {"Smith", "Smi_x"}, "Smi"},      // other continuations are other ids
        {"Smi", {"smi", "SMI"}, "Smi"},          // compared with case
        {"Smi", {"Sm"}, "Smi"},
        {"ab", {"ab", "ab2"}, "ab3"},            // a short base still sees its numbered successors
        {"???", {"???", "???2"}, "???3"},        // a base longer than the id length (no surname)
        {"Smi", {"Smi99999999999999999999"}, "Smi"}, // a number too large to be one
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(UniqueDefaultID(s(c.base), list(c.earlier)), s(c.expected));
    }
    // Ignoring case, "van" already occupies the base; the result still keeps the capital of the
    // base it was given.
    EXPECT_EQ(UniqueDefaultID(s("Van"), list({"van"}), Qt::CaseInsensitive), s("Van2"));
}

TEST(DefaultIDBases, GedcomFromTheFileNameFamilyFromTheSurname)
{
    EXPECT_EQ(DefaultGedcomIDBase(s("Smith Family.ged"), false), s("Smi"));
    // The space is dropped before the cut to three characters, so "Sm ith2" gives "Smi" and not
    // "Sm".
    EXPECT_EQ(DefaultGedcomIDBase(s("/home/ann/Sm ith2.ged"), false), s("Smi"));
    EXPECT_EQ(DefaultGedcomIDBase(s("smith.ged"), true), s("SMI"));
    EXPECT_EQ(DefaultGedcomIDBase(s("ab.ged"), false), s("ab"));
    // The name ends at its first dot, not its last.
    EXPECT_EQ(DefaultGedcomIDBase(s("a.b.ged"), false), s("a"));
    EXPECT_EQ(DefaultGedcomIDBase(s(".ged"), false), QString());
    EXPECT_EQ(DefaultGedcomIDBase(s("/dir.x/Jones.ged"), false), s("Jon")); // the folder takes no part

    EXPECT_EQ(DefaultFamilyIDBase(s("van Dyke"), 3, s("???")), s("van"));
    // Surrounding blanks are removed before the cut; a surname of blanks alone counts as none and
    // gives the fallback text.
    EXPECT_EQ(DefaultFamilyIDBase(s(" Vanderbilt "), 3, s("???")), s("Van"));
    EXPECT_EQ(DefaultFamilyIDBase(s("Smith"), 20, s("???")), s("Smith"));
    EXPECT_EQ(DefaultFamilyIDBase(s("  "), 3, s("???")), s("???"));
    EXPECT_EQ(DefaultFamilyIDBase(QString(), 1, s("No surname")), s("No surname")); // not cut
}

TEST(BuildSectionID, EveryFormatInBothCases)
{
    using F = NumberingSettings::Format;
    using C = NumberingSettings::IdCase;
    // Each part ends in a hyphen, ready for the person's own number to follow. With DesNum there
    // is no part at all, so the result is empty.
    const struct {
        F format;
        const char *mixed;
        const char *caps;
    } cases[] = {
        {F::DesNum, "", ""},
        {F::FamIdDesNum, "vDy-", "VDY-"},
        {F::FamNumDesNum, "12-", "12-"},
        {F::FamNumFamIdDesNum, "12-vDy-", "12-VDY-"},
        {F::FamIdFamNumDesNum, "vDy-12-", "VDY-12-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(NumberingSettings::formatCaption(c.format).toStdString());
        EXPECT_EQ(BuildSectionID(settings(c.format, C::MixedCase), 12, s("vDy")), s(c.mixed));
        EXPECT_EQ(BuildSectionID(settings(c.format, C::AllCaps), 12, s("vDy")), s(c.caps));
    }
    // A family without a number is numbered 0.
    EXPECT_EQ(BuildSectionID(settings(F::FamNumDesNum, C::AllCaps), 0, s("x")), s("0-"));
}

TEST(NumberingPreview, SampleIdForTheSettings)
{
    using F = NumberingSettings::Format;
    using C = NumberingSettings::IdCase;
    EXPECT_EQ(NumberingPreview(NumberingSettings()), s("FAM-26"));
    EXPECT_EQ(NumberingPreview(settings(F::DesNum, C::AllCaps)), s("147"));
    EXPECT_EQ(NumberingPreview(settings(F::FamNumFamIdDesNum, C::MixedCase, 6)), s("5-Family-26"));
    // The sample name is long enough to show the largest id length: "FAMILY" and the letters A to
    // N make exactly 20 characters.
    EXPECT_EQ(NumberingPreview(settings(F::FamIdFamNumDesNum, C::AllCaps, 20)), s("FAMILYABCDEFGHIJKLMN-5-26"));
    EXPECT_EQ(NumberingPreview(settings(F::FamIdDesNum, C::MixedCase, 1)), s("F-26"));
}

TEST(NumberingSettings, StoredValuesOutOfRange)
{
    // The arguments are ordering, format, case and id length. A choice out of range falls back to
    // a fixed one, while the length is moved to the nearest limit: 0 becomes 1 and 21 becomes 20.
    const NumberingSettings bad = NumberingSettings::fromValues(7, -1, 2, 0);
    EXPECT_EQ(bad.withinFamilies, NumberingSettings::Ordering::DownFromAncestors);
    EXPECT_EQ(bad.includeFamilies, NumberingSettings::Format::FamIdDesNum);
    EXPECT_EQ(bad.idFormat, NumberingSettings::IdCase::AllCaps);
    EXPECT_EQ(bad.familyIdLength, 1);
    EXPECT_EQ(NumberingSettings::fromValues(0, 0, 0, 21).familyIdLength, 20);

    const NumberingSettings good = NumberingSettings::fromValues(3, 4, 0, 7);
    EXPECT_EQ(good.withinFamiliesValue(), 3);
    EXPECT_EQ(good.includeFamiliesValue(), 4);
    EXPECT_EQ(good.idFormatValue(), 0);
    EXPECT_EQ(good.familyIdLength, 7);
}

TEST(PendingLevel, RaisesOnlyAndZeroResets)
{
    PendingLevel level;
    EXPECT_EQ(level.level(), 0);
    // One object goes through all the steps, so their order matters: 3 and -1 leave the 4
    // standing, 0 clears it, and only then can 1 take effect.
    const struct {
        int set;
        int expected;
    } steps[] = {{2, 2}, {1, 2}, {4, 4}, {3, 4}, {-1, 4}, {0, 0}, {1, 1}, {0, 0}, {0, 0}};
    for (const auto &step : steps) {
        level.SetPendingLevel(step.set);
        EXPECT_EQ(level.level(), step.expected) << "after " << step.set;
    }
}
