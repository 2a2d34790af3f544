/*
 * Derives the report settings from the texts and print flags in the custom text table. A test puts
 * texts in force, calls PrepareReportTexts() to derive the settings afresh, and reads them from
 * the returned reference or through reportSettings(). Ages and years are taken from the number at
 * the end of a text, with a default where there is none.
 */
#include "texts/CustomTextTable.h"
#include "texts/ReportSettings.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

class Settings : public ::testing::Test {
protected:
    void SetUp() override { table.rebuild(); }
    // Puts a text in force, keeping the print flag.
    void setText(const char *key, const char *text)
    {
        // SetCustomText() sets text and flag together, so the present flag is read and passed
        // back.
        table.SetCustomText(s(key), s(text), table.IsCustomTextPrinted(s(key)));
    }
    CustomTextTable table;
};

} // namespace

TEST_F(Settings, BuiltinTextsGiveTheDefaults)
{
    const ReportSettings &r = table.PrepareReportTexts();
    // The initial values in ReportSettings must agree with what the built-in texts yield, so a
    // change on one side needs the same change on the other.
    EXPECT_EQ(r, ReportSettings{});
    EXPECT_EQ(r.idPrefix, s(" ID is: "));
    EXPECT_FALSE(r.showGedcomIds);
    EXPECT_EQ(r.descendantsPrefix, s("Descendants of"));
    EXPECT_EQ(r.marriedPrefix, s("m."));
    EXPECT_EQ(r.remarriedPrefix, s("r."));
    EXPECT_EQ(r.spousePrefix, s("s."));
    EXPECT_EQ(r.numberedSpousePrefix, s("m#."));
    EXPECT_EQ(r.spouseRemarriedPrefix, s("sm."));
    EXPECT_TRUE(r.showDataProblems);
    EXPECT_EQ(r.dataProblemMarker, s(" **"));
    EXPECT_EQ(r.oldAge, 106);
    // The age times 10000: 106 gives 1060000.
    EXPECT_EQ(r.oldAgeEncoded, 1060000);
    EXPECT_EQ(r.wouldHaveBeenAge, 80);
    EXPECT_EQ(r.sameSexMarriageYear, 2001);
    // Comparing addresses shows that both calls give the same object and not a copy.
    EXPECT_EQ(&table.reportSettings(), &r);
}

TEST_F(Settings, OldAgeIsTheTrailingNumberOfItsText)
{
    // The number counts only at the very end of the text and above zero. "95 years" ends in
    // letters and "000" is zero, so both give 106.
    const struct {
        const char *text;
        int oldAge;
    } cases[] = {
        {"Occurs when old > 95", 95},
        {"Occurs when old > 99", 99},
        {"Occurs when old > 0", 106},
        {"Occurs when old > 000", 106},
        {"Occurs when old", 106},
        {"", 106},
        {"Occurs when old > 95 years", 106},
        {"Sehr alt: 120", 120},
        {"120", 120},
        {"x1234567890", 234567890}, // at most nine digits are read
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        setText("~POLD", c.text);
        // One table serves all cases, so each derivation must also replace the last result: after
        // 99, the text ending in 0 has to give 106.
        const ReportSettings &r = table.PrepareReportTexts();
        EXPECT_EQ(r.oldAge, c.oldAge);
        // The product is made in 64 bits, as 234567890 * 10000 does not fit in 32.
        EXPECT_EQ(r.oldAgeEncoded, qint64(c.oldAge) * 10000);
    }
}

TEST_F(Settings, WouldHaveBeenAgeAndSameSexYear)
{
    setText("~XWOULD", "Would have been 90");
    setText("~PSEXSAME", "Same sex marriage prior to 2015");
    EXPECT_EQ(table.PrepareReportTexts().wouldHaveBeenAge, 90);
    EXPECT_EQ(table.reportSettings().sameSexMarriageYear, 2015);

    setText("~XWOULD", "Would have been");
    setText("~PSEXSAME", "Same sex marriage");
    EXPECT_EQ(table.PrepareReportTexts().wouldHaveBeenAge, 80);
    EXPECT_EQ(table.reportSettings().sameSexMarriageYear, 2001);
}

TEST_F(Settings, DataProblemMarker)
{
    table.SetCustomText(s("~XDATAPROB"), s("!!"), true);
    EXPECT_EQ(table.PrepareReportTexts().dataProblemMarker, s(" !!"));
    EXPECT_TRUE(table.reportSettings().showDataProblems);

    table.SetCustomText(s("~XDATAPROB"), s("!!"), false);
    // The marker is a blank followed by the text. With the flag off the text is dropped and the
    // blank remains.
    EXPECT_EQ(table.PrepareReportTexts().dataProblemMarker, s(" "));
    EXPECT_FALSE(table.reportSettings().showDataProblems);
}

TEST_F(Settings, IdPrefixAndPrefixes)
{
    table.SetCustomText(s("~XREF_ID"), s("Id"), true);
    setText("~TDES", "Nachkommen von");
    setText("~T1M", "h.");
    setText("~T1SM", "");
    const ReportSettings &r = table.PrepareReportTexts();
    // The text gets a blank on each side, but an empty text gives one blank, not two.
    EXPECT_EQ(r.idPrefix, s(" Id "));
    EXPECT_TRUE(r.showGedcomIds);
    EXPECT_EQ(r.descendantsPrefix, s("Nachkommen von"));
    EXPECT_EQ(r.marriedPrefix, s("h."));
    // A prefix the user emptied stays empty and does not return to "sm."
    EXPECT_EQ(r.spouseRemarriedPrefix, QString());

    table.SetCustomText(s("~XREF_ID"), QString(), false);
    EXPECT_EQ(table.PrepareReportTexts().idPrefix, s(" "));
    EXPECT_FALSE(table.reportSettings().showGedcomIds);
}

TEST(ReportSettingsDerivation, WorksOnAnEmptyTable)
{
    CustomTextTable empty;
    const ReportSettings r = deriveReportSettings(empty);
    EXPECT_EQ(r.oldAge, 106);
    EXPECT_EQ(r.wouldHaveBeenAge, 80);
    EXPECT_TRUE(r.showDataProblems);
    // Flags of missing keys read as true, so the ids are shown here, while the built-in ~XREF_ID
    // entry has them off.
    EXPECT_TRUE(r.showGedcomIds);
}
