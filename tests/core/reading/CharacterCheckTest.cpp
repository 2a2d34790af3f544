/*
 * Checks how values read from a file are repaired when the declared character set and the actual
 * reading disagree. The CHAR value and the byte order mark together select a mode, and
 * convertValue then rewrites each value in place according to that mode, returning a failure kind
 * and reporting to a message sink if one is given. The mode has to be set before the first value
 * is converted. Most inputs start as raw bytes decoded through an ANSI code page, since that is
 * the state in which values arrive from a file without a mark.
 */
#include "reading/CharacterCheck.h"

#include "MessageRecorder.h"

#include <gtest/gtest.h>

using namespace telvor;
using telvor::test::MessageRecorder;

namespace {

// A value as the Windows-1252 reading of a file gives it: byte n becomes character n from A0 on.
QString fromBytes(const QByteArray &bytes) { return AnsiCodePage::standard().decode(bytes); }

// Runs one value through a fresh check, so no mode or pending mark carries over between calls. The
// value is taken by copy because convertValue changes its argument. No sink is passed; tests that
// care about messages call convertValue themselves.
QString converted(CharacterCheckMode mode, QString value, ConversionFailure *failure = nullptr)
{
    CharacterCheck check;
    check.setMode(mode);
    const ConversionFailure result = check.convertValue(value);
    if (failure)
        *failure = result;
    return value;
}

} // namespace

// The value is matched without regard to case, but the spelling counts: "utf-8" selects a repair,
// while "UTF8" without the hyphen selects none. A mark that agrees with the declaration needs no
// repair, as the text was already decoded correctly; a disagreement adds a message.
TEST(CharacterCheck, ModeAndMessageForEachCharacterSetAndMark)
{
    struct Case {
        const char *charValue;
        ByteOrderMark mark;
        CharacterCheckMode mode;
        QStringList messages;
    };
    const QStringList none;
    const Case cases[] = {
        {"ANSEL", ByteOrderMark::None, CharacterCheckMode::Ansel, none},
        {"ansel", ByteOrderMark::Utf8, CharacterCheckMode::Ansel, {QStringLiteral("~MCHAR1")}},
        {"UTF-8", ByteOrderMark::Utf8, CharacterCheckMode::None, none},
        {"UTF-8", ByteOrderMark::Utf16LE, CharacterCheckMode::Utf8, {QStringLiteral("~MCHAR3")}},
        {"utf-8", ByteOrderMark::None, CharacterCheckMode::Utf8, {QStringLiteral("~MCHAR2")}},
        {"UNICODE", ByteOrderMark::Utf16BE, CharacterCheckMode::None, none},
        {"UNICODE", ByteOrderMark::Utf8, CharacterCheckMode::None, none},
        {"UNICODE", ByteOrderMark::None, CharacterCheckMode::Unicode, {QStringLiteral("~MCHAR4")}},
        {"ANSI", ByteOrderMark::Utf8, CharacterCheckMode::None, {QStringLiteral("~MCHAR5")}},
        {"IBMPC", ByteOrderMark::None, CharacterCheckMode::None, none},
        {"UTF8", ByteOrderMark::None, CharacterCheckMode::None, none},
    };
    for (const Case &c : cases) {
        CharacterCheck check;
        check.setMode(CharacterCheckMode::Unicode); // a stale mode must not survive
        MessageRecorder sink;
        check.setCharacterCheckMode(QString::fromLatin1(c.charValue), c.mark, sink);
        EXPECT_EQ(check.mode(), c.mode) << c.charValue << " mark " << int(c.mark);
        EXPECT_EQ(sink.messages, c.messages) << c.charValue << " mark " << int(c.mark);
    }
}

// A missing declaration gives a different message with and without a mark. The flag set in the
// third call suppresses the message altogether.
TEST(CharacterCheck, MissingCharacterSet)
{
    MessageRecorder withMark, withoutMark, gedcom1;
    CharacterCheck::logMissingCharacterSet(ByteOrderMark::Utf16LE, false, withMark);
    CharacterCheck::logMissingCharacterSet(ByteOrderMark::None, false, withoutMark);
    CharacterCheck::logMissingCharacterSet(ByteOrderMark::None, true, gedcom1);
    EXPECT_EQ(withMark.messages, QStringList{QStringLiteral("~MCHAR6")});
    EXPECT_EQ(withoutMark.messages, QStringList{QStringLiteral("~MCHAR7")});
    EXPECT_TRUE(gedcom1.messages.isEmpty());
}

// Results use separate combining characters: "M\xE8uller" becomes u followed by U+0308, not the
// single character ü. The comparison is exact, so composing the output would fail these cases.
TEST(CharacterCheck, AnselBytesToText)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Literals are split after a hex escape because the escape takes in every hex digit that
    // follows: "\xE2e" would be read as one code E2E and not as byte E2 and the letter e.
    const Case cases[] = {
        {"\xE2" "e", QStringLiteral(u"e\u0301")},                // acute before e: after it in Unicode
        {"M\xE8" "uller", QStringLiteral(u"Mu\u0308ller")},
        {"Fran\xF0" "cois", QStringLiteral(u"Franc\u0327ois")},
        {"\xA1\xB1\xA2\xB2\xA5\xB5\xA6\xB6", QStringLiteral(u"ŁłØøÆæŒœ")},
        {"\xA3\xB3\xA4\xB4\xBA\xB8", QStringLiteral(u"ĐđÞþðı")},
        {"\xCD\xCE\xCF", QStringLiteral(u"eoß")},                 // the GEDCOM additions
        {"\xBE\xBF", QStringLiteral(u"□■")},
        {"\xC0\xC1\xC2\xC3\xC4\xC5\xC6", QStringLiteral(u"°ℓ℗©♯¿¡")},
        {"\xA0\xAF\xBB\xC7\xD0\xDF", QStringLiteral(u"??????")}, // codes without a character
        {"\xFD" "a", QStringLiteral(u"a?")},                      // a mark without a character
        {"a\xE2", QStringLiteral(u"a")},                          // a mark with nothing after it is lost
        {"\xE2\xE3" "a", QStringLiteral(u"a\u0302")},             // a second mark replaces the first
        {"\xE1\xA2", QStringLiteral(u"Ø\u0300")},                 // a mark on a special character
        {"\xE2 x", QStringLiteral(u" \u0301x")},
        {"\xE2\x80" "a", QStringLiteral(u"€a")},                  // 80 reads as €: the mark is dropped
        {"\xE2\x81", QStringLiteral(u"\u0081\u0301")},             // 81 reads as U+0081: it takes the mark
        {"\xEB" "t\xEC" "s", QStringLiteral(u"t\uFE20s\uFE21")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(converted(CharacterCheckMode::Ansel, fromBytes(c.bytes)), c.text) << c.bytes.toHex().constData();
}

// A pending mark is dropped at the line end and the terminator stays intact. If the mark were
// carried on, it would land between \r and \n or on the next line.
TEST(CharacterCheck, AnselMarkDoesNotCrossALineBreak)
{
    // An echoed log line carries its terminator.
    EXPECT_EQ(converted(CharacterCheckMode::Ansel, fromBytes("1 NAME Jos\xE2\r\n")), QStringLiteral(u"1 NAME Jos\r\n"));
}

TEST(CharacterCheck, AnselWorksOnTheBytesOfAnyCodePage)
{
    // Read in Windows-1250 the bytes A5 and E2 are "Ą" and "â"; ANSEL must still see the codes.
    const auto centralEurope = AnsiCodePage::fromName(QStringLiteral("windows-1250"));
    // The code page is dereferenced on the next line, so a failed lookup has to end the test here.
    ASSERT_TRUE(centralEurope);
    // The check must know the page the value was decoded with, because it maps characters back to
    // bytes first: "Ą" returns to A5, which ANSEL reads as Æ.
    CharacterCheck check(*centralEurope);
    check.setMode(CharacterCheckMode::Ansel);
    QString value = centralEurope->decode("\xA5 \xE2" "e");
    check.convertValue(value);
    EXPECT_EQ(value, QStringLiteral(u"Æ e\u0301"));
}

// The bytes C3 A9 arrive as the two characters "Ã©" and E2 82 AC as three. Turned back into bytes
// and decoded as UTF-8, they give "é" and "€".
TEST(CharacterCheck, Utf8ReadAsAnsiIsRepaired)
{
    ConversionFailure failure{};
    EXPECT_EQ(converted(CharacterCheckMode::Utf8, fromBytes("Ren\xC3\xA9 \xE2\x82\xAC"), &failure), QStringLiteral(u"René €"));
    EXPECT_EQ(failure, ConversionFailure::None);
    // Characters no ANSI byte gives were never 8-bit text: they stay.
    EXPECT_EQ(converted(CharacterCheckMode::Utf8, QStringLiteral(u"Łódź"), &failure), QStringLiteral(u"Łódź"));
    EXPECT_EQ(failure, ConversionFailure::None);
}

// E9 announces a three-byte sequence, but the value ends there. The whole value is then kept as it
// was read, so nothing is lost, and the failure is both returned and logged.
TEST(CharacterCheck, InvalidUtf8KeepsTheValueAndFails)
{
    CharacterCheck check;
    check.setMode(CharacterCheckMode::Utf8);
    MessageRecorder sink;
    QString value = fromBytes("caf\xE9");
    EXPECT_EQ(check.convertValue(value, &sink), ConversionFailure::Utf8);
    EXPECT_EQ(value, QStringLiteral(u"café"));
    EXPECT_EQ(sink.messages, QStringList{QStringLiteral("~MUTFBAD")});
}

// QStringLiteral takes its length from the array, so the embedded NULs are part of the value: the
// first one has four characters. Cutting it to "J" counts as success; a NUL in first place leaves
// nothing and is a failure.
TEST(CharacterCheck, UnicodeValueIsCutAtItsFirstNul)
{
    ConversionFailure failure{};
    EXPECT_EQ(converted(CharacterCheckMode::Unicode, QStringLiteral(u"J\0o\0"), &failure), QStringLiteral(u"J"));
    EXPECT_EQ(failure, ConversionFailure::None);

    CharacterCheck check;
    check.setMode(CharacterCheckMode::Unicode);
    MessageRecorder sink;
    QString value = QStringLiteral(u"\0x");
    EXPECT_EQ(check.convertValue(value, &sink), ConversionFailure::Unicode);
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(sink.messages, QStringList{QStringLiteral("~MUNIBAD")});
}

TEST(CharacterCheck, AsciiAndEmptyValuesAreLeftAlone)
{
    for (const CharacterCheckMode mode : {CharacterCheckMode::None, CharacterCheckMode::Ansel, CharacterCheckMode::Utf8,
                                          CharacterCheckMode::Unicode}) {
        CharacterCheck check;
        check.setMode(mode);
        MessageRecorder sink;
        QString value = QString::fromLatin1("John /Smith/");
        // The copy shares its buffer with the value. Any write through the value would detach it,
        // even one that stores the same characters, so the sharing test below detects needless
        // work.
        const QString before = value;
        EXPECT_EQ(check.convertValue(value, &sink), ConversionFailure::None);
        EXPECT_TRUE(value.isSharedWith(before)); // not even copied
        // An empty input is no failure in any mode, unlike a value that becomes empty because it
        // begins with a NUL.
        QString empty;
        EXPECT_EQ(check.convertValue(empty, &sink), ConversionFailure::None);
        EXPECT_TRUE(sink.messages.isEmpty());
    }
}

// A UTF-8 file without its mark that says CHAR UTF-8: read in the ANSI code page, then repaired per value.
TEST(CharacterCheck, Utf8FileWithoutMarkReadsItsValues)
{
    const DecodedInput input = decodeInput("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ren\xC3\xA9 /Dubois/\n");
    CharacterCheck check;
    MessageRecorder sink;
    check.setCharacterCheckMode(QStringLiteral("UTF-8"), input.mark, sink);
    EXPECT_EQ(sink.messages, QStringList{QStringLiteral("~MCHAR2")});
    // Section 3 is the fourth line, "1 NAME ..." still in its misread form, and mid(7) removes the
    // seven characters of "1 NAME ".
    QString value = input.text.section(u'\n', 3, 3).mid(7);
    EXPECT_EQ(check.convertValue(value, &sink), ConversionFailure::None);
    EXPECT_EQ(value, QStringLiteral(u"René /Dubois/"));
}

// With its mark the same file needs no conversion.
TEST(CharacterCheck, Utf8FileWithMarkNeedsNoConversion)
{
    // The mark makes the decoder read the text as UTF-8 at once. Converting it a second time would
    // be wrong, hence the mode None and the empty message list.
    const DecodedInput input = decodeInput("\xEF\xBB\xBF" "0 HEAD\n1 CHAR UTF-8\n1 NOTE Ren\xC3\xA9\n");
    CharacterCheck check;
    MessageRecorder sink;
    check.setCharacterCheckMode(QStringLiteral("UTF-8"), input.mark, sink);
    EXPECT_EQ(check.mode(), CharacterCheckMode::None);
    EXPECT_TRUE(sink.messages.isEmpty());
    EXPECT_TRUE(input.text.contains(QStringLiteral(u"René")));
}
