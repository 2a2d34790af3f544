/*
 * Feeds typed dates through validateDate and checks the texts that formatDate, appendDisplayDate,
 * dateYearText and lifeYearsText make of the stored value. The formatters take stored values, not
 * typed text, so almost every case validates first; one test passes malformed values directly to
 * see that they are survived. Display words come either from the built-in texts or from a text
 * source given by the caller, and a DisplayDateWords object reads them once for repeated use. Both
 * routes have to give the same text. The last test covers appendDecimal by comparing it with
 * QString::arg.
 */
#include "model/DateDefaultTexts.h"
#include "model/DateFormatting.h"
#include "model/DateValidation.h"

#include "MapTextSource.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace telvor;

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

// One typed date with its two expected forms: the text for readers and the text for GEDCOM output.
struct FormatCase {
    const char *input;
    const char *display;
    const char *gedcom;
};

} // namespace

TEST(DateFormatting, DisplayAndGedcomForms)
{
    // Where the GEDCOM text differs from the input, the row shows what validation normalised:
    // "1900 -" becomes "FROM 1900", and "0010" comes out as "010" because the year is written with
    // at least three digits. The two styles also treat the era differently: "500 BC" has a space
    // on display, while GEDCOM gets "500B.C.".
    const FormatCase cases[] = {
        {"25 DEC 1900", "Tue 25 Dec 1900", "25 DEC 1900"},
        {"@#DJULIAN@ 1 SEP 1752", "Julian calendar Tue 1 Sep 1752", "@#DJULIAN@ 1 SEP 1752"},
        {"11 NOV 1749/50", "Tue 11 Nov 1749/50", "11 NOV 1749/50"},
        {"500 B.C.", "500 BC", "500B.C."},
        {"5 050B.C.", "5 050 BC", "5 050B.C."},
        {"ABT 1900", "about 1900", "ABT 1900"},
        {"EST JAN 1900", "estimated as Jan 1900", "EST JAN 1900"},
        {"CAL 1900", "calculated as 1900", "CAL 1900"},
        {"AFT JAN 1900", "after Jan 1900", "AFT JAN 1900"},
        {"BEF 1 JAN 1900", "before Mon 1 Jan 1900", "BEF 1 JAN 1900"},
        {"BET 1900 AND 1910", "between 1900 and 1910", "BET 1900 AND 1910"},
        {"FROM 1 JAN 1900 TO 1910", "from Mon 1 Jan 1900 to 1910", "FROM 1 JAN 1900 TO 1910"},
        {"1900 -", "from 1900", "FROM 1900"},
        {"TO 1900", "to 1900", "TO 1900"},
        {"INT 1900 (around the war)", "interpreted as 1900 (around the war)", "INT 1900 (around the war)"},
        {"5 1900", "5 1900", "5 1900"},
        {"010", "010", "010"},
        {"@#DHEBREW@ 1 ADS 5700", "Hebrew calendar 1 Adar Sheni 5700", "@#DHEBREW@ 1 ADS 5700"},
        {"@#DFRENCH R@ 1 COMP 0010", "French-R calendar 1 Jour Complementairs 010", "@#DFRENCH R@ 1 COMP 010"},
        // Weekdays: Gregorian across a century rule and year 0, Julian for its own calendar.
        {"4 JUL 1776", "Thu 4 Jul 1776", "4 JUL 1776"},
        {"29 FEB 2000", "Tue 29 Feb 2000", "29 FEB 2000"},
        {"1 MAR 1900", "Thu 1 Mar 1900", "1 MAR 1900"},
        {"1 JAN 000", "Sat 1 Jan 000", "1 JAN 000"},
        {"@#DJULIAN@ 14 OCT 1066", "Julian calendar Sat 14 Oct 1066", "@#DJULIAN@ 14 OCT 1066"},
        // What is not a date comes back as it was written.
        {"31 FEB 1900", "31 FEB 1900", "31 FEB 1900"},
        {"(Easter 1900)", "(Easter 1900)", "(Easter 1900)"},
        {"", "(\?\?\?)", "(\?\?\?)"},
    };
    const DisplayDateWords words(DateDefaultTexts::instance());
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.input);
        // One stored value serves all three checks below, so a difference between them comes from
        // formatting and not from validation.
        const QString value = validateDate(u8(c.input)).value;
        EXPECT_EQ(formatDate(value, DateStyle::Display), u8(c.display));
        EXPECT_EQ(formatDate(value, DateStyle::Gedcom), u8(c.gedcom));
        // The words read beforehand show the same, appended to what is there.
        QString appended = QStringLiteral("at ");
        appendDisplayDate(appended, value, words);
        EXPECT_EQ(appended, u8("at ") + u8(c.display));
    }
    EXPECT_EQ(formatDate(QString(), DateStyle::Display), QString());
}

// The stored values are compared, not the texts, because the text may change on the way: "500
// B.C." is written as "500B.C.", yet both validate to the same key.
TEST(DateFormatting, GedcomFormValidatesBackToTheSameKey)
{
    for (const char *input : {"25 DEC 1900", "ABT @#DJULIAN@ 1 SEP 1752", "11 NOV 1749/50", "500 B.C.",
                              "BET 1900 AND 1910", "FROM 1 JAN 1900 TO 1910", "INT 1900 (war)", "AFT 1900",
                              "@#DHEBREW@ 1 ADS 5700", "@#DFRENCH R@ 1 VEND 0010", "010", "5 1900"}) {
        SCOPED_TRACE(input);
        const QString value = validateDate(u8(input)).value;
        EXPECT_EQ(validateDate(formatDate(value, DateStyle::Gedcom)).value, value);
    }
}

TEST(DateFormatting, DisplayWordsComeFromTheTextTable)
{
    // Holds just the words that the literal expectations below need.
    const test::MapTextSource german = {
        {"~DABT", "etwa"}, {"~DJAN", "Januar"}, {"~DMON", "Mo"},  {"~DBC", "v. Chr."},
        {"~DJCAL", "julianisch"}, {"~DFROM", "von"}, {"~DTO", "bis"}, {"~DTHU", "Do"},
    };
    auto display = [&](const char *input) {
        return formatDate(validateDate(u8(input)).value, DateStyle::Display, german);
    };
    // The parts come in the order qualifier, weekday, day, month, year, each word replaced from
    // the table and the numbers left as they are.
    EXPECT_EQ(display("ABT 1 JAN 1900"), u8("etwa Mo 1 Januar 1900"));
    EXPECT_EQ(display("500 B.C."), u8("500 v. Chr."));
    // Julian 1 Jan 1700 is Gregorian 11 Jan 1700, a Monday.
    EXPECT_EQ(display("@#DJULIAN@ 1 JAN 1700"), u8("julianisch Mo 1 Januar 1700"));

    // The words read once from the same table: every kind of word in its own place.
    const DisplayDateWords words(german);
    // The map has no Hebrew or French words and none for BET, AND or DEC. For those inputs the
    // loop proves that both routes treat an absent word alike, not what they print for it.
    for (const char *input : {"ABT 1 JAN 1900", "500 B.C.", "@#DJULIAN@ 1 JAN 1700", "FROM 1 JAN 1900 TO 4 JAN 1900",
                              "@#DHEBREW@ 1 ADS 5700", "@#DFRENCH R@ 1 VEND 0010", "BET 1900 AND DEC 1910"}) {
        QString appended;
        appendDisplayDate(appended, validateDate(u8(input)).value, words);
        EXPECT_EQ(appended, display(input)) << input;
    }
    EXPECT_EQ(display("FROM 1900 TO 1910"), u8("von 1900 bis 1910"));
    // The year text joins the era word directly to the year, whereas the full display above puts a
    // space between them.
    EXPECT_EQ(dateYearText(validateDate(u8("500 B.C.")).value, german), u8("500v. Chr."));
}

TEST(DateFormatting, YearTexts)
{
    // A range gives its first year, so "BET 1900 AND 1910" yields "1900". A Julian date yields
    // nothing although it is a valid date, just like phrases, refused dates and blanks.
    const std::pair<const char *, const char *> cases[] = {
        {"12 MAR 1900", "1900"},
        {"11 NOV 1749/50", "1749/50"},
        {"BET 1900 AND 1910", "1900"},
        {"500 B.C.", "500BC"},
        {"050 B.C.", "050BC"},
        {"1500 B.C.", "1500BC"},
        {"010", "010"},
        {"@#DJULIAN@ 1700", ""},
        {"(Easter 1900)", ""},
        {"31 FEB 1900", ""},
        {"", ""},
    };
    for (const auto &[input, year] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(dateYearText(validateDate(u8(input)).value), u8(year));
    }

    auto life = [](const char *birth, const char *death) {
        return lifeYearsText(validateDate(u8(birth)).value, validateDate(u8(death)).value);
    };
    // A lone birth year stands without a dash and a lone death year keeps it, so "1850" and
    // "-1920" cannot be mistaken for each other. The qualifier is dropped: "ABT 1920" counts as
    // 1920.
    EXPECT_EQ(life("1850", "1920"), u8("1850-1920"));
    EXPECT_EQ(life("1850", "(unknown)"), u8("1850"));
    EXPECT_EQ(life("(unknown)", "ABT 1920"), u8("-1920"));
    EXPECT_EQ(lifeYearsText(QString(), QString()), QString());
}

TEST(DateFormatting, MalformedValuesDoNotBreakFormatting)
{
    // Values that did not come from validation are shown as they stand or degrade quietly.
    for (const char *value : {"x", "/2///", "/2abcdefghij", "zzzzzzzzzzzzzzzzzzzzzzzz", "/21900C993//"}) {
        // The results are dropped because the calls only have to return. The values range from a
        // single character through keys cut short to "/21900C993//", which has the full key shape
        // but names day 99.
        SCOPED_TRACE(value);
        formatDate(u8(value), DateStyle::Display);
        formatDate(u8(value), DateStyle::Gedcom);
        dateYearText(u8(value));
    }
    EXPECT_EQ(formatDate(u8("x"), DateStyle::Display), u8("x"));
}

TEST(DateFormatting, DecimalsAppendLikeArgWithZeroFill)
{
    struct Case {
        qint64 value;
        int width;
    };
    // The width is a minimum, not a limit: 5 at width 3 gives "005", while 123 at width 2 stays
    // "123". A minus sign counts towards the width and precedes the zeros, so -5 at width 3 gives
    // "-05". The smallest qint64 is included because its positive counterpart does not fit the
    // type, so simply negating it would overflow.
    const Case cases[] = {{0, 1}, {7, 1}, {5, 3}, {1850, 4}, {123, 2}, {-5, 3}, {-1234, 2}, {99, 2},
                          {std::numeric_limits<int>::max(), 1}, {std::numeric_limits<qint64>::min(), 1}};
    for (const Case &c : cases) {
        // Starting with "x" shows that the digits are appended and the existing text is kept.
        QString out = QStringLiteral("x");
        appendDecimal(out, c.value, c.width);
        EXPECT_EQ(out, u'x' + QStringLiteral("%1").arg(c.value, c.width, 10, QLatin1Char('0')))
            << c.value << " width " << c.width;
    }
}
