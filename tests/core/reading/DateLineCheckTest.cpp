/*
 * Checks how the value of one DATE line is turned into a stored value, a tag and a list of log
 * messages. The fixture supplies the problem texts and passes each value to checkDateLine, with a
 * context that carries the GEDCOM version and the modes for old formats. The tests cover valid,
 * repaired and rejected dates, length limits, eight-digit dates and phrases that turn into notes.
 * The last one ties the check to readCommonDate, which must produce the same key for simple dates.
 */
#include "reading/DateLineCheck.h"

#include "model/DateValidation.h"

#include "MapTextSource.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace telvor {
// Found by GoogleTest next to the message type, for readable failures.
static void PrintTo(const DateLineOutcome::Message &m, std::ostream *os)
{
    *os << m.key.toStdString() << " " << m.detail.toStdString();
}
} // namespace telvor

namespace {

using Message = DateLineOutcome::Message;

// The default detail is empty, which is how a message that consists of its key alone is expected.
Message msg(const char *key, const char *detail = "")
{
    return {QString::fromUtf8(key), QString::fromUtf8(detail)};
}

class DateLineCheckTest : public ::testing::Test {
protected:
    DateLineCheckTest()
    {
        // The log names a problem by its built-in text, whatever text is in force.
        texts.setText(QStringLiteral("~PDAYM"), QStringLiteral("Tag > Tage im Monat"));
        // The two texts for ~PDAYM differ on purpose: a message built from the text in force would
        // fail the comparison for 31 FEB 1900.
        texts.setDefaultText(QStringLiteral("~PDAYM"), QStringLiteral("Day > days in month"));
        texts.setDefaultText(QStringLiteral("~PMONTH"), QStringLiteral("Month invalid"));
    }

    DateLineOutcome check(const QString &value, const DateLineContext &context = {})
    {
        return checkDateLine(QStringLiteral("DATE"), value, context, texts);
    }

    test::MapTextSource texts;
};

} // namespace

TEST_F(DateLineCheckTest, StoresTheValidatedValueAndLogsRepairsAndProblems)
{
    DateLineOutcome out = check(QStringLiteral("1 JAN 1900"));
    // In these keys the year is followed by one character for the month and two for the day: 1 JAN
    // 1900 gives 1900, 1, 01. December is C. A missing month is written as one slash and a missing
    // day as two, as the eight-digit cases below show.
    EXPECT_EQ(out.value, QStringLiteral("/219001013//"));
    EXPECT_EQ(out.tag, QStringLiteral("DATE"));
    EXPECT_TRUE(out.messages.isEmpty());

    out = check(QStringLiteral("JAN 5, 1900"));
    EXPECT_EQ(out.value, QStringLiteral("/219001053//"));
    // Two repairs to one value are joined into a single message, not logged as two.
    EXPECT_EQ(out.messages, (QList<Message>{msg("~MDATUSE", "Day follows month. Comma in date")}));

    out = check(QStringLiteral("31 FEB 1900"));
    // A date that fails validation is kept as a phrase in parentheses, followed by the key of the
    // problem between asterisks. The stored value holds the key ~PDAYM, while the message holds
    // its text.
    EXPECT_EQ(out.value, QStringLiteral("(31 FEB 1900)*~PDAYM*"));
    EXPECT_EQ(out.messages, (QList<Message>{msg("~MDATINV", "Day > days in month")}));

    out = check(QStringLiteral("(unknown"));
    EXPECT_EQ(out.value, QStringLiteral("(unknown)"));
    EXPECT_EQ(out.messages,
              (QList<Message>{msg("~MDATUSE", "The closing parenthesis of this date phrase is missing")}));
}

TEST_F(DateLineCheckTest, LengthLimitsDependOnTheVersion)
{
    // A date phrase of n characters: kept as it is, so only the length can be logged.
    auto phrase = [](int n) { return u'(' + QString(n - 2, u'x') + u')'; };
    struct Case {
        const char *version;
        QString value;
        QList<Message> messages;
    };
    // The lengths lie on both sides of each limit: 35 passes and 36 is logged from version 5.5 on,
    // 90 passes and 91 is logged for 4.0 to 5.4. An empty or unknown version has no limit, so even
    // 91 characters log nothing.
    const Case cases[] = {
        {"5.5", phrase(36), {msg("~MDATL35", "Length is 36")}},
        {"5.5.1", phrase(36), {msg("~MDATL35", "Length is 36")}},
        {"7.0", phrase(36), {msg("~MDATL35", "Length is 36")}},
        {"5.5", phrase(35), {}},
        {"5.4", phrase(36), {}},
        {"5.4", phrase(91), {msg("~MDATL90", "Length is 91")}},
        {"4.0", phrase(91), {msg("~MDATL90", "Length is 91")}},
        {"5.3", phrase(90), {}},
        {"", phrase(91), {}},
        {"unknown", phrase(91), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        DateLineContext context;
        context.gedcomVersion = QString::fromUtf8(c.version);
        EXPECT_EQ(check(c.value, context).messages, c.messages);
    }
}

TEST_F(DateLineCheckTest, OldFormatsRewriteEightDigitDates)
{
    DateLineContext gedcom1;
    gedcom1.gedcom1Mode = true;
    DateLineContext gedcom20;
    gedcom20.gedcom20Mode = true;
    // The digits are year, month, day. 00 or 99 stands for a missing part, and a missing month
    // drops the day too: 19009905 becomes just 1900. Month 13 is neither, so the value is
    // rewritten as 05 M13 1900 and then fails validation. Seven digits are not rewritten at all
    // and are rejected as they stand.
    const std::pair<const char *, const char *> cases[] = {
        {"19000125", "/219001253//"},  // 25 JAN 1900
        {"19001200", "/21900C//3//"},  // DEC 1900
        {"19000399", "/219003//3//"},  // MAR 1900
        {"19000000", "/21900///3//"},  // 1900
        {"19009905", "/21900///3//"},  // 1900
        {"99999999", "(unknown)"},
        {"19001305", "(05 M13 1900)*~PMONTH*"},
        {"25 JAN 1900", "/219001253//"}, // not the old form: validated as it is
        {"1900012", "(1900012)*~PY34*"},
    };
    for (const auto &[input, value] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(check(QString::fromUtf8(input), gedcom1).value, QString::fromUtf8(value));
        EXPECT_EQ(check(QString::fromUtf8(input), gedcom20).value, QString::fromUtf8(value));
    }
    // Without one of the two modes the same eight digits are not split up and end as an invalid
    // date.
    EXPECT_EQ(check(QStringLiteral("19000125")).value, QStringLiteral("(19000125)*~PY34*"));
    EXPECT_EQ(check(QStringLiteral("19001305"), gedcom1).messages,
              (QList<Message>{msg("~MDATINV", "Month invalid")}));
}

TEST_F(DateLineCheckTest, PhrasesOfAnotherProgramBecomeNotes)
{
    // The phrases match in any letter case, and the note keeps the spelling of the input.
    for (const char *value : {"NOT MARRIED", "Stillborn", "infant", "CHILD", "Dead"}) {
        SCOPED_TRACE(value);
        const DateLineOutcome out = check(QString::fromUtf8(value));
        EXPECT_EQ(out.tag, QStringLiteral("NOTE"));
        EXPECT_EQ(out.value, QString::fromUtf8(value));
        EXPECT_EQ(out.messages, (QList<Message>{msg("~MPAFDATE")}));
    }
    // The whole value must match: a phrase that is merely the beginning of a longer word stays a
    // DATE.
    EXPECT_EQ(check(QStringLiteral("CHILDHOOD")).tag, QStringLiteral("DATE"));
    EXPECT_EQ(check(QStringLiteral("12 MAR 1850")).tag, QStringLiteral("DATE")); // as long as "NOT MARRIED"
    EXPECT_EQ(check(QStringLiteral("D\u00C9AD")).tag, QStringLiteral("DATE"));
}

// The reader takes the key of a common form without this check: in every reading context the check
// must log nothing for such a value and give that same key.
TEST_F(DateLineCheckTest, CommonFormsNeedNoMessageInAnyContext)
{
    // The first context stays at its defaults. The others add a version, a version together with
    // an old mode, and an old mode alone.
    DateLineContext contexts[4];
    contexts[1].gedcomVersion = QStringLiteral("5.5.1");
    contexts[2].gedcomVersion = QStringLiteral("4.0");
    contexts[2].gedcom20Mode = true;
    contexts[3].gedcom1Mode = true;
    for (const DateLineContext &context : contexts) {
        // The values include a year of three digits, a qualifier in mixed case and a leap day that
        // exists, since 2000 was a leap year.
        for (const char *value : {"1850", "850", "ABT 1850", "Aft 1850", "DEC 1850", "5 MAY 1850", "EST 29 FEB 2000"}) {
            SCOPED_TRACE(value);
            const QString text = QString::fromUtf8(value);
            DateKeyUnits key;
            // Must stop the test on failure, because the key is compared below and would otherwise
            // not have been filled.
            ASSERT_TRUE(readCommonDate(text, key));
            const DateLineOutcome out = check(text, context);
            EXPECT_TRUE(out.messages.isEmpty());
            EXPECT_EQ(out.tag, QStringLiteral("DATE"));
            EXPECT_EQ(out.value, QStringView(key.data(), key.size()));
        }
    }
}
