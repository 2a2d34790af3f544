/*
 * Checks the two lists of texts that the organize state keeps beside the text table: one for tags,
 * one for the wording of reports. Edits change a list row and raise a pending level, but stay out
 * of the table until SaveChangedTagAndCustomTextInfo() pushes them.
 * LoadChangedTagAndCustomTextInfo() goes the other way and overwrites rows with what the table
 * holds. Rows are looked up by key because their positions depend on what the table contains.
 */
#include "OrganizeFixture.h"

using namespace telvor;
using namespace telvor::test;

namespace {

class OrganizeTexts : public OrganizeFixture {
protected:
    int tagRow(const char *key) const { return state.tags().LookForItem(TagColumn::Tag, s(key)); }
    // A key that is not in the list gives -1, so use the result as an index just for keys known to
    // be there.
    int reportRow(const char *key) const { return state.customTexts().LookForItem(CustomTextColumn::Tag, s(key)); }
};

} // namespace

TEST_F(OrganizeTexts, TagsListRowsFromTheTable)
{
    table.countTag(s("BIRT"), TagUse::Record);
    table.countTag(s("BIRT"), TagUse::Data);
    table.countTag(s("ZZZ"), TagUse::Data);  // unknown to every standard
    table.countTag(s("_MINE"), TagUse::Data); // a user tag
    table.countTag(s("HEAD._X"), TagUse::Data);
    // Builds the rows anew from the table, with the uses counted above.
    state.LoadTagsList();

    const GridList &tags = state.tags();
    for (int i = 0; i < tags.count(); ++i) {
        const QString key = tags.cell(i, TagColumn::Tag);
        ASSERT_FALSE(key.startsWith(QLatin1Char('~')) || key.startsWith(QLatin1Char('$'))) << key.toStdString();
        if (i > 0) {
            // Strictly less, so the check also rules out two rows with the same key.
            ASSERT_LT(tags.cell(i - 1, TagColumn::Tag), key); // a stable order: by key
        }
    }

    const GridRow &birt = tags[tagRow("BIRT")];
    // The last cell is the sum of the three counts before it: 1 + 0 + 1 = 2.
    EXPECT_EQ(birt.cells, QStringList({s("BIRT"), s("Birth"), s("1"), s("0"), s("1"), s("2")}));
    EXPECT_TRUE(birt.checked);
    EXPECT_TRUE(birt.isCheckable());
    EXPECT_FALSE(birt.hidden);
    EXPECT_FALSE(birt.isBold(TagColumn::Tag));
    EXPECT_FALSE(birt.isBold(TagColumn::Text));

    // A bold key marks a tag that no standard knows. User tags with a leading underscore are
    // exempt, also behind a parent as in HEAD._X.
    EXPECT_TRUE(tags[tagRow("ZZZ")].isBold(TagColumn::Tag));
    EXPECT_FALSE(tags[tagRow("_MINE")].isBold(TagColumn::Tag));
    EXPECT_FALSE(tags[tagRow("HEAD._X")].isBold(TagColumn::Tag));

    // Show Used only (the start): unused tags are hidden.
    EXPECT_TRUE(tags[tagRow("DEAT")].hidden);
    state.SetShowUnused(true);
    EXPECT_FALSE(state.tags()[tagRow("DEAT")].hidden);
    // The two switches work independently: with used tags off and unused on, BIRT goes and DEAT
    // stays.
    state.SetShowUsed(false);
    EXPECT_TRUE(state.tags()[tagRow("BIRT")].hidden);
    EXPECT_FALSE(state.tags()[tagRow("DEAT")].hidden);

    // With neither shown, a reset turns Show Used back on.
    state.SetShowUnused(false);
    state.InitializeOrganizeFile();
    EXPECT_TRUE(state.showUsed());
}

TEST_F(OrganizeTexts, StructuralTagsKeepTheirPrintFlag)
{
    for (const char *key : {"FAM", "INDI", "FAMC", "FAMS", "HUSB", "WIFE", "CHIL", "TRLR"}) {
        const int row = tagRow(key);
        ASSERT_GE(row, 0) << key;
        EXPECT_FALSE(state.tags()[row].isCheckable()) << key;
        // The opposite of the present flag is requested below, so a false result means a refusal
        // and not merely "no change".
        const bool printed = state.tags()[row].checked;
        EXPECT_FALSE(state.SetTagChecked(row, !printed)) << key;
        EXPECT_EQ(state.tags()[row].checked, printed) << key;
    }
    EXPECT_EQ(pending.level(), 0);
    EXPECT_FALSE(state.applyEnabled());
}

TEST_F(OrganizeTexts, TagEditsRaiseTheirLevelsAndReachTheTableOnlyWhenPushed)
{
    const int birt = tagRow("BIRT");
    ASSERT_TRUE(state.SetTagChecked(birt, false));
    EXPECT_EQ(pending.level(), 1);
    ASSERT_TRUE(state.SetTagText(birt, s("Born")));
    EXPECT_EQ(pending.level(), 2);
    EXPECT_TRUE(state.tags()[birt].isBold(TagColumn::Text));
    EXPECT_EQ(state.TagDefaultText(birt), s("Birth"));
    // The list already says "Born", but the table keeps its text until the push.
    EXPECT_EQ(table.GetCustomText(s("BIRT")), s("Birth"));

    state.SaveChangedTagAndCustomTextInfo();
    EXPECT_EQ(table.GetCustomText(s("BIRT")), s("Born"));
    EXPECT_FALSE(table.IsCustomTextPrinted(s("BIRT")));

    settle();
    ASSERT_TRUE(state.UseDefaultTagText(birt));
    EXPECT_EQ(state.tags().cell(birt, TagColumn::Text), s("Birth"));
    EXPECT_FALSE(state.tags()[birt].isBold(TagColumn::Text));
    // Returning to the default raises level 1 here, where entering "Born" raised level 2.
    EXPECT_EQ(pending.level(), 1);
    EXPECT_FALSE(state.UseDefaultTagText(birt)); // already the default

    // The table changes (a language file): pulled into the lists.
    table.SetCustomText(s("BIRT"), s("Geburt"), true);
    table.SetCustomText(s("~TEVERY"), s("Alle"), false);
    state.LoadChangedTagAndCustomTextInfo();
    EXPECT_EQ(state.tags().cell(birt, TagColumn::Text), s("Geburt"));
    // The row was unchecked at the start of the test, so this shows that the print flag is pulled
    // along with the text.
    EXPECT_TRUE(state.tags()[birt].checked);
    const int every = reportRow("~TEVERY");
    EXPECT_EQ(state.customTexts().cell(every, CustomTextColumn::DisplayAs), s("Alle"));
    EXPECT_FALSE(state.customTexts()[every].checked);
}

TEST_F(OrganizeTexts, ReportListGroupsAndEntries)
{
    const GridList &list = state.customTexts();
    QStringList groups;
    for (const GridRow &row : list) {
        if (IsGroupRow(row)) {
            // Title and key are joined so that one comparison covers both, along with the order of
            // the groups.
            groups.append(row.cell(CustomTextColumn::Item) + QLatin1Char('|') + row.cell(CustomTextColumn::Tag));
            EXPECT_FALSE(row.allowEdit);
            EXPECT_FALSE(row.showCheckBox);
            EXPECT_EQ(row.level, 0);
        } else {
            // Entries whose keys start with "~M" are kept out of this list.
            EXPECT_FALSE(row.cell(CustomTextColumn::Tag).startsWith(s("~M")));
            EXPECT_EQ(row.level, 1);
        }
    }
    EXPECT_EQ(groups, QStringList({s("Contents|+Contents"), s("Extra Info|+ExtraInfo"),
                                   s("Possible Data Problems|+PossibleProblems"),
                                   s("Relatives for Life Events|+Relatives"), s("Text to Display|+TextToDisplay")}));

    const GridRow &telse = list[reportRow("~TELSE")];
    EXPECT_EQ(telse.cells, QStringList({s("\"Everyone Else\""), s("Everyone Else"), s("~TELSE")}));
    // No check box does not mean read-only: the text of this entry can still be edited.
    EXPECT_FALSE(telse.showCheckBox);
    EXPECT_TRUE(list[reportRow("~XLOGMAX")].isCheckable());
    EXPECT_EQ(reportRow("BIRT"), -1);
}

TEST_F(OrganizeTexts, ReportEntryLevels)
{
    // The level belongs to the entry, not to the kind of edit: the same toggle raises 4, 2 or 1.
    const struct {
        const char *key;
        int level;
    } cases[] = {{"~XLOGMAX", 4}, {"~XTVCOU", 2}, {"~XREF_ID", 1}, {"~POLD", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // Clears the level of the case before; the first leaves 4, while the later ones expect
        // less.
        settle();
        const int row = reportRow(c.key);
        ASSERT_TRUE(state.SetCustomTextChecked(row, !state.customTexts()[row].checked));
        EXPECT_EQ(pending.level(), c.level);
    }

    settle();
    EXPECT_FALSE(state.SetCustomTextChecked(reportRow("~TELSE"), false)); // no check box shown
    EXPECT_FALSE(state.SetCustomTextText(0, s("x")));                     // a group row
    EXPECT_EQ(pending.level(), 0);

    const int row = reportRow("~TELSE");
    ASSERT_TRUE(state.SetCustomTextText(row, s("All the Rest")));
    EXPECT_EQ(pending.level(), 1);
    EXPECT_TRUE(state.customTexts()[row].isBold(CustomTextColumn::DisplayAs));
    // An empty text is accepted as an edit and does not fall back to the default.
    ASSERT_TRUE(state.SetCustomTextText(row, QString()));
    EXPECT_FALSE(state.customTexts()[row].isBold(CustomTextColumn::DisplayAs)); // empty is not bold
    ASSERT_TRUE(state.UseDefaultCustomText(row));
    EXPECT_EQ(state.customTexts().cell(row, CustomTextColumn::DisplayAs), s("Everyone Else"));
    EXPECT_EQ(state.CustomTextDefaultText(row), s("Everyone Else"));
}

TEST_F(OrganizeTexts, PushingCreatesEntriesForUnknownKeysAndDerivesSettings)
{
    // A copy is changed and handed back through LoadLists(), which lets the test bring in a row
    // that the table knows nothing about.
    OrganizeLists lists = state.lists();
    GridRow unknown = lists.tags[0];
    unknown.cells = QStringList({s("_NEWTAG"), s("New"), s("0"), s("0"), s("0"), s("0")});
    // Hidden rows must be pushed as well, or a tag that is merely filtered from view would lose
    // its text.
    unknown.hidden = true;
    lists.tags.append(unknown);
    const int refId = lists.customTexts.LookForItem(CustomTextColumn::Tag, s("~XREF_ID"));
    lists.customTexts[refId].checked = true;
    lists.customTexts[refId].setCell(CustomTextColumn::DisplayAs, s("Ref:"));
    state.LoadLists(lists);

    state.SaveChangedTagAndCustomTextInfo();
    EXPECT_EQ(table.GetCustomText(s("_NEWTAG")), s("New"));
    // The check mark of ~XREF_ID becomes the setting that shows ids, and its text becomes the
    // prefix with a space on either side: "Ref:" gives " Ref: ".
    EXPECT_TRUE(table.reportSettings().showGedcomIds);
    EXPECT_EQ(table.reportSettings().idPrefix, s(" Ref: "));
}
