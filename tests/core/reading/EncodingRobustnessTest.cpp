/*
 * Feeds 3000 pseudo-random byte strings through decoding, file identification and character
 * conversion. Each string is decoded once, and the resulting text then goes through a converter in
 * each of four modes. No exact results are expected, only properties that hold for any input:
 * lossless ANSI decoding, a non-empty file type and values that never grow.
 */
#include "reading/CharacterCheck.h"
#include "reading/FileIdentification.h"
#include "reading/InputDecoding.h"

#include "MessageRecorder.h"

#include <gtest/gtest.h>

#include <random>

using namespace telvor;

// Arbitrary bytes, biased towards what the decoders treat specially, must never break identification,
// decoding or conversion; an input without a mark must round-trip through the ANSI code page.
TEST(EncodingRobustness, ArbitraryBytes)
{
    // Pieces with zero bytes need an explicit length, since a plain literal would end at the first
    // zero: the 12 bytes are 0 HEAD in little-endian UTF-16.
    const QByteArray pieces[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", QByteArray("0\0 \0H\0E\0A\0D\0", 12),
                                 QByteArray("\0", 1), "0 HEAD\r\n", "1 CHAR ", "\r", "\n", "@", "\xC3\xA9",
                                 "\xE2\x82", "\xF0\x9D\x84\x9E", "\xED\xA0\x80", "\xE2", "\x80", "\x81", "\xFD"};
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20240611);
    CharacterCheck checks[4];
    checks[1].setMode(CharacterCheckMode::Ansel);
    checks[2].setMode(CharacterCheckMode::Utf8);
    checks[3].setMode(CharacterCheckMode::Unicode);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        // Gives 0 to 11 parts, so empty inputs occur as well.
        const int parts = int(random() % 12);
        for (int i = 0; i < parts; ++i) {
            if (random() % 3 == 0)
                bytes += pieces[random() % std::size(pieces)];
            else
                bytes += char(random() % 256);
        }
        const DecodedInput input = decodeInput(bytes);
        if (!input.hasMark() && input.encoding == TextEncoding::Ansi) {
            // In the ANSI code page one byte becomes one character, even for bytes like 0x81 that
            // have no assigned character, so encoding must give back the very same bytes.
            ASSERT_EQ(input.text.size(), bytes.size());
            QByteArray back;
            ASSERT_TRUE(AnsiCodePage::standard().encode(input.text, back));
            ASSERT_EQ(back, bytes);
        }
        const FileIdentification id = identifyFileStart(bytes, QStringLiteral("x.ged"));
        EXPECT_FALSE(id.fileType.isEmpty());
        for (const CharacterCheck &check : checks) {
            // convertValue changes its argument in place, so each check gets its own copy of the
            // text.
            QString value = input.text;
            telvor::test::MessageRecorder sink;
            check.convertValue(value, &sink);
            EXPECT_LE(value.size(), input.text.size());
        }
    }
}
