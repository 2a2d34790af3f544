/*
 * Checks how validateDate turns typed text into a stored value: a sortable key, a phrase in
 * parentheses, or a refused input together with its problem key. The table tests go through
 * expectCases, which compares the value, the problem key and the full list of repair messages. The
 * later tests use very long, randomly assembled and nearly correct texts, and there the checks are
 * rules that must hold between validation, formatting and day bounds. The last test compares
 * readCommonDate, the short way for common forms, with parseDate.
 */
#include "model/DateFormatting.h"
#include "model/DateInterval.h"
#include "model/DateKey.h"
#include "model/DateValidation.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace telvor;

namespace {

// One DATE value, and either the stored key it gives or the problem key that refuses it, with the
// repair messages expected in order.
struct DateCase {
    const char *input;
    const char *expected; // a stored value, or a "~P" key for a refused value
    // The whole list is compared, so an empty one means that no repair may be reported.
    std::vector<const char *> messages;
};

// The conversion from UTF-8 matters for inputs such as "MÄRZ" and the en dash.
QString u8(const char *text) { return QString::fromUtf8(text); }

// The expected text decides which checks run: one that starts with "~P" demands a refusal with
// that key, and anything else is the exact stored value with no problem key. The messages are
// compared in both cases.
void expectCases(const std::vector<DateCase> &cases)
{
    for (const DateCase &c : cases) {
        SCOPED_TRACE(c.input);
        const QString input = u8(c.input);
        const QString expected = u8(c.expected);
        const DateValidation result = validateDate(input);
        if (expected.startsWith(u"~P")) {
            EXPECT_EQ(result.problemKey, expected);
            // A refusal keeps the input unchanged inside the stored value. "90" is stored as
            // "(90)*~PY34*", so both the text and the reason can be read back later.
            EXPECT_EQ(result.value, QStringLiteral("(") + input + QStringLiteral(")*") + expected + QStringLiteral("*"));
            EXPECT_FALSE(isUsableDate(result.value));
        } else {
            EXPECT_EQ(result.value, expected);
            EXPECT_TRUE(result.problemKey.isEmpty());
        }
        QStringList messages;
        for (const char *m : c.messages)
            messages.append(u8(m));
        EXPECT_EQ(result.messages, messages);
    }
}

const char *const kUseAbt = "The date prefix is invalid. Telvor will use \"ABT\"";
const char *const kHyphen = "Date range with hyphen";
const char *const kSpacedBC = "There should not be a space between the year and \"B.C.\"";

} // namespace

TEST(DateValidation, PhrasesAndBlanks)
{
    // Parentheses are taken off when a usable date lies inside: "((1900))" gives the same key as
    // "1900". Otherwise the text stays a phrase, and only a missing closing parenthesis is added
    // and reported.
    expectCases({
        {"", "(\?\?\?)", {"A blank date is not allowed."}},
        {"   ", "(\?\?\?)", {"A blank date is not allowed."}},
        {"(Easter 1900)", "(Easter 1900)", {}},
        {"(1 JAN 1900)", "/219001013//", {}},
        // A date inside parentheses is used quietly: its own repairs are not reported.
        {"(  ABOUT  1 JAN 1900 )", "/219001014//", {}},
        {"((1900))", "/21900///3//", {}},
        // A refused date inside parentheses stays a phrase, with no problem key.
        {"(31 FEB 1900)", "(31 FEB 1900)", {}},
        {"()", "()", {}},
        {"((1900)", "((1900)", {}},
        {"(unknown", "(unknown)", {"The closing parenthesis of this date phrase is missing"}},
        {"(", "()", {"The closing parenthesis of this date phrase is missing"}},
    });
}

TEST(DateValidation, Qualifiers)
{
    // The character after the day places holds the qualifier: 1 for BEF, 2 for TO, 3 for none, 4
    // for ABT and so on up to B for AFT. Under AFT the missing month and day are filled with "zzz"
    // instead of slashes. A slash sorts before digits and letters and a "z" after the month codes,
    // so "BEF 1900" comes before "1900" and "AFT 1900" after every day of that year.
    expectCases({
        {"BEF 1900", "/21900///1//", {}},
        {"TO 1900", "/21900///2//", {}},
        {"abt 1900", "/21900///4//", {}},
        {"CAL 1900", "/21900///5//", {}},
        {"EST 1900", "/21900///6//", {}},
        {"AFT 1900", "/21900zzzB//", {}},
        {"ABT. 1900", "/21900///4//", {"The date keyword should not be followed by a period"}},
        {"ABT  1900", "/21900///4//", {"Extra space(s) after the \"ABT\""}},
        {"ABOUT 1900", "/21900///4//", {kUseAbt}},
        {"CA 1900", "/21900///4//", {kUseAbt}},
        {"ca. 1900", "/21900///4//", {kUseAbt, "The date keyword should not be followed by a period"}},
        {"AFTER 1900", "/21900zzzB//", {"The date prefix is invalid. Telvor will use \"AFT\""}},
        {"BEFORE 1900", "/21900///1//", {"The date prefix is invalid. Telvor will use \"BEF\""}},
        {"BETWEEN 1900 AND 1910", "/21900zzzA///21910///8//",
         {"The date prefix is invalid. Telvor will use \"BET\""}},
        {"CALC 1900", "/21900///5//", {"The date prefix is invalid. Telvor will use \"CAL\""}},
        {"UM 1900", "/21900///3//",
         {"The German word \"UM\" meaning \"at\" is not allowed or needed. Telvor will remove it"}},
        {"UM  1900", "/21900///3//",
         {"The German word \"UM\" meaning \"at\" is not allowed or needed. Telvor will remove it",
          "Extra space(s) after the \"\""}},
        {"VOR 1900", "/21900///1//",
         {"The German word \"VOR\" is not allowed. Telvor will replaced it with \"BEF\""}},
        {"- 1900", "/21900///2//", {kHyphen}},
        {"\u20131900", "/21900///2//", {kHyphen}},
        // Keywords must stand alone.
        {"ABTX 1900", "~PMONTH", {}},
        {"ABT1900", "~PMONTH", {}},
    });
}

TEST(DateValidation, DayMonthAndYearParts)
{
    // A key reads from left to right as calendar, era, four year digits, month, two day digits,
    // qualifier and two places for a second year. "25 DEC 1900" gives "/", "2", "1900", "C", "25",
    // "3" and "//". Missing parts are filled with slashes, so "5 1900" keeps its day next to an
    // empty month. Years need three or four digits; "900" is padded to "0900" and "90" is refused.
    expectCases({
        {"25 DEC 1900", "/21900C253//", {}},
        {"5 1900", "/21900/053//", {}},
        {"JAN 1900", "/219001//3//", {}},
        {"900", "/20900///3//", {}},
        {"010", "/20010///3//", {}},
        {"12JAN1900", "~PMONTH", {}},
        {"12JAN 1900", "/219001123//", {"A space is missing after the day"}},
        {"JAN 5, 1900", "/219001053//", {"Day follows month", "Comma in date"}},
        {"JAN 1900,", "~PDINV", {}},
        {"5 JAN, 1900", "/219001053//", {"Comma in date"}},
        {"1  JAN 1900", "/219001013//", {"Extra space(s) after the day"}},
        {"1 JAN  1900", "/219001013//", {"Extra space(s) after the month"}},
        {"1 Jan. 1900", "/219001013//", {"Period after the month"}},
        {"1900  ", "/21900///3//", {"Extra space(s) after the date"}},
        {"1900 X", "~PDINV", {}},
        {"1900X", "~PDINV", {}},
        {"90", "~PY34", {}},
        {"12345", "~PY34", {}},
        {"1 JAN 19", "~PY34", {}},
        {"JAN", "~PYMISS", {}},
        {"JAN 90", "~PYMISS", {}},
        {"Easter 1900", "~PMONTH", {}},
        {"*1900", "~PYMISS", {}},
        {" 1900", "~PYMISS", {}},
    });
}

TEST(DateValidation, LongAndForeignMonthNames)
{
    // Letter case is ignored, and known long, misspelled or German names are replaced with a
    // message. A name that is not recognised, such as "janvier", refuses the date. With "Sept."
    // the message about the name comes before the one about the period.
    expectCases({
        {"1 APRIL 1900", "/219004013//", {"Month should be \"APR\""}},
        {"AUGUST 1900", "/219008//3//", {"Month should be \"AUG\""}},
        {"APRL 1900", "/219004//3//", {"Month should be \"APR\""}},
        {"December 1900", "/21900C//3//", {"Month should be \"DEC\""}},
        {"DEZ 1900", "/21900C//3//", {"Month should be \"DEC\""}},
        {"FEBRUARY 1900", "/219002//3//", {"Month should be \"FEB\""}},
        {"JANUARY 1900", "/219001//3//", {"Month should be \"JAN\""}},
        {"June 1900", "/219006//3//", {"Month should be \"JUN\""}},
        {"JULY 1900", "/219007//3//", {"Month should be \"JUL\""}},
        {"MARCH 1900", "/219003//3//", {"Month should be \"MAR\""}},
        {"MÄRZ 1900", "/219003//3//", {"Month should be \"MAR\""}},
        {"märz 1900", "/219003//3//", {"Month should be \"MAR\""}},
        {"MARZ 1900", "/219003//3//", {"Month should be \"MAR\""}},
        {"NOVEMBER 1900", "/21900B//3//", {"Month should be \"NOV\""}},
        {"OCTOBER 1900", "/21900A//3//", {"Month should be \"OCT\""}},
        {"OKT 1900", "/21900A//3//", {"Month should be \"OCT\""}},
        {"SEPTEMBER 1900", "/219009//3//", {"Month should be \"SEP\""}},
        {"Sept. 1900", "/219009//3//", {"Month should be \"SEP\"", "Period after the month"}},
        {"1 janvier 1900", "~PMONTH", {}},
    });
}

TEST(DateValidation, CalendarsAndTheirMonths)
{
    // The first character of the key is the calendar: "/" for Gregorian, "A" for Julian, "F" for
    // French and "H" for Hebrew. Month codes continue from one calendar to the next, with "D" for
    // VEND, "P" for COMP and "Q" for TSH. A month from the wrong calendar is refused, and the
    // problem key depends on whether the calendar or the month is the Hebrew or French one.
    expectCases({
        {"@#DJULIAN@ 1 SEP 1752", "A217529013//", {}},
        {"@#DGREGORIAN@ 1900", "/21900///3//", {}},
        {"@#DJULIAN@  1900", "A21900///3//", {"Extra space(s) after the calendar"}},
        {"@#DUNKNOWN@ 1900", "/21900///3//",
         {"\"@#DUNKNOWN@\" indicates the calendar is not known. Telvor assumes Gregorian."}},
        {"@#DROMAN@ 1900", "~PDROMAN", {}},
        {"@#DMAYAN@ 1900", "~PDCALU", {}},
        {"@#DFRENCH R@ 1 VEND 0010", "F20010D013//", {}},
        {"@#DFRENCH@ 1 VEND 0010", "F20010D013//", {"\"@#DFRENCH@\" should be \"@#DFRENCH R@\""}},
        {"@#DFRENCHR@ 1 COMP 0010", "F20010P013//", {"\"@#DFRENCHR@\" should be \"@#DFRENCH R@\""}},
        {"@#DHEBREW@ 1 TSH 5700", "H25700Q013//", {}},
        {"@#DHEBREW@ ELL 5700", "H25700c//3//", {}},
        {"@#DHEBREW@ 1 JAN 5700", "~PMONHE", {}},
        {"@#DHEBREW@ 1 VEND 5700", "~PMONHE", {}},
        {"1 TSH 5700", "~PMONHE2", {}},
        {"@#DFRENCH R@ 1 TSH 0010", "~PMONHE2", {}},
        {"@#DFRENCH R@ 1 JAN 0010", "~PMONFR", {}},
        {"@#DFRENCH R@ 1 XYZ 0010", "~PMONFR", {}},
        {"1 VEND 0010", "~PMONFR2", {}},
    });
}

TEST(DateValidation, DayMustExistInItsMonth)
{
    // Leap years follow the calendar of the date: 1700 has a 29 February in the Julian calendar,
    // while 1900 has none in the Gregorian. A day without a month is still checked, so "32 1900"
    // is refused. ADS in a Hebrew year that is not a leap year is refused only when a day is
    // given.
    expectCases({
        {"31 DEC 1900", "/21900C313//", {}},
        {"32 JAN 1900", "~PDAYM", {}},
        {"31 APR 1900", "~PDAYM", {}},
        {"30 FEB 2000", "~PDAYM", {}},
        {"29 FEB 1900", "~PDAYM", {}},
        {"29 FEB 2000", "/220002293//", {}},
        {"29 FEB 1904", "/219042293//", {}},
        {"@#DJULIAN@ 29 FEB 1700", "A217002293//", {}},
        {"@#DJULIAN@ 29 FEB 1701", "~PDAYM", {}},
        {"0 JAN 1900", "~PDINV", {}},
        {"32 1900", "~PDAYM", {}},
        {"@#DFRENCH R@ 30 VEND 0010", "F20010D303//", {}},
        {"@#DFRENCH R@ 31 VEND 0010", "~PDAYM", {}},
        {"@#DHEBREW@ 30 TSH 5700", "H25700Q303//", {}},
        {"@#DHEBREW@ 30 IYR 5700", "~PDAYM", {}},
        {"@#DHEBREW@ 31 TSH 5700", "~PDAYM", {}},
        // (7·5700 + 1) mod 19 = 1: a leap year; 5701 gives 8: not one.
        {"@#DHEBREW@ 1 ADS 5700", "H25700W013//", {}},
        {"@#DHEBREW@ 1 ADS 5701", "~PLEAP", {}},
        {"@#DHEBREW@ ADS 5701", "H25701W//3//", {}},
    });
}

TEST(DateValidation, DualYears)
{
    // The two digits after the slash must be those of the following year: 1749 takes 50, and 1699
    // takes 00. They fill the last two places of the key, which otherwise hold slashes. A bare
    // "1749/" is read as 1749 without a message, and a second part of one or three digits is
    // refused. A hyphen without spaces, as in "1900-1910", does not make a range.
    expectCases({
        {"11 NOV 1749/50", "/21749B11350", {}},
        {"1 JAN 1748/49", "/21748101349", {}},
        {"1 JAN 1699/00", "/21699101300", {}},
        {"1749/50", "/21749///350", {}},
        {"1749/", "/21749///3//", {}},
        {"1 JAN 1749/51", "~PDNOTC", {}},
        {"1749/51", "~PDNOTC", {}},
        {"FEB 1749/48", "~PDNOTC", {}},
        {"1 JAN 1500/01", "~PDYEAR", {}},
        {"1 JAN 1919/20", "~PDYEAR", {}},
        {"1 JAN 1749/5", "~PYD2", {}},
        {"1 JAN 1749/500", "~PYD2", {}},
        {"@#DJULIAN@ 1749/50", "~PYDCAL", {}},
        {"1900-1910", "~PYDDASH", {}},
        // February of 1747/48 lies in 1748, a leap year.
        {"29 FEB 1747/48", "/21747229348", {}},
        {"29 FEB 1748/49", "~PDAYM", {}},
    });
}

TEST(DateValidation, BeforeChrist)
{
    // The era digit is 1 and the year is stored as 9999 minus its number, so 500 becomes 9499 and
    // 400 becomes 9599. Earlier years therefore sort first, and all of them sort before the era
    // digit 2. A day without a month is accepted here, but a month or a second year is refused.
    expectCases({
        {"500B.C.", "/19499///3//", {}},
        {"500BC", "/19499///3//", {"\"BC\" should be \"B.C.\""}},
        {"500 B.C.", "/19499///3//", {kSpacedBC}},
        {"500 BC", "/19499///3//", {"\" BC\" should be \"B.C\" with no space before it"}},
        {"5 500B.C.", "/19499/053//", {}},
        {"JAN 500 B.C.", "~PYBCMON", {}},
        {"1749/50 B.C.", "~PYBCD", {}},
    });
}

TEST(DateValidation, Ranges)
{
    // A range is two keys in a row, the second with qualifier 2 after TO or 8 after AND. The first
    // date must be earlier than the second; equal ends are refused too. For 500 B.C. and 400 B.C.
    // the order holds because 9499 is less than 9599. Stray text after the second date is dropped
    // with a message, whereas after a single date it refuses the value. INT needs its phrase in
    // parentheses, which is stored behind the key.
    expectCases({
        {"1900 - 1910", "/21900zzz9///21910///2//", {kHyphen}},
        {"1900 \u2013 1910", "/21900zzz9///21910///2//", {kHyphen}},
        // An open range is stored as written: without the late marks.
        {"1900 -", "/21900///9//", {kHyphen}},
        {"ABT 1900 - 1910", "/21900///4///21910///2//", {}},
        {"1900 - 1900", "~PDORDER", {}},
        {"BET 1910 AND 1900", "~PDORDER", {}},
        {"BET 1900 AND 1900", "~PDORDER", {}},
        {"BET 500 B.C. AND 400 B.C.", "/19499zzzA///19599///8//", {kSpacedBC, kSpacedBC}},
        {"BET 1900", "/21900zzzA//", {}},
        {"BET 1900 AND  1910", "/21900zzzA///21910///8//", {"Extra space(s) after the \"AND\""}},
        {"BET 1900 TO 1910", "~PDAND", {}},
        {"BET 1900 - 1910", "~PDAND", {}},
        {"FROM 1900", "/21900zzz9//", {}},
        {"FROM JAN 1900 TO  1910", "/219001zz9///21910///2//", {"Extra space(s) after the \"TO\""}},
        {"FROM 1900 AND 1910", "~PDTO", {}},
        {"FROM 1900 TO", "~PYMISS", {}},
        {"FROM 1900 TO 1910 X", "/21900zzz9///21910///2//",
         {"Extra space(s) after the date", "Additional text after the date"}},
        {"FROM 1900 TO 1910X", "/21900zzz9///21910///2//", {"Additional text after the date"}},
        {"INT 1900", "~PDINT", {}},
        {"INT 1900 around the war", "~PDINT", {}},
        {"INT 1900 (around the war)", "/21900///7//(around the war)", {}},
    });
}

TEST(DateValidation, RefusedValueCarriesOnlyItsProblem)
{
    // The repairs made before the refusal are not reported: nothing of the value is used.
    const DateValidation result = validateDate(QStringLiteral("ABOUT  31 FEB 1900"));
    // Both spaces after ABOUT survive, since the typed text is stored and not the repaired one.
    EXPECT_EQ(result.value, QStringLiteral("(ABOUT  31 FEB 1900)*~PDAYM*"));
    EXPECT_EQ(result.problemKey, QStringLiteral("~PDAYM"));
    EXPECT_TRUE(result.messages.isEmpty());
    // The two readers take the stored value apart again, so input and problem can be recovered
    // without the validation result.
    EXPECT_EQ(refusedDateInput(result.value), QStringLiteral("ABOUT  31 FEB 1900"));
    EXPECT_EQ(refusedDateProblem(result.value), QStringLiteral("~PDAYM"));
}

TEST(DateValidation, RepairTextJoinsMessages)
{
    // Messages are joined with a period and a space, with no period at the end; without messages
    // the text is null or empty.
    EXPECT_EQ(validateDate(QStringLiteral("FROM 1900 TO 1910 X")).repairText(),
              QStringLiteral("Extra space(s) after the date. Additional text after the date"));
    EXPECT_EQ(validateDate(QStringLiteral("1900")).repairText(), QString());
}

TEST(DateValidation, HostileTextsEndWithoutHarm)
{
    // Deep nesting is peeled without recursion.
    const int depth = 200000;
    const QString nested = QString(depth, u'(') + QStringLiteral("1900") + QString(depth, u')');
    EXPECT_EQ(validateDate(nested).value, QStringLiteral("/21900///3//"));
    // One closing parenthesis is missing and there is no date inside, so nothing usable may come
    // out.
    const QString unbalanced = QString(depth, u'(') + QString(depth - 1, u')');
    EXPECT_FALSE(isUsableDate(validateDate(unbalanced).value));

    // Far too many digits get the same answer as "12345", however long the run is.
    const QString digits(1000000, u'7');
    EXPECT_EQ(validateDate(digits).problemKey, QStringLiteral("~PY34"));

    QString withNul = QStringLiteral("1 JAN 1900");
    // The NUL replaces the space after the day. It must not pass for a space, and the "1" before
    // it leads to the problem key that short years get.
    withNul[1] = QChar(0);
    EXPECT_EQ(validateDate(withNul).problemKey, QStringLiteral("~PY34"));
}

TEST(DateValidation, RandomTextsKeepTheStoredFormsConsistent)
{
    // Texts assembled slot by slot from the words of the grammar, with odd separators and stray
    // words, reach deep into the parser; whatever comes out must be one of the stored forms, and
    // formatting and day bounds must take it.
    // Each slot: the usual words first, then the odd ones, which are picked less often.
    struct Slot {
        std::vector<const char *> usual;
        std::vector<const char *> odd;
    };
    // The slots stand for qualifier, calendar, day, month, year, an ending of the year, and a
    // second date. An empty string leaves its slot out, and repeating it makes that more likely.
    const std::vector<Slot> slots = {
        {{"", "", "ABT", "BET", "FROM", "AFT", "EST"}, {"INT", "bef", "CA", "UM", "-", "x"}},
        {{"", "", "", "", "@#DJULIAN@"}, {"@#DHEBREW@", "@#DFRENCH R@", "@#DX@"}},
        {{"", "1", "12", "28"}, {"29", "30", "31", "0", "123"}},
        {{"", "JAN", "feb", "DEC"}, {"Sept", "MÄRZ", "ADS", "TVT", "VEND", "COMP", "Easter"}},
        {{"1749", "1900", "500"}, {"5700", "0010", "90", "12345", ""}},
        {{"", "", ""}, {"/50", "/5", "/", "-", "B.C.", " BC"}},
        {{"", "AND 1910", "TO 1910", "- 1910"}, {"AND 400 B.C.", "\u2013 1910", "(phrase)", "x", "TO", "-"}},
    };
    // The seed repeats the same texts with one standard library, but another may map the numbers
    // differently in uniform_int_distribution, so the counts at the end can only be lower bounds.
    std::mt19937_64 rng(7);
    // Both ends of the distribution are included, hence size - 1. The size must not be 0, because
    // the subtraction would wrap around, so no slot may have an empty list.
    auto pick = [&rng](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(rng); };
    auto usually = [&rng] { return std::uniform_int_distribution<int>(0, 99)(rng) < 85; };
    int usable = 0;
    int ranges = 0;
    for (int i = 0; i < 50000; ++i) {
        QString input;
        for (const Slot &slot : slots) {
            // The usual words are taken in 85 of 100 cases, which keeps enough of the texts close
            // to real dates.
            const auto &words = usually() ? slot.usual : slot.odd;
            const QString word = u8(words[pick(words.size())]);
            if (word.isEmpty())
                continue;
            // A separator is added only between words. The odd ones include the empty string,
            // which glues two words together as in "12JAN".
            if (!input.isEmpty())
                input += usually() ? QStringLiteral(" ") : u8(std::vector{"", "  ", ".", ", "}[pick(4)]);
            input += word;
        }
        SCOPED_TRACE(input.toStdString());
        const DateValidation result = validateDate(input);
        ASSERT_FALSE(result.value.isEmpty());
        // Every result has to fit one of three forms: refused, usable, or a phrase in parentheses.
        if (result.isRefused()) {
            EXPECT_TRUE(result.problemKey.startsWith(u"~P"));
            EXPECT_EQ(refusedDateInput(result.value), input);
            EXPECT_EQ(refusedDateProblem(result.value), result.problemKey);
            EXPECT_TRUE(result.messages.isEmpty());
        } else if (isUsableDate(result.value)) {
            ++usable;
            ranges += isRangeDateKey(result.value) ? 1 : 0;
            // Only a lower bound, since a range holds two keys and INT carries its phrase behind
            // the key.
            EXPECT_GE(result.value.size(), DateKey::Length);
            EXPECT_FALSE(formatDate(result.value, DateStyle::Display).isEmpty());
            const DayBounds bounds = dateInterval(result.value);
            // Unknown is the largest int, so an open low bound would fail the comparison with a
            // real high bound; only two known ends can be compared.
            if (bounds.low != DayBounds::Unknown && bounds.high != DayBounds::Unknown) {
                EXPECT_LE(bounds.low, bounds.high);
            }
            // The GEDCOM form is a date again, except where a dash made a range of a qualifier
            // that GEDCOM does not combine with TO ("ABT 1900 - 1910", "INT 1900 -").
            const DateValidation again = validateDate(formatDate(result.value, DateStyle::Gedcom));
            // Any hyphen or en dash in the input skips this check, even where it did not make a
            // range.
            if (!input.contains(u'-') && !input.contains(u'\u2013')) {
                EXPECT_FALSE(again.isRefused());
            }
        } else {
            EXPECT_TRUE(result.value.startsWith(u'(') && result.value.endsWith(u')'));
        }
    }
    // The mix must really reach the usable forms, ranges included.
    EXPECT_GT(usable, 2000);
    // Without these counts the test could pass on refusals and phrases alone.
    EXPECT_GT(ranges, 200);
}

// The common forms are read without the parser; whatever they accept must be exactly what the parser
// makes of the same text, with no repair. Every combination of near misses of each word is tried.
TEST(DateValidation, CommonFormsAgreeWithTheParser)
{
    // Together the four lists give 21 × 14 × 12 × 15 = 52,920 texts. The qualifiers mix correct
    // words in several spellings of case with wrong words, a doubled space, a period and a tab.
    const char *qualifiers[] = {"", "ABT ", "Abt ", "abt ", "AFT ", "BEF ", "CAL ", "EST ", "INT ", "BET ", "TO ",
                                "FROM ", "AND ", "ABT  ", "ABT.", "ABX ", "AB ", "CA ", "UM ", "ABT\t", "@#DJULIAN@ "};
    // "5" without a space runs into the month, and the last entry is a digit that is not ASCII,
    // which a general test for digits would accept.
    const char *days[] = {"", "0 ", "1 ", "01 ", "9 ", "28 ", "29 ", "30 ", "31 ", "32 ", "123 ", "5", "5  ", "٥ "};
    const char *months[] = {"", "JAN ", "FEB ", "Feb ", "feb ", "APR ", "FEBR ", "XYZ ", "MAR  ", "MAR", "VEND ", "TSH "};
    // "185O" ends in a letter, not a zero.
    const char *years[] = {"1850", "850", "85", "18500", "1900", "2000", "1600", "1849/50", "1850 ", "1850 B.C.",
                           "0000", "", "1850-", "185O", "1850 AND 1860"};
    int read = 0;
    for (const char *qualifier : qualifiers) {
        for (const char *day : days) {
            for (const char *month : months) {
                for (const char *year : years) {
                    const QString text = u8(qualifier) + u8(day) + u8(month) + u8(year);
                    DateKeyUnits key;
                    // A text that is not read here is no error in itself, so only accepted texts
                    // are compared.
                    if (!readCommonDate(text, key))
                        continue;
                    ++read;
                    SCOPED_TRACE(text.toStdString());
                    // Calls parseDate directly, so that the key is compared with the parser's own
                    // result.
                    const DateValidation parsed = parseDate(text);
                    EXPECT_EQ(QStringView(key.data(), key.size()), parsed.value);
                    EXPECT_TRUE(parsed.messages.isEmpty());
                    EXPECT_FALSE(parsed.isRefused());
                }
            }
        }
    }
    // The combinations must reach the common forms themselves, not only their near misses.
    EXPECT_GT(read, 300);
    // The loop above tolerates declined texts, so these forms are required by name: three and four
    // digit years, several spellings of case, and a leap day that exists in 2000.
    for (const char *common : {"1850", "850", "ABT 1850", "Aft 1850", "MAR 1850", "12 MAR 1850", "5 Feb 1852",
                               "EST 29 FEB 2000", "bef 31 dec 1999"}) {
        DateKeyUnits key;
        EXPECT_TRUE(readCommonDate(u8(common), key)) << common;
    }
}
