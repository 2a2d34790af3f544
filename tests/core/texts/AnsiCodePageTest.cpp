/*
 * Converts bytes to text and back in legacy code pages: whole buffers, single characters, pages
 * chosen by name, and input that arrives in chunks. A single-byte page is checked over its whole
 * byte range, and Shift_JIS stands for pages where a character can take two bytes. A name that
 * gives no usable page yields an empty result, which has to be tested before it is dereferenced.
 */
#include "texts/AnsiCodePage.h"

#include <gtest/gtest.h>

using telvor::AnsiCodePage;

TEST(AnsiCodePage, StandardIsWindows1252AndRoundTripsEveryByte)
{
    const AnsiCodePage page = AnsiCodePage::standard();
    ASSERT_TRUE(page.isSingleByte());
    QByteArray all;
    // The counter is an int because an 8-bit one could not reach 256 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = page.decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));  // euro sign
    EXPECT_EQ(text[0x81], QChar(0x0081));  // undefined in the page: the C1 control
    EXPECT_EQ(text[0x9F], QChar(0x0178));  // Ÿ
    EXPECT_EQ(text[0xE9], QChar(0x00E9));  // é
    QByteArray back;
    ASSERT_TRUE(page.encode(text, back));
    EXPECT_EQ(back, all);
}

TEST(AnsiCodePage, EncodeRefusesCharactersThePageLacks)
{
    QByteArray bytes;
    EXPECT_FALSE(AnsiCodePage::standard().encode(u"Łódź", bytes));
    // -1 lies outside 0 to 255, so a character the page lacks cannot be mistaken for byte 0.
    EXPECT_EQ(AnsiCodePage::standard().byteOf(u'Ł'), -1);
    EXPECT_EQ(AnsiCodePage::standard().byteOf(u'€'), 0x80);
}

TEST(AnsiCodePage, OtherPagesByName)
{
    const auto centralEurope = AnsiCodePage::fromName(QStringLiteral("windows-1250"));
    ASSERT_TRUE(centralEurope);
    EXPECT_EQ(centralEurope->decode("\xA5\xB3"), QStringLiteral(u"Ął"));
    EXPECT_EQ(centralEurope->byteOf(u'Ą'), 0xA5);

    const auto japanese = AnsiCodePage::fromName(QStringLiteral("Shift_JIS"));
    ASSERT_TRUE(japanese);
    EXPECT_FALSE(japanese->isSingleByte());
    EXPECT_EQ(japanese->decode("\x93\xfa\x96\x7b"), QStringLiteral(u"日本"));
    QByteArray bytes;
    ASSERT_TRUE(japanese->encode(u"日本", bytes));
    EXPECT_EQ(bytes, QByteArray("\x93\xfa\x96\x7b"));

    EXPECT_FALSE(AnsiCodePage::fromName(QStringLiteral("no-such-page")));
    EXPECT_FALSE(AnsiCodePage::fromName(QString()));
    // EBCDIC does not read ASCII bytes as ASCII: no GEDCOM line could be parsed in it.
    EXPECT_FALSE(AnsiCodePage::fromName(QStringLiteral("ibm-037")));
}

TEST(AnsiCodePage, MultiByteCharacterSplitBetweenChunks)
{
    const auto japanese = AnsiCodePage::fromName(QStringLiteral("Shift_JIS"));
    ASSERT_TRUE(japanese);
    AnsiCodePage::Decoder decoder(*japanese);
    QString text;
    decoder.decode("a\x93", false, text);
    // 0xFA completes the 0x93 held over from the first chunk. The literal is split because b would
    // otherwise be read as another hex digit of the escape.
    decoder.decode("\xfa" "b\x96", false, text);
    // The final call brings no bytes and turns the unfinished 0x96 into one U+FFFD.
    decoder.decode({}, true, text);
    EXPECT_EQ(text, QStringLiteral(u"a日b\uFFFD"));
}
