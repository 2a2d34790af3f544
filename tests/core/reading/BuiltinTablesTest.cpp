/*
 * Pins the contents of the built-in text tables: custom texts, date words and GEDCOM tags, each
 * row holding a key, a display text, a print flag and a description. The helpers flatten the
 * grouped UTF-8 rows into one list of Qt strings, and expectRows then looks up chosen keys in that
 * list and compares the three other columns. Other tests walk the groups directly to check their
 * order, sizes, key prefixes and uniqueness. The tests share no state, but several of them address
 * a group by its position, so moving or inserting a group means adjusting those index numbers too.
 */
#include "texts/BuiltinCustomTexts.h"
#include "texts/BuiltinTags.h"
#include "texts/TextGroup.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

using namespace telvor;

namespace {

// An owned copy of one table row. Holding QString instead of the table's raw characters lets the
// tests compare keys and texts by value with ==.
struct Row {
    QString key, text;
    bool print;
    QString description;
};

// The single place where a row's bytes are decoded, always as UTF-8, so every flattened list
// agrees with the decoding that expectRows applies to its expected literals.
Row toRow(const BuiltinTextRow &r)
{
    return {QString::fromUtf8(r.key), QString::fromUtf8(r.text), r.print, QString::fromUtf8(r.description)};
}

// Flattens one ungrouped table in its own order. The DateWords test relies on that order when it
// checks rows by index.
std::vector<Row> rowsOf(std::span<const BuiltinTextRow> rows)
{
    std::vector<Row> out;
    for (const BuiltinTextRow &r : rows)
        out.push_back(toRow(r));
    return out;
}

// Joins the tag groups in registration order and keeps repeated keys, so the list has 199 + 42 + 7
// + 15 + 94 + 43 = 400 rows for 398 different keys. Removing duplicates here would hide the first
// DE row that SpotChecks looks for.
std::vector<Row> allTagRows()
{
    std::vector<Row> out;
    for (const BuiltinRowGroup &g : builtinTagGroups())
        for (const BuiltinTextRow &r : g.rows)
            out.push_back(toRow(r));
    return out;
}

// Joins the six custom groups and then the date words, which are a separate table and not a
// seventh group: 258 + 65 = 323 rows. The order matters to the test that lists the unprinted
// entries.
std::vector<Row> allCustomRows()
{
    std::vector<Row> out;
    for (const BuiltinRowGroup &g : builtinCustomTextGroups())
        for (const BuiltinTextRow &r : g.rows)
            out.push_back(toRow(r));
    for (const BuiltinTextRow &r : builtinDateWords())
        out.push_back(toRow(r));
    return out;
}

// The last row with the key (the one whose defaults win when a key is registered twice).
std::optional<Row> findRow(const std::vector<Row> &rows, const QString &key)
{
    // Goes through the whole list without stopping at a match, so a later row replaces an earlier
    // one. For DE this gives "Marriage ended" and not "End date"; for a key that is absent the
    // result stays empty.
    std::optional<Row> found;
    for (const Row &r : rows)
        if (r.key == key)
            found = r;
    return found;
}

// Plain character pointers let the expectations be written as brace lists of literals. They are
// decoded as UTF-8 only at the moment of comparison.
struct Expected {
    const char *key;
    const char *text;
    bool print;
    const char *description;
};

// Checks only the listed keys, in any order, and ignores the other rows. It is therefore a sample
// of the wording; completeness is covered by the tests that count rows.
void expectRows(const std::vector<Row> &rows, std::initializer_list<Expected> expected)
{
    for (const Expected &e : expected) {
        // Adds the key to every failure reported in this round of the loop, since the comparisons
        // below print only the differing values.
        SCOPED_TRACE(e.key);
        const std::optional<Row> r = findRow(rows, QString::fromUtf8(e.key));
        // The dereferences below need a row. A fatal assertion in a helper returns from the helper
        // only: a missing key skips the remaining expected rows of this call, while the calling
        // test carries on.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->text, QString::fromUtf8(e.text));
        EXPECT_EQ(r->print, e.print);
        EXPECT_EQ(r->description, QString::fromUtf8(e.description));
    }
}

} // namespace

// Fixes both the order of the groups and the number of rows in each. Adding one custom text means
// raising the count of its group and the total of 258 here, and also the sum in the uniqueness
// test.
TEST(BuiltinCustomTexts, GroupsInRegistrationOrderWithTheirCounts)
{
    const auto groups = builtinCustomTextGroups();
    // Fatal because the loop below indexes the six expected entries with the position of the
    // actual group.
    ASSERT_EQ(groups.size(), 6u);
    const std::vector<std::pair<QString, size_t>> expected = {
        {QStringLiteral("Contents"), 29},           {QStringLiteral("Extra Info"), 19},
        {QStringLiteral("Possible Data Problems"), 40}, {QStringLiteral("Relatives for Life Events"), 42},
        {QStringLiteral("Text to Display"), 55},    {QStringLiteral("Log Messages"), 73},
    };
    size_t total = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(QString::fromUtf8(groups[i].name), expected[i].first);
        EXPECT_EQ(groups[i].rows.size(), expected[i].second) << groups[i].name;
        total += groups[i].rows.size();
    }
    // 29 + 19 + 40 + 42 + 55 + 73 = 258. The date words are counted apart because they are not
    // among the groups.
    EXPECT_EQ(total, 258u);
    EXPECT_EQ(builtinDateWords().size(), 65u);
}

// The group of a text is derived from its key alone, so a row placed in the wrong group, or a key
// with the wrong prefix, shows up as a mismatch between textGroupOf and the row's position.
TEST(BuiltinCustomTexts, EveryKeyBelongsToItsGroupAndIsUnique)
{
    // Runs parallel to the table's group order, one entry for each group, because the loop uses
    // the same index for both.
    const TextGroup groupOfIndex[] = {TextGroup::Contents,  TextGroup::ExtraInfo,     TextGroup::PossibleProblems,
                                      TextGroup::Relatives, TextGroup::TextToDisplay, TextGroup::LogMessage};
    // Shared by both loops, so a date word that reuses the key of a custom text is caught as well
    // as a repeat within one table.
    QSet<QString> keys;
    const auto groups = builtinCustomTextGroups();
    for (size_t i = 0; i < groups.size(); ++i) {
        for (const BuiltinTextRow &r : groups[i].rows) {
            const QString key = QString::fromUtf8(r.key);
            EXPECT_EQ(textGroupOf(key), groupOfIndex[i]) << r.key;
            EXPECT_FALSE(keys.contains(key)) << r.key;
            keys.insert(key);
        }
    }
    for (const BuiltinTextRow &r : builtinDateWords()) {
        const QString key = QString::fromUtf8(r.key);
        EXPECT_TRUE(key.startsWith(QLatin1String("~D"))) << r.key;
        // Date words have no group value of their own: their ~D keys are classed with the display
        // texts.
        EXPECT_EQ(textGroupOf(key), TextGroup::TextToDisplay);
        EXPECT_FALSE(keys.contains(key)) << r.key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 258 + 65);
}

// The list is compared in table order, with the two ~H keys from the first group ahead of the two
// ~X keys from the second. Changing a print flag or reordering these rows fails here.
TEST(BuiltinCustomTexts, OnlyFourEntriesAreNotPrinted)
{
    QStringList off;
    for (const Row &r : allCustomRows())
        if (!r.print)
            off << r.key;
    EXPECT_EQ(off, (QStringList{QStringLiteral("~HLINE6"), QStringLiteral("~HLINE8"), QStringLiteral("~XGEN"),
                                QStringLiteral("~XREF_ID")}));
}

// Some of these rows have an empty text on purpose of the check: "~HLINE2" is empty yet printed
// and "~HLINE6" is empty and not printed, so the print flag cannot be worked out from the text.
TEST(BuiltinCustomTexts, ContentsAndExtraInfoRows)
{
    expectRows(allCustomRows(), {
        {"~HTOR", "Top of Report", true, "Header Top of Report"},
        {"~HLINE1", "The Totalis Report", true, "Heading Line 1"},
        {"~HLINE2", "", true, "Heading Line 2"},
        {"~HLINE6", "", false, "Heading Line 6"},
        {"~HLINE9", "Researching: ", true, "Heading Line 9 with Researching Surnames"},
        {"~HLINE10", "From: ", true, "Heading Line 10 with Researching Birthplaces"},
        {"~HLINE5PREP", "Prepared by", true, "Heading Line 5 with User's Name"},
        {"~HDETA", "Details", true, "Section 7: (custom record) Details"},
        {"~HLOOP", "Loop", true, "Section 9a Loop subsection"},
        {"~HTRAI3", "Memory use:", true, "Trailer Line 3 with Memory use"},
        {"~XWOULD", "Would have been 80", true, "At age would have been"},
        {"~XGEN", "G", false, "Families: Generation depth"},
        {"~XDATAPROB", "**", true, "Indicate data problems"},
        {"~XREF_ID", "ID is:", false, "ID Numbers from GEDCOM"},
        {"~XLOGMAX", "", true, "Log File: Max 100 messages"},
        {"~XSAMESEX", "same-sex", true, "same-sex"},
    });
}

// Covers both kinds of row. "~PDROMAN" has the same sentence in both columns, while "~PYOUNG"
// shows "Occurs when young < 18" but is described without the limit. The comparison is exact, so
// even "parenthesis" against "parentheses" in "~PYMISS" counts as a difference.
TEST(BuiltinCustomTexts, DataProblemRowsTakeTheirTextAsDescriptionUnlessGiven)
{
    expectRows(allCustomRows(), {
        {"~PDROMAN", "Calendar Roman is invalid", true, "Calendar Roman is invalid"},
        {"~PDNOTC", "Double year is not consecutive. It this from..to?", true,
         "Double year is not consecutive. It this from..to?"},
        {"~PDAND", "Word after first date can only be \"AND\"", true, "Word after date can only be \"AND\""},
        {"~PDTO", "Word after first date can only be \"TO\"", true, "Word after date can only be \"TO\""},
        {"~PYMISS", "Year is missing, so enclose in parenthesis", true, "Year is missing, so enclose in parentheses"},
        {"~PYOUNG", "Occurs when young < 18", true, "Occurs when young"},
        {"~POLD", "Occurs when old > 106", true, "Occurs when old"},
        {"~PCHILA", "Occurs after child-bearing age > 56", true, "Occurs after child-bearing age"},
        {"~PANCLOOP", "Ancestral loops need to be fixed", true, "Ancestral Loops need to be fixed"},
        {"~PSEXSAME", "Same sex marriage prior to 2001", true, "Same sex marriage before legalized"},
    });
}

// An F or M at the end of a key selects the female or male wording, as in "$S" spouse, "$SF" wife
// and "$SM" husband. The rest of the key does not reveal the relation by itself: "$S2" is
// siblings, not spouses.
TEST(BuiltinCustomTexts, RelativesHaveNeutralAndSexSpecificRows)
{
    const std::vector<Row> rows = allCustomRows();
    expectRows(rows, {
        {"$I", "self", true, "self"},
        {"$S", "spouse", true, "spouse"},
        {"$SF", "wife", true, "spouse (F)"},
        {"$SM", "husband", true, "spouse (M)"},
        {"$EF", "same-sex spouse", true, "same-sex spouse (F)"},
        {"$KM", "same-sex partner", true, "same-sex partner (M)"},
        {"$PF", "mother", true, "parent (F)"},
        {"$RM", "stepfather", true, "stepparent (M)"},
        {"$TF", "stepdaughter", true, "stepchild (F)"},
        {"$OM", "older brother", true, "older sibling (M)"},
        {"$HF", "half-sister", true, "half-sibling (F)"},
        {"$V", "stepsibling", true, "stepsibling"},
        {"$C2", "children", true, "children"},
        {"$G2", "grandchildren", true, "grandchildren"},
        {"$S2", "siblings", true, "siblings"},
    });
    // These keys have no sex-specific row, so code that builds a key by appending F or M must be
    // able to fall back to the neutral one, such as "$I" or "$C2".
    for (const char *absent : {"$IF", "$IM", "$C2F", "$G1M", "$S1F"})
        EXPECT_FALSE(findRow(rows, QString::fromUtf8(absent)).has_value()) << absent;
}

// The usual description is the text with quotation marks around it, so "and" is described as
// "\"and\"". Rows such as "~WTO" or "~NODESC" carry a description of their own, which has to win
// over the quoted form.
TEST(BuiltinCustomTexts, TextToDisplayDescriptionIsTheQuotedTextUnlessGiven)
{
    expectRows(allCustomRows(), {
        {"~WAND", "and", true, "\"and\""},
        {"~WTO", "to", true, "(married) \"to\""},
        {"~WFROM", "from", true, "(divorced) \"from\""},
        {"~WWITH", "with", true, "\"with\" (family event)"},
        {"~T1S1", "m#.", true, "Prefix: married/partnered #=number > 1"},
        {"~TSEXU", "Unknown", true, "Sex: Unknown"},
        {"~TREADY", "Telvor is ready for input", true, "\"Telvor is ready for input\""},
        {"~TNODATA", "There is no data to display.", true, "\"There is no data to display.\""},
        {"~TBOM", "File Byte Order Mark:", true, "\"File Byte Order Mark:\""},
        {"~NODESC", "--no description--", true, "No description given"},
        {"~NONAME2", "???", true, "Unspecified last name"},
        {"~NORTYPE", "???", true, "Unspecified record type"},
        {"~UNREF", "--unreferenced--", true, "Unreferenced source/record"},
    });
}

// Both columns are compared character by character, so any rewording in the table has to be
// repeated here in the same change.
TEST(BuiltinCustomTexts, LogMessagesKeepTheSystemsWording)
{
    expectRows(allCustomRows(), {
        {"~MMANYSPOU", "Error: This FAM record has HUSB and WIFE links that point to more than 2 people.", true,
         "Telvor will accept them all."},
        {"~MSEX", "Error: The sex is not one of \"M\", \"F\", or \"U\".", true,
         "Telvor will use the treat the sex as unknown."},
        {"~MUTFBAD2", "Warning: This line contains invalid UTF-8 character codes.", true,
         "Telvor has replaced it with the Unicode \"replacement character\"."},
        {"~MCHAR6", "Error: The character set is not specified in the header. The file has a a Byte Order Mark.", true,
         "Telvor will read the file in the character set specified by the Byte Order Mark."},
        {"~MNOLINK", "Error: This tag is missing a required link to a record (enclosed in \"@\").", true,
         "Telvor will treat any data value on the line as a data value for that tag."},
        {"~MNOPLAC", "Error: There is no place name on the PLAC tag.", true, "Telvor will assign \"unspecified\"."},
        {"~MADD551", "Error: Tag was not added to GEDCOM until Version 5.5.1:", true, "Telvor will accept this tag."},
        {"~MREM21", "Error: Tag was removed from GEDCOM Version 2.1:", true, "Telvor will accept this tag."},
        {"~MFTWTEXT",
         "Warning: This an FTW TEXT file. It is not a GEDCOM file. The FTW tags will be mapped to their GEDCOM "
         "equivalent.",
         true,
         "Telvor can read this file amd will map the FTW tags onto their GEDCOM equivalents. Most programs won't."},
        {"~MGED20", "Warning: This is a GEDCOM 2.0 file. It is very different than later GEDCOM files.", true,
         "Telvor can read this file. Most programs won't."},
    });
}

// Index 5 is the Log Messages group, as the first test establishes. Each text must begin with one
// of two prefixes, and each description must be a sentence that says what the program does about
// it.
TEST(BuiltinCustomTexts, EveryLogMessageIsAnErrorOrWarningWithAnActionSentence)
{
    int errors = 0, warnings = 0;
    for (const BuiltinTextRow &r : builtinCustomTextGroups()[5].rows) {
        const Row row = toRow(r);
        if (row.text.startsWith(QLatin1String("Error: ")))
            ++errors;
        else if (row.text.startsWith(QLatin1String("Warning: ")))
            ++warnings;
        else
            ADD_FAILURE() << r.key;
        EXPECT_TRUE(row.description.startsWith(QLatin1String("Telvor "))) << r.key;
    }
    // A row with neither prefix has already failed above and is not counted, so this sum also
    // confirms the number of rows: 52 errors and 21 warnings make 73.
    EXPECT_EQ(errors + warnings, 73);
    EXPECT_EQ(warnings, 21);
}

TEST(BuiltinCustomTexts, DateWords)
{
    const std::vector<Row> words = rowsOf(builtinDateWords());
    expectRows(words, {
        {"~DABT", "about", true, "Date qualifier ABT"},
        {"~DBC", "BC", true, "Date era B.C."},
        {"~DMOST", "at most", true, "Time span: at most"},
        {"~DDIFFY", "", true, "Time span: years of age"},
        {"~DDIFFO", "y", true, "Time span: years"},
        {"~DFCAL", "French-R calendar", true, "Calendar: French Republican"},
        {"~DOCT", "Oct", true, "Month OCT"},
        {"~DCOMP", "Jour Complementairs", true, "French month COMP"},
        {"~DADS", "Adar Sheni", true, "Hebrew month ADS"},
        {"~DELL", "Elul", true, "Hebrew month ELL"},
    });
    // The fixed positions mark where each run of words starts: twelve months from 20, thirteen
    // French months from 32, thirteen Hebrew months from 45 and seven weekdays from 58 to 64. A
    // word inserted early shifts all later runs.
    EXPECT_EQ(words.front().key, QStringLiteral("~DABT"));
    EXPECT_EQ(words[20].key, QStringLiteral("~DJAN"));
    EXPECT_EQ(words[32].key, QStringLiteral("~DVEND"));
    EXPECT_EQ(words[45].key, QStringLiteral("~DTSH"));
    EXPECT_EQ(words[58].key, QStringLiteral("~DMON"));
    EXPECT_EQ(words.back().key, QStringLiteral("~DSUN"));
}

// Checks the size and the two end rows of each group. Together they reveal a row that was added,
// dropped or moved across a group boundary, though not a swap inside a group.
TEST(BuiltinTags, GroupsInRegistrationOrderWithTheirCounts)
{
    const auto groups = builtinTagGroups();
    ASSERT_EQ(groups.size(), 6u);
    const size_t counts[] = {199, 42, 7, 15, 94, 43};
    const char *first[] = {"ABBR", "HEAD.SOUR", "SUBM.NAME", "AKA", "_ADPN", "HH"};
    const char *last[] = {"YOUN", "HEAD.ISA", "SUBN.ORDI", "VALUE", "_YART", "ND"};
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].rows.size(), counts[i]) << groups[i].name;
        EXPECT_STREQ(groups[i].rows.front().key, first[i]);
        EXPECT_STREQ(groups[i].rows.back().key, last[i]);
    }
}

// Every tag key must be classed as a plain tag, otherwise a tag and a custom text could be
// confused, as both are told apart by the key alone.
TEST(BuiltinTags, OnlyCtAndDeAreListedTwiceAndNoTagLooksLikeACustomText)
{
    QHash<QString, int> seen;
    for (const Row &r : allTagRows()) {
        ++seen[r.key];
        EXPECT_EQ(textGroupOf(r.key), TextGroup::Tag) << qPrintable(r.key);
    }
    QStringList twice;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        EXPECT_LE(it.value(), 2);
        if (it.value() == 2)
            twice << it.key();
    }
    // QHash iterates in no defined order, so the keys must be sorted before they can be compared
    // with a fixed list.
    twice.sort();
    EXPECT_EQ(twice, (QStringList{QStringLiteral("CT"), QStringLiteral("DE")}));
    // 400 rows less the second CT and the second DE leave 398 keys.
    EXPECT_EQ(seen.size(), 398);
}

TEST(BuiltinTags, GroupDescriptions)
{
    const auto groups = builtinTagGroups();
    // Groups 3 and 5 carry one fixed marker in the description column. The remaining groups,
    // checked below, use either a short code from a closed set or nothing.
    for (const BuiltinTextRow &r : groups[3].rows)
        EXPECT_STREQ(r.description, "XXX") << r.key;
    for (const BuiltinTextRow &r : groups[5].rows)
        EXPECT_STREQ(r.description, "G1") << r.key;
    // The null QString stands for rows with an empty description: Qt treats null and empty strings
    // as equal, in comparison and in hashing. A new code in the table must be added to this set.
    const QSet<QString> codes = {QString(), QStringLiteral("A54"), QStringLiteral("A55"), QStringLiteral("A551"),
                                 QStringLiteral("A54R55"), QStringLiteral("A54R551"), QStringLiteral("R53"),
                                 QStringLiteral("R54"), QStringLiteral("R21")};
    for (size_t g : {0, 1, 2, 4})
        for (const BuiltinTextRow &r : groups[g].rows)
            EXPECT_TRUE(codes.contains(QString::fromUtf8(r.description))) << r.key;
}

TEST(BuiltinTags, TheTagsThatAreNotPrinted)
{
    QStringList off;
    for (const Row &r : allTagRows())
        if (!r.print)
            off << r.key;
    // The literals are joined before the split, so each one except the last needs its trailing
    // space; without it two keys would merge into one. A space after the last key would add an
    // empty entry. The keys stand in table order, because the lists are compared in order.
    const QStringList expected = QStringLiteral(
        "ADR1 ADR2 ADR3 BLOB CITY CTRY END EOBJ FORM GIVN HUSB NPFX NSFX POST STAE SURN TRLR WIFE "
        "HEAD.ADR1 HEAD.ADR2 HEAD.ADR3 HEAD.CITY HEAD.STAE HEAD.POST HEAD.CTRY "
        "_BIBL _HTITL _ITALIC _LEVEL _NAME _OVER _PAREN _QUOTED _RPT_PHRS _SDATE _SORT _SUBQ _TMPLT "
        "_TMPLT.FIELD _TMPLT.NAME _TMPLT.TID _TMPLT.VALUE _UID _WTITL AF").split(QLatin1Char(' '));
    EXPECT_EQ(off, expected);
}

TEST(BuiltinTags, SpotChecks)
{
    // expectRows sees the last row of a repeated key, so the DE entry below is the one from the
    // final group; the earlier DE row needs the separate search that follows.
    const std::vector<Row> rows = allTagRows();
    expectRows(rows, {
        {"ABBR", "Abbreviation", true, "A54"},
        {"ADDR", "Address", true, ""},
        {"ADR3", "Address3", false, "A551"},
        {"BLOB", "Blob", false, "A54R551"},
        {"CHR", "Christening", true, ""},
        {"CHRI", "Christening", true, "R21"},
        {"CONC", "", true, ""},
        {"CPLR", "Compiler", true, "R53"},
        {"CREM", "Crematation", true, "A54"},
        {"END", "End of File", false, "A54R55"},
        {"MAP", "", true, "A551"},
        {"PEDI", "", true, "A54"},
        {"PLAC", "in", true, ""},
        {"TIME", "at", true, ""},
        {"TRLR", "End of GEDCOM", false, ""},
        {"LCCN", "Library of Congress Call Number", true, "R54"},
        {"HEAD.CONC", "", true, "A54"},
        {"HEAD.CTRY", "Country", false, ""},
        {"HEAD._EXTENDED_LOCATIONS", "Use Extended Locations", true, ""},
        {"HEAD.LABL", "=", true, "R54"},
        {"HEAD._SCHEMA", "Schema", true, ""},
        {"SUBN.TEMP", "Temple Code", true, ""},
        {"FIELD", "", true, "XXX"},
        {"TID", "Source Type", true, "XXX"},
        {"_EVDEF.CONC", "", true, ""},
        {"_TMPLT", "Template.", false, ""},
        {"_TMPLT.NAME", "", false, ""},
        {"_FSFTID", "Family Search ID", true, ""},
        {"HH", "", true, "G1"},
        {"AF", "ID#", false, "G1"},
        {"CT", "", true, "G1"},
        {"DE", "Marriage ended", true, "G1"},
    });
    // The first DE row is the display text in force after registration.
    std::optional<Row> firstDe;
    // The extra condition keeps the first match, the opposite of findRow, which returns the last.
    for (const Row &r : rows)
        if (r.key == QLatin1String("DE") && !firstDe)
            firstDe = r;
    ASSERT_TRUE(firstDe.has_value());
    EXPECT_EQ(firstDe->text, QStringLiteral("End date"));
}
