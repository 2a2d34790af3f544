/*
 * Checks how raw bytes become text, from memory with decodeInput and from disk with
 * decodeInputFile. A byte order mark decides the encoding, then a header in 16-bit characters, and
 * otherwise the ANSI code page applies. The tests also fix what happens to broken input:
 * replacement characters in the text, the replacement mode flag, or an error string for a file
 * that cannot be read. The file tests compare both ways of reading, which must agree.
 */
#include "reading/InputDecoding.h"

#include "MessageRecorder.h"
#include "TestSupport.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace telvor;

namespace {

// Any order other than Utf16LE is written as big-endian. The size counts 16-bit units, so a
// character outside the basic plane takes four bytes.
QByteArray utf16(const QString &text, TextEncoding order)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    if (order == TextEncoding::Utf16LE)
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    else
        qToBigEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

} // namespace

TEST(InputDecoding, ByteOrderMarksChooseTheEncodingAndAreSkipped)
{
    // Ł, ź and € lie outside Latin-1, so a wrong byte order or a narrowing step would show in the
    // text.
    const QString text = QStringLiteral(u"0 HEAD\r\n1 NOTE Łódź €\r\n");
    struct Case {
        QByteArray bytes;
        TextEncoding encoding;
        ByteOrderMark mark;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF" + text.toUtf8(), TextEncoding::Utf8, ByteOrderMark::Utf8},
        {"\xFF\xFE" + utf16(text, TextEncoding::Utf16LE), TextEncoding::Utf16LE, ByteOrderMark::Utf16LE},
        {"\xFE\xFF" + utf16(text, TextEncoding::Utf16BE), TextEncoding::Utf16BE, ByteOrderMark::Utf16BE},
        // Without a mark but with "0 HEAD" in 16-bit characters: read as UTF-16 all the same.
        {utf16(text, TextEncoding::Utf16LE), TextEncoding::Utf16LE, ByteOrderMark::None},
        {utf16(text, TextEncoding::Utf16BE), TextEncoding::Utf16BE, ByteOrderMark::None},
    };
    for (const Case &c : cases) {
        const DecodedInput input = decodeInput(c.bytes);
        EXPECT_EQ(input.text, text) << c.bytes.toHex().constData();
        EXPECT_EQ(input.encoding, c.encoding);
        EXPECT_EQ(input.mark, c.mark);
        EXPECT_EQ(input.markLength(), byteOrderMarkLength(c.mark));
        EXPECT_FALSE(input.replacementMode);
        EXPECT_TRUE(input.error.isEmpty());
    }
}

TEST(InputDecoding, WithoutMarkTheAnsiCodePageReads)
{
    // UTF-8 without a mark is read as Windows-1252 too; the CHAR line's conversion repairs the values.
    const DecodedInput input = decodeInput("0 HEAD\n1 NOTE caf\xE9 \x80 \x81 \xC3\xA9");
    EXPECT_EQ(input.encoding, TextEncoding::Ansi);
    EXPECT_FALSE(input.hasMark());
    EXPECT_EQ(input.text, QStringLiteral(u"0 HEAD\n1 NOTE café € \u0081 Ã©"));

    const auto centralEurope = AnsiCodePage::fromName(QStringLiteral("windows-1250"));
    // Stops here if the code page is not available, since it is dereferenced in the next check.
    ASSERT_TRUE(centralEurope);
    EXPECT_EQ(decodeInput("0 HEAD \xA5", *centralEurope).text, QStringLiteral(u"0 HEAD Ą"));
}

TEST(InputDecoding, InvalidUtf8AfterItsMarkSetsReplacementMode)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Each byte that cannot be decoded gives one U+FFFD: two for the overlong slash, three for the
    // surrogate, two for the cut sequence. Valid sequences after the error, such as the é of Dubé,
    // are still decoded.
    const Case cases[] = {
        {"\xEF\xBB\xBF" "1 NAME Ren\xE9 Dub\xC3\xA9", QStringLiteral(u"1 NAME Ren\uFFFD Dubé")},
        {"\xEF\xBB\xBF" "a\xC0\xAF" "b", QStringLiteral(u"a\uFFFD\uFFFDb")},          // overlong "/"
        {"\xEF\xBB\xBF" "a\xED\xA0\x80" "b", QStringLiteral(u"a\uFFFD\uFFFD\uFFFDb")}, // a surrogate
        {"\xEF\xBB\xBF" "end\xE2\x82", QStringLiteral(u"end\uFFFD\uFFFD")},            // cut at the end
    };
    for (const Case &c : cases) {
        const DecodedInput input = decodeInput(c.bytes);
        EXPECT_TRUE(input.replacementMode) << c.bytes.toHex().constData();
        EXPECT_EQ(input.text, c.text);
    }
    // A second mark belongs to the text.
    EXPECT_EQ(decodeInput("\xEF\xBB\xBF\xEF\xBB\xBF" "0").text, QStringLiteral(u"\uFEFF0"));
}

TEST(InputDecoding, OddByteOfUtf16IsKeptAsReplacementCharacter)
{
    // Two bytes of mark, two whole characters and the first half of a T make 7 bytes. The lone
    // half becomes U+FFFD and not T, and the replacement mode stays off.
    const DecodedInput input = decodeInput(QByteArray("\xFF\xFE" "0\0 \0T", 7));
    EXPECT_EQ(input.text, QStringLiteral(u"0 \uFFFD"));
    EXPECT_FALSE(input.replacementMode);
}

TEST(InputDecoding, EmptyAndTinyInputs)
{
    EXPECT_TRUE(decodeInput(QByteArrayView()).text.isEmpty());
    EXPECT_EQ(decodeInput("\xEF\xBB\xBF").text, QString());
    EXPECT_EQ(decodeInput("\xEF\xBB\xBF").mark, ByteOrderMark::Utf8);
    // Too short for a mark: two bytes of Windows-1252.
    EXPECT_EQ(decodeInput("\xEF\xBB").text, QStringLiteral(u"ï»"));
}

// The file is read in chunks of 1 MiB: a character cut by a chunk's end must come out whole.
TEST(InputDecoding, FileReadInChunksEqualsTheWholeText)
{
    const telvor::test::ScratchDir dir;
    const qsizetype chunk = qsizetype(1) << 20;
    // The euro sign starts 2 + shift bytes before the chunk's end. Shift 0 cuts it after two
    // bytes; shifts 2, 3 and 4 cut the four-byte character after one, two and three bytes. Shifts
    // 1 and 5 let a character end exactly at the boundary.
    for (int shift = 0; shift < 6; ++shift) {
        // UTF-8: "€" (three bytes) and "𝄞" (four bytes) across the first chunk boundary.
        QByteArray bytes = "\xEF\xBB\xBF" + QByteArray(chunk - 3 - 2 - shift, 'a') + "\xE2\x82\xAC\xF0\x9D\x84\x9E"
            + QByteArray(chunk, 'b') + "\xC3\xA9";
        const QString path = dir.write(QStringLiteral("utf8.ged"), bytes);
        const DecodedInput fromFile = decodeInputFile(path);
        const DecodedInput inMemory = decodeInput(bytes);
        EXPECT_FALSE(fromFile.replacementMode) << "shift " << shift;
        EXPECT_EQ(fromFile.text, inMemory.text) << "shift " << shift;
        // Compares with Qt's own decoder as well, because an error shared by both functions would
        // pass the check above.
        EXPECT_EQ(fromFile.text, QString::fromUtf8(bytes.sliced(3)));
    }
    // UTF-16: the text after a 2-byte mark; an odd total length ends in U+FFFD.
    QByteArray bytes = "\xFE\xFF" + utf16(QString(chunk, u'é'), TextEncoding::Utf16BE) + "x";
    // The bytes are the mark, one chunk's number of two-byte characters and a single x, hence one
    // character more than chunk.
    const DecodedInput input = decodeInputFile(dir.write(QStringLiteral("utf16.ged"), bytes));
    EXPECT_EQ(input.text.size(), chunk + 1);
    EXPECT_EQ(input.text.back(), QChar::ReplacementCharacter);
    EXPECT_EQ(input.text, decodeInput(bytes).text);
}

TEST(InputDecoding, MissingFileIsAnErrorValue)
{
    const telvor::test::ScratchDir dir;
    const DecodedInput input = decodeInputFile(dir.path() + QStringLiteral("/absent.ged"));
    // The failure is returned and not thrown: the error names the file and the text stays empty.
    EXPECT_FALSE(input.error.isEmpty());
    EXPECT_TRUE(input.error.contains(QStringLiteral("absent.ged")));
    EXPECT_TRUE(input.text.isEmpty());
}

TEST(InputDecoding, ReplacementCharacterColumn)
{
    telvor::test::MessageRecorder sink;
    EXPECT_FALSE(logReplacementCharacters(u"plain", sink));
    EXPECT_TRUE(logReplacementCharacters(u"Ren\uFFFD M\uFFFD", sink));
    // Two bad characters give a single message with the column of the first: three letters precede
    // it, so it is column 4. The plain text before it has logged nothing.
    EXPECT_EQ(sink.messages, QStringList{QStringLiteral("~MUTFBAD2: Column 4")});
    EXPECT_EQ(replacementColumn(u"\uFFFD"), 1);
    // Columns count from 1, which leaves 0 free to mean that there is no replacement character.
    EXPECT_EQ(replacementColumn(u""), 0);
}
