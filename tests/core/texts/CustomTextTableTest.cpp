/*
 * Pins down the table that maps a key to its text, print flag, defaults, description and use
 * counts. Registering creates an entry or refreshes its defaults and description, while setting
 * changes the text and flag in force, so user changes survive a second registration but not a
 * rebuild. Language rows replace texts in force once the built-in ones are registered. Entries are
 * handed out as pointers that must hold while the table grows, and counts are running totals with
 * a remembered mark, from which the use per input is derived.
 */
#include "texts/CustomTextTable.h"
#include "texts/LanguageRows.h"

#include <gtest/gtest.h>

#include <memory>

using namespace telvor;

namespace {

QString s(const char *text) { return QString::fromUtf8(text); }

// Tags (400 rows, CT and DE twice), date words and custom texts.
constexpr int kBuiltinEntries = 398 + 65 + 258;

// Fixture whose table already holds the built-in entries. The plain TEST cases create their own
// table and start from an empty one.
class BuiltTable : public ::testing::Test {
protected:
    void SetUp() override { table.rebuild(); }
    CustomTextTable table;
};

} // namespace

TEST(CustomTextTable, UnknownKeysHaveFixedAnswers)
{
    CustomTextTable table;
    // The key itself is the fallback text, so a missing entry shows in the output as its key and
    // not as a gap. The default text has no such fallback and comes back empty.
    EXPECT_EQ(table.GetCustomText(s("~NOSUCH")), s("~NOSUCH"));
    EXPECT_TRUE(table.IsCustomTextPrinted(s("~NOSUCH")));
    EXPECT_EQ(table.GetDefaultCustomText(s("~NOSUCH")), QString());
    EXPECT_EQ(table.find(s("~NOSUCH")), nullptr);
    // None of the lookups above may create an entry, so the table is still empty.
    EXPECT_EQ(table.size(), 0);

    // Read through the TextSource interface, an unknown key gets the same three answers.
    const TextSource &source = table;
    EXPECT_EQ(source.customText(s("BIRT")), s("BIRT"));
    EXPECT_TRUE(source.isCustomTextPrinted(s("BIRT")));
    EXPECT_TRUE(source.defaultCustomText(s("BIRT")).isEmpty());
}

TEST(CustomTextTable, RegisterCreatesThenRefreshesOnlyDefaultsAndDescription)
{
    CustomTextTable table;
    // On a new key the text and flag go into both the values in force and the defaults.
    PTagInfo e = table.RegisterCustomText(s("~K"), s("first"), false, s("one"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TagName, s("~K"));
    EXPECT_EQ(e->TagText, s("first"));
    EXPECT_EQ(e->DefaultTagText, s("first"));
    EXPECT_FALSE(e->TagPrint);
    EXPECT_FALSE(e->DefaultTagPrint);
    EXPECT_EQ(e->TagDescription, s("one"));
    // One sum stands for all six counters, which holds as long as none of them is negative.
    EXPECT_EQ(e->NumRecords + e->NumPointers + e->NumData + e->PrevRecords + e->PrevPointers + e->PrevData, 0);

    // The second call finds the same entry. The text "first" and the flag false stay in force,
    // while the defaults become "second" and true.
    PTagInfo again = table.RegisterCustomText(s("~K"), s("second"), true, s("two"));
    EXPECT_EQ(again, e);
    EXPECT_EQ(e->TagText, s("first"));
    EXPECT_FALSE(e->TagPrint);
    EXPECT_EQ(e->DefaultTagText, s("second"));
    EXPECT_TRUE(e->DefaultTagPrint);
    EXPECT_EQ(e->TagDescription, s("two"));
    EXPECT_EQ(table.size(), 1);
}

TEST(CustomTextTable, SetCustomTextOnANewKey)
{
    CustomTextTable table;
    // The text in force keeps its underscore, but the default made from it loses it. The default
    // flag is true although false was passed in. XXX is the description of an entry that was
    // created by something other than registration.
    PTagInfo e = table.SetCustomText(s("_abc"), s("_abc"), false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TagText, s("_abc"));
    EXPECT_EQ(e->DefaultTagText, s("abc"));
    EXPECT_FALSE(e->TagPrint);
    EXPECT_TRUE(e->DefaultTagPrint);
    EXPECT_EQ(e->TagDescription, s("XXX"));

    // Only one leading underscore goes.
    EXPECT_EQ(table.SetCustomText(s("~Z"), s("__x"), true)->DefaultTagText, s("_x"));
}

TEST(CustomTextTable, SetCustomTextOnAKnownKeyChangesOnlyTheTextAndFlagInForce)
{
    CustomTextTable table;
    table.RegisterCustomText(s("~K"), s("text"), true, s("label"));
    // A new key would have got "new" as its default; on this known key the default stays "text",
    // so the registered value can still be told from the user's.
    PTagInfo e = table.SetCustomText(s("~K"), s("_new"), false);
    EXPECT_EQ(e->TagText, s("_new"));
    EXPECT_FALSE(e->TagPrint);
    EXPECT_EQ(e->DefaultTagText, s("text"));
    EXPECT_TRUE(e->DefaultTagPrint);
    EXPECT_EQ(e->TagDescription, s("label"));
    EXPECT_EQ(table.GetCustomText(s("~K")), s("_new"));
    EXPECT_EQ(table.GetDefaultCustomText(s("~K")), s("text"));
    EXPECT_FALSE(table.IsCustomTextPrinted(s("~K")));
}

TEST(CustomTextTable, KeysAreExactAndCaseSensitive)
{
    CustomTextTable table;
    table.RegisterCustomText(s("BIRT"), s("Birth"), true, QString());
    EXPECT_EQ(table.find(s("birt")), nullptr);
    EXPECT_EQ(table.find(s("BIRT ")), nullptr);
    // The fallback returns the key as it was asked for, which shows that Birt did not match BIRT.
    EXPECT_EQ(table.GetCustomText(s("Birt")), s("Birt"));
}

TEST_F(BuiltTable, HoldsEveryBuiltinEntry)
{
    // 398 + 65 + 258 gives 721 distinct keys. Adding or removing a built-in row means adjusting
    // kBuiltinEntries too.
    EXPECT_EQ(table.size(), kBuiltinEntries);
    EXPECT_EQ(table.GetCustomText(s("~HLINE1")), s("The Totalis Report"));
    EXPECT_EQ(table.GetCustomText(s("~HLINE9")), s("Researching: "));
    EXPECT_FALSE(table.IsCustomTextPrinted(s("~XREF_ID")));
    EXPECT_EQ(table.GetCustomText(s("BIRT")), s("Birth"));
    EXPECT_EQ(table.find(s("ADR1"))->TagDescription, s("A55"));
    EXPECT_FALSE(table.IsCustomTextPrinted(s("ADR1")));
    EXPECT_EQ(table.GetCustomText(s("~DJAN")), s("Jan"));
    EXPECT_EQ(table.find(s("~MSEX"))->TagDescription, s("Telvor will use the treat the sex as unknown."));
    EXPECT_EQ(table.GetCustomText(s("$SF")), s("wife"));
}

TEST_F(BuiltTable, TagsListedTwiceKeepTheFirstTextAndTheSecondDefault)
{
    const TTagInfo *de = table.find(s("DE"));
    ASSERT_NE(de, nullptr);
    // The second DE row meets the entry made by the first, so it refreshes the default and
    // description and leaves "End date" in force.
    EXPECT_EQ(de->TagText, s("End date"));
    EXPECT_EQ(de->DefaultTagText, s("Marriage ended"));
    EXPECT_EQ(de->TagDescription, s("G1"));
    EXPECT_NE(table.GetCustomText(s("DE")), table.GetDefaultCustomText(s("DE")));

    const TTagInfo *ct = table.find(s("CT"));
    ASSERT_NE(ct, nullptr);
    // Both CT rows carry an empty text, so here the text in force and the default do not differ.
    EXPECT_TRUE(ct->TagText.isEmpty());
    EXPECT_TRUE(ct->DefaultTagText.isEmpty());
}

TEST_F(BuiltTable, RegisteringAgainKeepsWhatTheUserChanged)
{
    // Four user changes follow: a text with its flag, a tag's text, a flag that is off by default,
    // and a key that is not built in.
    table.SetCustomText(s("~HTOR"), s("Start"), false);
    table.SetCustomText(s("BIRT"), s("Born"), true);
    table.SetCustomText(s("ADR1"), s("Address1"), true);
    table.SetCustomText(s("_MINE"), s("MINE"), true);
    // The description is overwritten through the entry pointer to show that it does not count as a
    // user change: registration puts the built-in one back.
    table.find(s("~HTOR"))->TagDescription = s("scribbled");

    // Registers on top of the filled table, without the clearing that a rebuild brings.
    table.RegisterTags();
    table.RegisterCustomTexts();

    // The one extra entry is _MINE, so the built-in rows found their old entries and added no
    // duplicates.
    EXPECT_EQ(table.size(), kBuiltinEntries + 1);
    EXPECT_EQ(table.GetCustomText(s("~HTOR")), s("Start"));
    EXPECT_FALSE(table.IsCustomTextPrinted(s("~HTOR")));
    EXPECT_EQ(table.GetDefaultCustomText(s("~HTOR")), s("Top of Report"));
    EXPECT_EQ(table.find(s("~HTOR"))->TagDescription, s("Header Top of Report"));
    EXPECT_EQ(table.GetCustomText(s("BIRT")), s("Born"));
    EXPECT_TRUE(table.IsCustomTextPrinted(s("ADR1")));
    // The user's flag is on while the default stays off, so the two remain separate after
    // registration.
    EXPECT_FALSE(table.find(s("ADR1"))->DefaultTagPrint);
    EXPECT_EQ(table.GetCustomText(s("_MINE")), s("MINE"));
}

TEST_F(BuiltTable, RebuildStartsOver)
{
    table.SetCustomText(s("~HTOR"), s("Start"), false);
    table.SetCustomText(s("_MINE"), s("MINE"), true);
    // Unlike registering again, a rebuild drops the changed text and flag as well as the added
    // key.
    table.rebuild();
    EXPECT_EQ(table.size(), kBuiltinEntries);
    EXPECT_EQ(table.GetCustomText(s("~HTOR")), s("Top of Report"));
    EXPECT_TRUE(table.IsCustomTextPrinted(s("~HTOR")));
    EXPECT_EQ(table.find(s("_MINE")), nullptr);

    table.clear();
    EXPECT_EQ(table.size(), 0);
    // With the entry gone, the fallback answers and the key comes back as its own text.
    EXPECT_EQ(table.GetCustomText(s("~HTOR")), s("~HTOR"));
}

TEST_F(BuiltTable, UnknownTagsMetByTheReader)
{
    // The leading underscore is dropped from the text and from the default alike, while the key
    // keeps it.
    PTagInfo xyz = table.addTag(s("_XYZ"));
    ASSERT_NE(xyz, nullptr);
    EXPECT_EQ(xyz->TagText, s("XYZ"));
    EXPECT_EQ(xyz->DefaultTagText, s("XYZ"));
    EXPECT_TRUE(xyz->TagPrint);
    EXPECT_EQ(xyz->TagDescription, s("XXX"));

    // HEAD._XYZ loses the HEAD. prefix and then the underscore behind it. _MILT.DATE keeps the
    // part after its dot, so the text is not simply whatever follows the last dot.
    EXPECT_EQ(table.addTag(s("HEAD._XYZ"))->TagText, s("XYZ"));
    EXPECT_EQ(table.addTag(s("HEAD.ZZZ"))->TagText, s("ZZZ"));
    EXPECT_EQ(table.addTag(s("_MILT.DATE"))->TagText, s("MILT.DATE"));
    EXPECT_EQ(table.addTag(s("QQQ"))->TagText, s("QQQ"));

    // A known tag is returned as it is.
    PTagInfo birt = table.find(s("BIRT"));
    EXPECT_EQ(table.addTag(s("BIRT")), birt);
    EXPECT_EQ(birt->TagText, s("Birth"));
    EXPECT_EQ(birt->TagDescription, QString());
}

TEST_F(BuiltTable, EntriesStayWhereTheyAreWhileTheTableGrows)
{
    PTagInfo birt = table.find(s("BIRT"));
    // Pointers to entries are held across insertions, so growth must not move an entry. 5000 new
    // keys bring the table to about eight times its built-in size.
    for (int i = 0; i < 5000; ++i)
        table.addTag(s("_T") + QString::number(i));
    EXPECT_EQ(table.find(s("BIRT")), birt);
    EXPECT_EQ(table.size(), kBuiltinEntries + 5000);
}

// Every key stays findable while the table grows well past its first size, also by a view into a
// longer text; after clear() none is, and registering again finds the new entries.
TEST_F(BuiltTable, EveryKeyIsFoundWhileTheTableGrowsAndNoneAfterClear)
{
    // The pointer from each insertion is kept, so a later lookup must return that very entry and
    // not merely an equal one.
    std::vector<std::pair<QString, PTagInfo>> added;
    for (int i = 0; i < 3000; ++i) {
        const QString key = s("_K") + QString::number(i);
        added.emplace_back(key, table.addTag(key));
    }
    for (const auto &[key, entry] : added) {
        ASSERT_EQ(table.find(key), entry) << key.toStdString();
        EXPECT_EQ(entry->TagName, key);
    }
    const QString line = s("1 BIRT Y");
    // The view covers BIRT inside "1 BIRT Y", with more text right behind it, so the lookup has to
    // go by the view's length. One character less must find nothing.
    EXPECT_EQ(table.find(QStringView(line).sliced(2, 4)), table.find(s("BIRT")));
    EXPECT_EQ(table.textEntry(QStringView(line).sliced(2, 4)).text, s("Birth"));
    EXPECT_EQ(table.find(QStringView(line).sliced(2, 3)), nullptr); // "BIR"

    table.clear();
    // From here on only the saved keys are used; the saved pointers are not followed once the
    // table has been cleared.
    for (const auto &[key, entry] : added)
        EXPECT_EQ(table.find(key), nullptr);
    EXPECT_EQ(table.find(s("BIRT")), nullptr);
    table.rebuild();
    ASSERT_NE(table.find(s("BIRT")), nullptr);
    EXPECT_EQ(table.find(s("BIRT"))->TagText, s("Birth"));
    // _K7 came from addTag() and is not built in, so a rebuild does not bring it back.
    EXPECT_EQ(table.find(s("_K7")), nullptr);
}

// The text and print flag found together answer as the two single lookups do.
TEST_F(BuiltTable, TextEntryAnswersAsTheSingleLookups)
{
    table.SetCustomText(s("OCCU"), s("Trade"), false);
    // Covers a changed entry, an untouched one, a key that is not there and the empty key.
    for (const char *key : {"OCCU", "BIRT", "~NOSUCH", ""}) {
        const TextEntry entry = table.textEntry(s(key));
        EXPECT_EQ(entry.text, table.GetCustomText(s(key))) << key;
        EXPECT_EQ(entry.printed, table.IsCustomTextPrinted(s(key))) << key;
    }
}

TEST_F(BuiltTable, CountsPerInputAndPerLoad)
{
    // First input.
    table.countTag(s("INDI"), TagUse::Record);
    table.countTag(s("INDI"), TagUse::Record);
    table.countTag(s("FAMS"), TagUse::Pointer);
    table.countTag(s("NAME"), TagUse::Data);
    // _NEW is not in the table yet. Counting it creates the entry, with the same XXX description
    // that addTag() gives.
    table.countTag(s("_NEW"), TagUse::Data);
    const TTagInfo *indi = table.find(s("INDI"));
    EXPECT_EQ(indi->NumRecords - indi->PrevRecords, 2);
    // Marks the present totals in the Prev fields, so that Num minus Prev is the growth since this
    // call. INDI shows 2 - 0 = 2 before it, and 3 - 2 = 1 after one more record.
    table.rememberCounts();

    // Second input: only its own growth shows per input; the load total keeps growing.
    table.countTag(s("INDI"), TagUse::Record);
    EXPECT_EQ(indi->NumRecords - indi->PrevRecords, 1);
    EXPECT_EQ(indi->NumRecords, 3);
    const TTagInfo *fams = table.find(s("FAMS"));
    EXPECT_EQ(fams->NumPointers - fams->PrevPointers, 0);
    EXPECT_EQ(fams->NumPointers, 1);
    EXPECT_EQ(table.find(s("_NEW"))->NumData, 1);
    EXPECT_EQ(table.find(s("_NEW"))->TagDescription, s("XXX"));

    table.resetCounts();
    int sum = 0;
    table.forEachEntry([&](const TTagInfo &e) {
        // Prev is added and not subtracted, since a leftover total and an equal leftover mark
        // would otherwise cancel out to 0.
        sum += e.NumRecords + e.NumPointers + e.NumData + e.PrevRecords + e.PrevPointers + e.PrevData;
    });
    EXPECT_EQ(sum, 0);
}

TEST_F(BuiltTable, ForEachEntryVisitsEveryEntryOnce)
{
    int visited = 0;
    table.forEachEntry([&](const TTagInfo &) { ++visited; });
    EXPECT_EQ(visited, table.size());
}

// --- Language rows ---

TEST_F(BuiltTable, LanguageRowsStopAtTheFirstMissingName)
{
    // Names and texts are paired by number, counted from 1 in each section. Tag has no Name3, so
    // MARR at number 4 is not reached and stays "Marriage". ReportOptions has no Name2, so ~HBOR
    // at number 3 is ignored in the same way. The gap in one section does not affect the other.
    MemoryLanguageRows rows;
    rows.set(s("Tag"), s("Name1"), s("BIRT"));
    rows.set(s("Tag"), s("Text1"), s("Geburt"));
    rows.set(s("Tag"), s("Name2"), s("DEAT"));
    rows.set(s("Tag"), s("Text2"), s("Tod"));
    rows.set(s("Tag"), s("Name4"), s("MARR"));
    rows.set(s("Tag"), s("Text4"), s("Heirat"));
    rows.set(s("ReportOptions"), s("Name1"), s("~HTOR"));
    rows.set(s("ReportOptions"), s("Text1"), s("Anfang des Berichts"));
    rows.set(s("ReportOptions"), s("Name3"), s("~HBOR"));
    rows.set(s("ReportOptions"), s("Text3"), s("Ende"));
    table.applyLanguageRows(rows);

    EXPECT_EQ(table.GetCustomText(s("BIRT")), s("Geburt"));
    EXPECT_EQ(table.GetCustomText(s("DEAT")), s("Tod"));
    EXPECT_EQ(table.GetCustomText(s("MARR")), s("Marriage"));
    EXPECT_EQ(table.GetCustomText(s("~HTOR")), s("Anfang des Berichts"));
    EXPECT_EQ(table.GetCustomText(s("~HBOR")), s("Bottom of Report"));
    // Texts only: defaults and descriptions stay.
    EXPECT_EQ(table.GetDefaultCustomText(s("BIRT")), s("Birth"));
    EXPECT_EQ(table.find(s("~HTOR"))->TagDescription, s("Header Top of Report"));
}

TEST_F(BuiltTable, LanguageRowsKeepPrintFlagsSkipNamesWithoutTextAndMayAddKeys)
{
    // Turns the flag off first, so that a row which wrongly touched it would show.
    table.SetCustomText(s("~HTOR"), s("Top of Report"), false);
    MemoryLanguageRows rows;
    rows.set(s("ReportOptions"), s("Name1"), s("~HTOR"));
    rows.set(s("ReportOptions"), s("Text1"), s("Haut du rapport"));
    // The Print value has no effect: the flag stays off, as the user left it.
    rows.set(s("ReportOptions"), s("Print1"), s("True"));
    // This name has no text, so ~HBOR keeps its own. The numbering is still unbroken, so the rows
    // after it are applied.
    rows.set(s("ReportOptions"), s("Name2"), s("~HBOR"));
    rows.set(s("ReportOptions"), s("Name3"), s("~XGEN"));
    rows.set(s("ReportOptions"), s("Text3"), s("Gen"));
    // A key the table does not hold is created, with print on and the description XXX.
    rows.set(s("ReportOptions"), s("Name4"), s("~NEWKEY"));
    rows.set(s("ReportOptions"), s("Text4"), s("nouveau"));
    table.applyLanguageRows(rows);

    EXPECT_EQ(table.GetCustomText(s("~HTOR")), s("Haut du rapport"));
    EXPECT_FALSE(table.IsCustomTextPrinted(s("~HTOR")));
    EXPECT_EQ(table.GetCustomText(s("~HBOR")), s("Bottom of Report"));
    EXPECT_EQ(table.GetCustomText(s("~XGEN")), s("Gen"));
    EXPECT_FALSE(table.IsCustomTextPrinted(s("~XGEN")));
    const TTagInfo *added = table.find(s("~NEWKEY"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->TagText, s("nouveau"));
    EXPECT_EQ(added->TagDescription, s("XXX"));
    EXPECT_TRUE(added->TagPrint);
}

TEST(CustomTextTable, RegisterCustomTextsAppliesTheConfiguredLanguage)
{
    auto rows = std::make_shared<MemoryLanguageRows>();
    rows->set(s("Tag"), s("Name1"), s("BIRT"));
    rows->set(s("Tag"), s("Text1"), s("Naissance"));
    rows->set(s("ReportOptions"), s("Name1"), s("~MBLANK"));
    rows->set(s("ReportOptions"), s("Text1"), s("Erreur : ligne vide."));

    CustomTextTable table;
    // The rows are put in before rebuild(), which applies them as part of registering the texts.
    table.setLanguageRows(rows);
    table.rebuild();
    EXPECT_EQ(table.GetCustomText(s("BIRT")), s("Naissance"));
    EXPECT_EQ(table.GetCustomText(s("~MBLANK")), s("Erreur : ligne vide."));
    // The action sentence is not translated.
    EXPECT_EQ(table.find(s("~MBLANK"))->TagDescription, s("Telvor will ignore it."));

    // Back to English: a rebuild gives the built-in texts.
    table.setLanguageRows(nullptr);
    // The rebuild is what removes "Naissance": registering over the filled table would keep it as
    // the text in force.
    table.rebuild();
    EXPECT_EQ(table.GetCustomText(s("BIRT")), s("Birth"));
}

TEST(CustomTextTable, EmptyLanguageRowsChangeNothing)
{
    CustomTextTable table;
    table.setLanguageRows(std::make_shared<MemoryLanguageRows>());
    table.rebuild();
    CustomTextTable english;
    english.rebuild();
    int differing = 0;
    // Compares each entry with a table that was never given rows. Counting the differences gives
    // one failure instead of one per key, and the equal sizes rule out added keys.
    english.forEachEntry([&](const TTagInfo &e) {
        if (table.GetCustomText(e.TagName) != e.TagText)
            ++differing;
    });
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(table.size(), english.size());
}
