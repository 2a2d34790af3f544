/*
 * Runs short texts through the line reader and compares four things gathered in a ReadOutcome: the
 * lines handed to the recording sink, the messages in the log, the tag counts and the returned
 * result. Most bodies are wrapped by gedcom(), which puts four header lines before them and one
 * trailer line after them; the indexes and line totals below depend on that. The tests go from
 * splitting a line into fields, through joining continuation lines, to messages, older dialects
 * and stopping early.
 */
#include "ReaderFixtures.h"

#include "model/DateValidation.h"

#include <gtest/gtest.h>

using namespace telvor;
using namespace telvor::test;

namespace {

// Stands between the value of an event and the TYPE line joined to it, so that the two parts can
// still be told apart.
const QChar groupSeparator(0x1D);

TEST(LineReaderParsing, FieldsOfOneLine)
{
    struct Case {
        const char *line;
        int level;
        const char *xref;
        const char *tag;
        const char *value;
        const char *pointer;
    };
    // A value becomes a pointer only when, after trailing spaces are dropped, all of it is one id
    // between two at signs. Text after the id, a missing second sign or nothing between the signs
    // leaves it a plain value. Spaces inside a value are kept. A tab does not end the tag, so the
    // last case is one long tag in capitals with no value.
    const Case cases[] = {
        {"1  NAME  John  Smith  ", 1, "", "NAME", "John  Smith", ""},
        {"12 NOTE deep", 12, "", "NOTE", "deep", ""},
        {"1 NOTE @N1@", 1, "", "NOTE", "", "@N1@"},
        {"1 NOTE @N1@   ", 1, "", "NOTE", "", "@N1@"},
        {"1 NOTE @N1@ word", 1, "", "NOTE", "@N1@ word", ""},
        {"1 NOTE @@", 1, "", "NOTE", "@@", ""},
        {"1 NOTE @ leading at", 1, "", "NOTE", "@ leading at", ""},
        {"1 NOTE @N1", 1, "", "NOTE", "@N1", ""},
        {"0 @I1@ INDI", 0, "@I1@", "INDI", "", ""},
        {"0 @N1@ NOTE text of a note", 0, "@N1@", "NOTE", "text of a note", ""},
        {"1 NOTE\ttabbed", 1, "", "NOTE\tTABBED", "", ""},
    };
    for (const Case &c : cases) {
        ReadOutcome out;
        readText(out, gedcom(QStringLiteral("0 @I9@ INDI\n") + QString::fromUtf8(c.line) + u'\n'));
        // Ends the test before index 5 is used on a list that is too short.
        ASSERT_GE(out.sink.lines.size(), 6) << c.line;
        // Indexes 0 to 3 are the header and 4 is the INDI record, so 5 is the line of the case.
        const RecordingSink::Line &l = out.sink.lines[5];
        EXPECT_EQ(l.level, c.level) << c.line;
        EXPECT_EQ(l.xref, QString::fromUtf8(c.xref)) << c.line;
        EXPECT_EQ(l.tag, QString::fromUtf8(c.tag)) << c.line;
        EXPECT_EQ(l.value, QString::fromUtf8(c.value)) << c.line;
        EXPECT_EQ(l.pointer, QString::fromUtf8(c.pointer)) << c.line;
    }
}

TEST(LineReaderParsing, LinesWithoutTagAreBlankOrBad)
{
    struct Case {
        const char *line;
        const char *key;
    };
    // A level has at most two digits: 12 is read in the test above, while 100 is bad. A level with
    // nothing after it counts as blank, not as bad.
    const Case cases[] = {
        {"01 NOTE x", "~MBADLINE"}, // level 0 followed by the character 1
        {"100 NOTE x", "~MBADLINE"},
        {"NOTE x", "~MBADLINE"},
        {"", "~MBLANK"},
        {"   \t ", "~MBLANK"},
        {"1", "~MBLANK"},
        {"2   ", "~MBLANK"},
    };
    for (const Case &c : cases) {
        ReadOutcome out;
        readText(out, gedcom(QString::fromUtf8(c.line) + u'\n'));
        // Comparing the whole list of keys also proves that no second message is logged for the
        // same line.
        EXPECT_EQ(out.log.keys(), QStringList{QString::fromUtf8(c.key)}) << '"' << c.line << '"';
        EXPECT_EQ(out.sink.lines.size(), 5) << c.line; // the skipped line reached no record
    }
}

TEST(LineReaderParsing, EveryLineEndFormSplitsLines)
{
    ReadOutcome out;
    // The text mixes CR LF, LF CR, a lone CR and a lone LF. Each pair must count as one break;
    // taken as two, it would add a blank line, which changes the total of 5 and logs a message.
    readText(out, QStringLiteral("0 HEAD\r\n1 CHAR ASCII\n\r0 @I1@ INDI\r1 NAME A /B/\n0 TRLR"));
    ASSERT_EQ(out.sink.lines.size(), 5);
    EXPECT_EQ(out.sink.lines[2].tag, u"INDI");
    // Line numbers start at 1, so the entry at index 3 has number 4.
    EXPECT_EQ(out.sink.lines[3].number, 4);
    EXPECT_EQ(out.result.lines, 5);
    EXPECT_TRUE(out.log.entries.isEmpty()) << out.log.keys().join(u' ').toStdString();
    EXPECT_EQ(out.sink.lines[4].tag, u"TRLR"); // last line without a line break
}

TEST(LineReaderParsing, NulCharactersBecomePeriods)
{
    ReadOutcome out;
    QString body = QStringLiteral("1 NAME A") + QChar(0) + QStringLiteral("B /C") + QChar(0) + QStringLiteral("/\n");
    readText(out, gedcom(QStringLiteral("0 @I1@ INDI\n") + body));
    const RecordingSink::Line *name = out.sink.find(QStringLiteral("NAME"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->value, u"A.B /C./");
    ASSERT_EQ(out.log.count(QStringLiteral("~MHEX00")), 1);
    // "1 NAME A" fills columns 1 to 8, which puts the first NUL in column 9; "B /C" fills 10 to
    // 13, and the second falls in 14. Both share one message.
    EXPECT_EQ(out.log.entries[0].detail, u"In column 9, 14");
}

// Line ends are looked for many characters at a time: a NUL, a CR LF pair split by the edge of such a
// stretch and a lone CR must each be found wherever they fall.
TEST(LineReaderParsing, LineEndsAndNulsAtEveryColumn)
{
    for (int k = 0; k < 140; ++k) {
        SCOPED_TRACE(k);
        ReadOutcome out;
        const QString a(k, u'a');
        // With k letters in front, the NUL is in column k + 8 and the CR of the pair in column k +
        // 10, so the loop moves both through 140 neighbouring positions. The lone CR after "c" and
        // the last line end move along with them.
        readText(out, gedcom(QStringLiteral("0 @I1@ INDI\n1 NOTE ") + a + QChar(0) + QStringLiteral("b\r\n1 NOTE c\r1 NOTE ")
                             + a + QStringLiteral("\n")));
        QStringList notes;
        for (const RecordingSink::Line &line : out.sink.lines) {
            if (line.tag == u"NOTE")
                notes << line.value;
        }
        EXPECT_EQ(notes, (QStringList{a + QStringLiteral(".b"), QStringLiteral("c"), a}));
        EXPECT_EQ(out.log.keys(), QStringList{QStringLiteral("~MHEX00")});
        // Four header lines, INDI, three notes and the trailer make 9. A CR LF pair counted twice
        // would make it 10.
        EXPECT_EQ(out.result.lines, 9);
    }
}

TEST(LineReaderJoining, ConcAndTypedLines)
{
    ReadOutcome out;
    // A TYPE line is joined in two ways: under EVEN it keeps its tag and follows the separator,
    // under _EVDEF only its value is added after a space. Under a level 0 line it is handed on as
    // a line of its own.
    readText(out, gedcom(QStringLiteral("0 @I1@ INDI\n"
                                        "1 NOTE first\n"
                                        "3 CONC  half\n"  // the level of a CONC line is not compared
                                        "2 CONC \n"       // nothing to join
                                        "1 EVEN x\n"
                                        "2 TYPE Graduation\n"
                                        "1 _EVDEF Party\n"
                                        "2 TYPE Garden\n"
                                        "0 @N1@ NOTE top\n"
                                        "1 TYPE not joined under level 0\n")));
    EXPECT_EQ(out.sink.find(QStringLiteral("NOTE"))->value, u"firsthalf");
    EXPECT_EQ(out.sink.find(QStringLiteral("EVEN"))->value, QStringLiteral("x") + groupSeparator + QStringLiteral("TYPE Graduation"));
    EXPECT_EQ(out.sink.find(QStringLiteral("_EVDEF"))->value, u"Party Garden");
    EXPECT_NE(out.sink.find(QStringLiteral("TYPE")), nullptr);
    EXPECT_EQ(out.log.count(QStringLiteral("~MNOCONC")), 1);
    // The empty CONC line is counted as well, although it adds nothing to the note and is
    // reported.
    EXPECT_EQ(out.tags.data("CONC"), 2);
    // Joined lines never reach the sink by themselves but still count as read: 4 + 10 + 1 = 15.
    EXPECT_EQ(out.result.lines, 15);
}

TEST(LineReaderJoining, SourceProgramDecidesTheConcSpace)
{
    const QString text = QStringLiteral("0 HEAD\n1 SOUR FTM\n1 CHAR ANSEL\n0 @N1@ NOTE a\n1 CONC b\n0 TRLR\n");
    {
        ReadOutcome out;
        readText(out, text);
        EXPECT_EQ(out.sink.find(QStringLiteral("NOTE"))->value, u"a b");
        // With no choice in the settings, the program named in SOUR decides, and the result
        // reports the choice that was used.
        EXPECT_EQ(out.result.concCell, u"1");
    }
    {
        ReadOutcome out;
        LineReaderSettings settings;
        settings.concCell = QStringLiteral("0"); // the row's own choice wins
        readText(out, text, settings);
        EXPECT_EQ(out.sink.find(QStringLiteral("NOTE"))->value, u"ab");
        EXPECT_EQ(out.result.concCell, u"0");
    }
    {
        ReadOutcome out;
        // The program name has to match as a whole: FTM2 begins with FTM but gets no space.
        readText(out, QString(text).replace(QStringLiteral("FTM"), QStringLiteral("FTM2")));
        EXPECT_EQ(out.sink.find(QStringLiteral("NOTE"))->value, u"ab");
    }
}

TEST(LineReaderJoining, MillionConcLinesStayLinear)
{
    QString text = QStringLiteral("0 HEAD\n1 CHAR ASCII\n0 @N1@ NOTE start\n");
    const int lines = 1000000;
    text.reserve(text.size() + lines * 12 + 16);
    // Each line adds 4 characters to the same note. Copying the whole value at every join would
    // move about 2 million characters on average, a million times over; the test sets no time
    // limit, so this would show as a very long run.
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("1 CONC abcd\n");
    text += QStringLiteral("0 TRLR\n");
    ReadOutcome out;
    readText(out, text);
    const RecordingSink::Line *note = out.sink.find(QStringLiteral("NOTE"));
    ASSERT_NE(note, nullptr);
    // "start" has 5 characters, so the note ends with 4000005.
    EXPECT_EQ(note->value.size(), 5 + 4 * lines);
    EXPECT_EQ(out.result.lines, lines + 4);
}

TEST(LineReaderChecks, MessagesOfSingleLines)
{
    struct Case {
        const char *body;
        const char *key;
        const char *detail;
    };
    // An empty key means that no message may appear: a record type with a leading underscore is
    // accepted without one. The detail quotes the tag as it was written, so "name" stays in small
    // letters there.
    const Case cases[] = {
        {"  0 @I1@ INDI\n", "~MINDENT", ""},
        {"0 @I1@INDI\n", "~MNOIDSP", ""},
        {"0 @I1@ INDI\n1 name A /B/\n", "~MNOTUPP", "\"name\""},
        {"0 @I1@ INDI\n1 FAMS\n", "~MNOLINK", "\"FAMS\""},
        {"0 @F1@ FAM\n1 CHIL\n", "~MNOLINK", "\"CHIL\""},
        {"0 @X1@ _WHATEVER\n", "", ""},
        {"0 @X1@\n", "~MRECNTYPE", ""},
        {"0 @I1@ INDI\n1 XYZZ odd\n", "~MINVTAG", "\"XYZZ\""},
        {"0 @I1@ INDI\n1 NM John\n", "~MINVTAG", "\"NM\""},
        {"0 @I1@ INDI\n1 EMAIL a@b.c\n", "~MADD551", "\"EMAIL\""},
    };
    for (const Case &c : cases) {
        ReadOutcome out;
        // The version matters for the EMAIL case, since that tag came with 5.5.1 and is reported
        // in a file that declares 5.5.
        readText(out, gedcom(QString::fromUtf8(c.body), QStringLiteral("5.5")));
        if (!*c.key) {
            EXPECT_TRUE(out.log.entries.isEmpty()) << c.body;
            continue;
        }
        ASSERT_EQ(out.log.keys(), QStringList{QString::fromUtf8(c.key)}) << c.body;
        EXPECT_EQ(out.log.entries[0].detail, QString::fromUtf8(c.detail)) << c.body;
    }
}

// Tags are looked at several units at a time for small letters: a small letter anywhere in tags of any
// length is found, and capitals, marks above "Z" and capitals beyond ASCII are not taken for one.
TEST(LineReaderChecks, SmallLettersAnywhereInATag)
{
    // The signs in "A[B]" and "AB`{|}~" lie just outside the range a to z on either side and catch
    // a range test that is off by one. The tags of eight and nine letters put the small letter at
    // the end of a group of eight and just after it.
    const std::pair<const char *, bool> cases[] = {
        {"NAME", false}, {"NAMe", true}, {"nAME", true}, {"NAMEs", true}, {"ABCDEFGh", true}, {"ABCDEFGHi", true},
        {"_NAME", false}, {"A[B]", false}, {"AB`{|}~", false}, {"ÉTAT", false}, {"éTAT", true}, {"STAŁ", false},
        {"STAł", true}, {"a", true}, {"Z", false},
    };
    for (const auto &[tag, small] : cases) {
        SCOPED_TRACE(tag);
        ReadOutcome out;
        readText(out, gedcom(QStringLiteral("0 @X1@ _REC\n1 ") + QString::fromUtf8(tag) + QStringLiteral(" v\n")));
        // Only this message is counted, because made-up tags may bring others that do not matter
        // here.
        EXPECT_EQ(out.log.count(QStringLiteral("~MNOTUPP")), small ? 1 : 0);
    }
}

TEST(LineReaderChecks, UnknownRecordTypeIsKeptWithItsMessages)
{
    ReadOutcome out;
    readText(out, gedcom(QStringLiteral("0 @X1@ WHATEVER\n1 NOTE kept\n")));
    EXPECT_EQ(out.log.keys(), (QStringList{QStringLiteral("~MINVREC"), QStringLiteral("~MINVTAG")}));
    // The unknown type is passed on unchanged as the first line after the header, and it is
    // counted as a record below.
    EXPECT_EQ(out.sink.lines[4].tag, u"WHATEVER");
    EXPECT_EQ(out.tags.records("WHATEVER"), 1);
}

TEST(LineReaderChecks, LongLinesAreMeasuredWithTheirTerminator)
{
    ReadOutcome out;
    // "1 NOTE " has 7 characters and the text 247, which gives 254; only with CR LF does the
    // length reach the reported 256.
    const QString note = QStringLiteral("1 NOTE ") + QString(247, u'x'); // 254 characters + CR LF
    readText(out, gedcom(QStringLiteral("0 @I1@ INDI\r\n") + note + QStringLiteral("\r\n")));
    ASSERT_EQ(out.log.keys(), QStringList{QStringLiteral("~MLONGLINE")});
    EXPECT_EQ(out.log.entries[0].detail, u"Length is 256");

    ReadOutcome huge;
    readText(huge, gedcom(QStringLiteral("0 @I1@ INDI\n1 NOTE ") + QString(20 * 1000 * 1000, u'y') + u'\n'));
    // Length alone never cuts a value: all 20 million characters arrive.
    EXPECT_EQ(huge.sink.find(QStringLiteral("NOTE"))->value.size(), 20 * 1000 * 1000);
}

TEST(LineReaderChecks, UserTagsPrefixTheLinesUnderThem)
{
    ReadOutcome out;
    // The prefix lasts while lines are deeper than the _MILT line. BIRT stands on the same level
    // and ends it, so the second DATE is counted under its plain name.
    readText(out, gedcom(QStringLiteral("0 @I1@ INDI\n1 _MILT\n2 DATE 1864\n2 PLAC Chatham\n1 BIRT\n2 DATE 1845\n")));
    EXPECT_NE(out.sink.find(QStringLiteral("_MILT.DATE")), nullptr);
    EXPECT_NE(out.sink.find(QStringLiteral("_MILT.PLAC")), nullptr);
    EXPECT_EQ(out.tags.data("_MILT.PLAC"), 1);
    // The text recorded for a user tag is its name without the underscore.
    EXPECT_EQ(out.tags.text("_MILT"), u"MILT");
    EXPECT_EQ(out.tags.data("DATE"), 1); // the BIRT date closed the prefix
    EXPECT_TRUE(out.log.entries.isEmpty());
}

TEST(LineReaderChecks, HeaderTagsAreCountedWithTheirPrefix)
{
    ReadOutcome out;
    readText(out, QStringLiteral("0 HEAD\n1 SOUR X\n1 GEDC\n2 VERS 5.3\n1 _EXTENDED_LOCATIONS Y\n1 _ODD z\n1 CHAR ANSEL\n0 TRLR\n"));
    EXPECT_EQ(out.tags.data("HEAD.SOUR"), 1);
    // The prefix is HEAD alone even for a line on level 2: VERS under GEDC becomes HEAD.VERS.
    EXPECT_EQ(out.tags.data("HEAD.VERS"), 1);
    EXPECT_EQ(out.tags.text("HEAD._ODD"), u"ODD");
    EXPECT_EQ(out.log.keys(), (QStringList{QStringLiteral("~MGEDVER"), QStringLiteral("~MGEDEL")}));
    EXPECT_EQ(out.result.gedcomVersion, u"5.3");
}

TEST(LineReaderChecks, RecordTypesAreRepaired)
{
    ReadOutcome out;
    // The written-out word HEADER is enough to switch the reader to the mapping of long tag names.
    readText(out, QStringLiteral("0 HEADER\n"));
    EXPECT_TRUE(out.result.ftwText);

    ReadOutcome records;
    readText(records, QStringLiteral("0 HEAD extra\n1 CHAR ASCII\n0 @F1@ FAMI\n0 TRLR junk\n"));
    // Extra text after HEAD and TRLR is reported, while FAMI is turned into FAM without a message.
    EXPECT_EQ(records.log.keys(), (QStringList{QStringLiteral("~MBADHEAD"), QStringLiteral("~MBADTRLR")}));
    EXPECT_EQ(records.sink.lines[2].tag, u"FAM");
    EXPECT_EQ(records.sink.lines[3].tag, u"TRLR");
}

TEST(LineReaderChecks, StartAndEndOfTheInput)
{
    struct Case {
        const char *text;
        QStringList keys;
    };
    // A header without CHAR gives ~MCHAR7, so the cases about something else include that line. In
    // the last case SYST changes what is expected at the end: EOF is missed instead of TRLR, and a
    // CHIL line without a link brings no message.
    const Case cases[] = {
        {"0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n", {QStringLiteral("~MNOTRLR")}},
        {"0 @I1@ INDI\n0 TRLR\n", {QStringLiteral("~MNOHEAD"), QStringLiteral("~MCHAR7")}},
        {"0 HEAD\n0 TRLR\n", {QStringLiteral("~MCHAR7")}},
        {"0 HEAD\n1 CHAR ASCII\n0 TRLR\n1 NOTE late\nnonsense\n",
         {QStringLiteral("~MEXTRA"), QStringLiteral("~MINVEXTRA")}},
        {"0 HEAD\n1 SYST x\n1 CHAR ASCII\n0 @I1@ INDI\n1 CHIL\n",
         {QStringLiteral("~MGED20"), QStringLiteral("~MNOEOF")}},
    };
    for (const Case &c : cases) {
        ReadOutcome out;
        readText(out, QString::fromUtf8(c.text));
        EXPECT_EQ(out.log.keys(), c.keys) << c.text;
    }
}

TEST(LineReaderChecks, Gedcom1FilesNeedNoSpaces)
{
    ReadOutcome out;
    readText(out, QStringLiteral("0HH\n1NM John\n0II\n1BD 19000315\n1DD 99999999\n0ND\n"));
    EXPECT_TRUE(out.result.gedcom1);
    // HH, II and ND are renamed before the lines are handed on, so a sink sees the same record
    // types as in later forms.
    EXPECT_EQ(out.sink.lines[0].tag, u"HEAD");
    EXPECT_EQ(out.sink.lines[2].tag, u"INDI");
    // Dates are stored in their sortable form once rewritten from YYYYMMDD.
    EXPECT_EQ(out.sink.find(QStringLiteral("BD"))->value, validateDate(QStringLiteral("15 MAR 1900")).value);
    // 99999999 is no calendar date; it is rewritten to the text "(unknown)" before it is stored.
    EXPECT_EQ(out.sink.find(QStringLiteral("DD"))->value, validateDate(QStringLiteral("(unknown)")).value);
    EXPECT_EQ(out.sink.lines.last().tag, u"TRLR");
    // The text has no CHAR line, but this form is not asked for one.
    EXPECT_FALSE(out.log.keys().contains(QStringLiteral("~MCHAR7")));
}

TEST(LineReaderChecks, FtwTextTagsAreMapped)
{
    ReadOutcome out;
    readText(out, QStringLiteral("0 HEADER\n0 @I1@ INDIVIDUAL\n1 BIRTH\n2 DATE 1850\n1 _CUSTOM x\n1 BOGUS y\n"
                                 "1 NOTE a\n2 CONCATENATION b\n0 TRAILER\n"));
    EXPECT_TRUE(out.result.ftwText);
    EXPECT_NE(out.sink.find(QStringLiteral("BIRT")), nullptr);
    EXPECT_EQ(out.sink.lines.last().tag, u"TRLR");
    // Each mapping is counted under a text of the form "from -> to". Tags with a leading
    // underscore share one entry, and a name that cannot be mapped is kept and marked as invalid.
    EXPECT_EQ(out.result.ftwMappings.value(QStringLiteral("BIRTH -> BIRT")), 1);
    EXPECT_EQ(out.result.ftwMappings.value(QStringLiteral("(Custom) -> (Custom)")), 1);
    EXPECT_EQ(out.result.ftwMappings.value(QStringLiteral("BOGUS (Invalid) -> BOGUS")), 1);
    EXPECT_EQ(out.result.ftwMappings.value(QStringLiteral("CONCATENATION -> CONC")), 1);
    // CONCATENATION has to be mapped to CONC before lines are joined; otherwise the note would
    // stay "a".
    EXPECT_EQ(out.sink.find(QStringLiteral("NOTE"))->value, u"ab");
    EXPECT_EQ(out.log.count(QStringLiteral("~MINVFTN")), 1);
}

TEST(LineReaderControl, StopRequestEndsReadingAfterTheLine)
{
    ReadOutcome out;
    LineReader reader(out.log, &out.sink, &out.tags.reader);
    // A request made while the third line is handed on stops reading right after it.
    StopRequest stop;
    struct StopAtThirdLine : RecordSink {
        StopRequest *stop;
        RecordingSink *inner;
        void line(const ParsedLine &l) override
        {
            // The line is recorded before the stop is requested, so the third line is still among
            // those received.
            inner->line(l);
            if (l.number == 3)
                stop->request();
        }
    } sink;
    sink.stop = &stop;
    sink.inner = &out.sink;
    LineReader stopping(out.log, &sink, &out.tags.reader);
    stopping.setStopRequest(&stop);
    out.result = stopping.read(gedcom(QStringLiteral("0 @I1@ INDI\n0 @I2@ INDI\n")), {});
    EXPECT_TRUE(out.result.stopped);
    // The text has 7 lines, 4 of the header, two persons and the trailer, and none after the third
    // is handed on.
    EXPECT_EQ(out.sink.lines.size(), 3);
    // A stopped read never reaches the trailer, and this must not be logged as a missing one.
    EXPECT_FALSE(out.log.keys().contains(QStringLiteral("~MNOTRLR")));
}

TEST(LineReaderControl, NoByteSequenceBreaksTheReader)
{
    // Deep nesting, lone terminators, stray "@" and control characters in one text.
    QString text = QStringLiteral("0 HEAD\r\r\n\n\r");
    // No line break is added here, so all 100000 pieces form a single line of nearly a million
    // characters.
    for (int level = 0; level < 100000; ++level)
        text += QString::number(level % 100) + QStringLiteral(" @") + QString::number(level) + u' ';
    text += QStringLiteral("\n@@@\n0 @\n0 @@ \n1 CONC\n2 TYPE\n") + QChar(0) + QStringLiteral("\n\t\t\n99 X @a");
    ReadOutcome out;
    readText(out, text);
    // The exact fields are left open: the test asks that the read returns and has gone through
    // more than the first few lines.
    EXPECT_GT(out.result.lines, 5);
}

} // namespace
