/*
 * Feeds facts to a FactWriter and compares the text that comes out with what a reader should see.
 * The helper builds a new text table, output, target and writer for each call, runs the given
 * facts, releases the last full stop and joins the items, so no case depends on another. The
 * masking test sends the same facts to two targets, while the table of cases uses print alone. The
 * last test needs no target, as it compares returned date texts directly.
 */
#include "model/DateFormatting.h"
#include "model/DateValidation.h"
#include "report/FactWriter.h"
#include "report/ItemTargets.h"
#include "report/ReportOutput.h"
#include "report/ReportStyles.h"
#include "texts/CustomTextTable.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

using namespace telvor;

namespace {

struct Written {
    QString text;     // every text item joined
    QStringList mail; // texts in the e-mail link style
};

// Writes facts into a work area of the given target.
Written write(OutputTarget target, const std::function<void(FactWriter &)> &facts)
{
    CustomTextTable texts;
    texts.rebuild();
    ReportOutput output(texts);
    WorkAreaTarget sink(target);
    // The scope is kept in a named variable so that the sink stays the output's target until the
    // function returns. The sink is declared before it and so outlives it.
    const auto scope = output.useTarget(sink);
    FactWriter writer(texts, output);
    writer.Reset(0);
    facts(writer);
    // A fact's full stop is held back so that a comma or further words can take its place. Without
    // this call the last one would be missing, and "Birth: Confirmed." would lose its stop.
    writer.FlushFullStop();
    Written out;
    for (const WorkAreaItem &item : sink.area().items()) {
        if (item.kind != WorkAreaItem::Kind::Text)
            continue;
        // A bar marks each paragraph start except while the text is still empty: "Note: first."
        // and then "second" give "Note: first.|second".
        out.text += (item.startsParagraph() && !out.text.isEmpty() ? QStringLiteral("|") : QString()) + item.text;
        // A lone full stop in the link style is punctuation, not an address.
        if (item.style == TextStyle::EMailJump && item.text != u".")
            out.mail << item.text;
    }
    return out;
}

} // namespace

TEST(FactWriter, EmailAddressesAreMaskedOnlyForTheHtmlExport)
{
    const auto facts = [](FactWriter &w) {
        w.WriteFact(1, QStringLiteral("EMAIL"), QStringLiteral("ann@example.co.uk"));
        // Here the address stands inside a sentence: "mailto:" and "(Bo)" stay in the text, but
        // the link holds the address alone.
        w.WriteFact(1, QStringLiteral("NOTE"), QStringLiteral("Write to mailto:bo@mail.example.org (Bo)"));
    };
    const Written html = write(OutputTarget::HtmlExport, facts);
    // Slashes go round the @ and the first dot after it only, so "example.co.uk" becomes
    // "example/./co.uk".
    EXPECT_EQ(html.mail, (QStringList{QStringLiteral("ann/@/example/./co.uk"), QStringLiteral("bo/@/mail/./example.org")}));
    EXPECT_EQ(html.text, QStringLiteral("Email: ann/@/example/./co.uk.|Note: Write to mailto:bo/@/mail/./example.org (Bo)."));
    const Written print = write(OutputTarget::Print, facts);
    EXPECT_EQ(print.mail, (QStringList{QStringLiteral("ann@example.co.uk"), QStringLiteral("bo@mail.example.org")}));
    // A text without an @ comes back unchanged.
    EXPECT_EQ(FactWriter::MaskEmail(QStringLiteral("nobody")), QStringLiteral("nobody"));
}

TEST(FactWriter, LabelsPiecesAndPunctuation)
{
    struct Case {
        const char *name;
        std::function<void(FactWriter &)> facts;
        const char *expected;
    };
    const Case cases[] = {
        {"a confirmed birth", [](FactWriter &w) { w.WriteFact(1, QStringLiteral("BIRT"), QStringLiteral("Y")); },
         "Birth: Confirmed."},
        {"a date takes the comma instead of the event's full stop",
         [](FactWriter &w) {
             w.WriteFact(1, QStringLiteral("OCCU"), QStringLiteral("Farmer"));
             // Must come between the two facts, while the stop after "Farmer" is still held back.
             w.DateComma();
             w.WriteFact(2, QStringLiteral("DATE"), QStringLiteral("/21880///3//"));
         },
         "Occupation: Farmer, 1880"},
        {"a continuing labelled line ends the text before it",
         [](FactWriter &w) {
             w.WriteFact(1, QStringLiteral("EVEN"), QString());
             // Unlike the level 1 facts with a value, this level 2 fact gets no closing stop, even
             // after the helper's flush.
             w.WriteFact(2, QStringLiteral("TYPE"), QStringLiteral("Fair"));
         },
         "Event: Type: Fair"},
        {"an alternate birth", [](FactWriter &w) { w.WriteFact(1, QStringLiteral("ALT-BIRT-2"), QString()); },
         "Alternate Birth 2:"},
        {"vertical tabs split the text into paragraphs until a link",
         [](FactWriter &w) { w.WriteFact(1, QStringLiteral("NOTE"), QStringLiteral("one\x0Btwo www.example.org\x0Bthree")); },
         "Note: one|two www.example.org three."},
        {"a continuation line", [](FactWriter &w) {
             w.WriteFact(1, QStringLiteral("NOTE"), QStringLiteral("first"));
             w.WriteFact(2, QStringLiteral("CONT"), QStringLiteral("second"));
         },
         "Note: first.|second"},
        {"a place without a name", [](FactWriter &w) { w.WriteFact(2, QStringLiteral("PLAC"), QString()); }, " in ???"},
        {"a refused date with its problem",
         [](FactWriter &w) { w.WriteFact(2, QStringLiteral("DATE"), QStringLiteral("(1 JAN 12345)*~PY34*")); },
         "1 JAN 12345 **Year must be 3 or 4 digits."},
        // The mends of doubled marks: "Smith., see above" and "Farmer., 1880".
        {"see above follows a name without a full stop",
         [](FactWriter &w) {
             w.Text(QStringLiteral("Ann Smith"), TextStyle::Name, w.headingParagraph());
             // The comma comes from this call, and of its two arguments only the second is shown.
             w.WriteSeeAbove(QStringLiteral("I1@I1@"), QStringLiteral("SMI-3"));
         },
         "Ann Smith, see above: SMI-3"},
        {"a value ending in a full stop takes no comma before the date",
         [](FactWriter &w) {
             w.WriteFact(1, QStringLiteral("OCCU"), QStringLiteral("Farmer."));
             // The value brings its own full stop, so only a space separates it from the date.
             w.DateComma();
             w.WriteFact(2, QStringLiteral("DATE"), QStringLiteral("/21880///3//"));
         },
         "Occupation: Farmer. 1880"},
        {"relation words follow an event's value without a full stop",
         [](FactWriter &w) {
             w.WriteFact(1, QStringLiteral("DEAT"), QStringLiteral("Y"));
             // Discards the stop held back after "Confirmed", so the relation words join on
             // directly.
             w.DropFullStop();
             w.Text(QStringLiteral(" of Son: "), TextStyle::Normal);
         },
         "Death: Confirmed of Son: "},
        {"a joined TYPE is shown before the value",
         [](FactWriter &w) { w.WriteFact(1, QStringLiteral("EVEN"), QStringLiteral("Got degree\x1DTYPE Graduation")); },
         "Event: Graduation Got degree."},
        {"a joined RELA alone", [](FactWriter &w) { w.WriteFact(1, QStringLiteral("EVEN"), QStringLiteral("\x1DRELA Godmother")); },
         "Event: Godmother."},
        {"a fact of an unprinted tag is skipped", [](FactWriter &w) { w.WriteFact(1, QStringLiteral("*"), QStringLiteral("x")); }, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(write(OutputTarget::Print, c.facts).text, QString::fromUtf8(c.expected)) << c.name;
}

TEST(FactWriter, EveryDateShowsAsFormattedThoughMoreAreMetThanKept)
{
    // A writer keeps the dates it showed last; with far more dates than it keeps, each met twice, every
    // date that takes another's place must show itself, the empty value nothing.
    CustomTextTable texts;
    texts.rebuild();
    ReportOutput output(texts);
    FactWriter writer(texts, output);
    QStringList values;
    for (int year = 1600; year < 2000; ++year) {
        // The year completes each start: "BET 1 MAR 1500 AND" becomes a range ending in 1600, and
        // "29 FEB" is a real Gregorian date in only 97 of the 400 years.
        for (const char *day : {"1 JAN", "29 FEB", "ABT", "BET 1 MAR 1500 AND"})
            values << validateDate(QString::fromUtf8(day) + u' ' + QString::number(year)).value;
        // The empty value returns after every four dates, so it is asked for between dates
        // throughout.
        values << QString();
    }
    // Added as it stands, without validateDate, which makes 2001 values a round.
    values << QStringLiteral("(a phrase)");
    for (int round = 0; round < 2; ++round) {
        // ASSERT stops at the first mismatch instead of reporting up to 4002 of them.
        for (const QString &value : values)
            ASSERT_EQ(writer.displayDate(value), formatDate(value, DateStyle::Display, texts)) << value.toStdString();
    }
}
