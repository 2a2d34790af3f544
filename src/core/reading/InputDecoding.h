#pragma once

#include "texts/AnsiCodePage.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace telvor {

class MessageSink;

// How the bytes of an input are read.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The byte order mark an input begins with.
enum class ByteOrderMark { None, Utf8, Utf16LE, Utf16BE };

// The length in bytes of a mark (0 for none).
int byteOrderMarkLength(ByteOrderMark mark);

// What the first bytes of an input say about reading it: EF BB BF is UTF-8, FF FE UTF-16 little-endian,
// FE FF UTF-16 big-endian. Without a mark a file is read in the ANSI code page, except a UTF-16 file
// without a mark, recognised by its first line "0 HEAD" written in 16-bit characters: that one is read
// as UTF-16 in the byte order it shows. Give at least the first 12 bytes when the file has them.
struct InputEncoding {
    TextEncoding encoding = TextEncoding::Ansi;
    ByteOrderMark mark = ByteOrderMark::None;
};
InputEncoding detectInputEncoding(QByteArrayView start);

// A whole input as one text.
struct DecodedInput {
    QString text;                                // everything after the byte order mark
    TextEncoding encoding = TextEncoding::Ansi;
    ByteOrderMark mark = ByteOrderMark::None;
    // The file had a UTF-8 mark but invalid UTF-8: each invalid sequence reads as U+FFFD, and every
    // value holding one is reported (`logReplacementCharacters`).
    bool replacementMode = false;
    // Why the file could not be read; empty when it was. The text is then empty.
    QString error;

    bool hasMark() const { return mark != ByteOrderMark::None; }
    int markLength() const { return byteOrderMarkLength(mark); }
};

// Decodes an input held in memory.
DecodedInput decodeInput(QByteArrayView bytes, const AnsiCodePage &codePage = AnsiCodePage::standard());

// Decodes a file. It is read in chunks of 1 MiB straight into one string reserved up front, so that
// reading a large file needs little more memory than its text.
DecodedInput decodeInputFile(const QString &path, const AnsiCodePage &codePage = AnsiCodePage::standard());

// A file decoded a chunk at a time as its reader goes on, into one string reserved up front: the
// text just decoded is read while it is still in the processor's cache, and text already read can
// be given back to the system (the reader does) before the rest is decoded.
class IncrementalInput {
public:
    IncrementalInput(const QString &path, const AnsiCodePage &codePage = AnsiCodePage::standard());
    ~IncrementalInput();
    IncrementalInput(const IncrementalInput &) = delete;
    IncrementalInput &operator=(const IncrementalInput &) = delete;

    // Why the file cannot be read; empty when it can.
    const QString &error() const { return m_error; }
    TextEncoding encoding() const;
    ByteOrderMark mark() const;
    // Decoding met invalid UTF-8 so far.
    bool hadInvalidBytes() const;

    // The text decoded so far; it never moves.
    char16_t *chars();
    qsizetype size() const;
    bool atEnd() const { return m_atEnd; }
    // Decodes the next chunk; false (with error()) when the file cannot be read further.
    bool decodeMore();
    // The reader is done with the text before `upTo` (code units from chars()), up from `from`: its
    // whole large pages are moved ahead of the decoding, which then writes into memory it already has
    // instead of fresh pages the system must clear first. Returns how far the text is given up now.
    qsizetype recyclePassed(qsizetype from, qsizetype upTo);
    // Frees the text; the reader is done with it.
    void release();

private:
    struct State;
    State *m_state = nullptr;
    quintptr m_recycleAt = 0; // where the next recycled page goes
    QString m_error;
    bool m_atEnd = false;
};

// Nothing refers back to lines the reader has passed (the builder copies what it keeps), so the whole
// large pages of text[from, upTo) go back to the system while the model grows, once there are at
// least four of them. Returns how far the text is given back now (from, when nothing was).
qsizetype releasePassedText(char16_t *text, qsizetype from, qsizetype upTo);

// The 1-based column of the first U+FFFD in a value, or 0 when it holds none.
qsizetype replacementColumn(QStringView value);

// In replacement mode: logs "~MUTFBAD2" with the detail "Column " + column when the value holds a
// U+FFFD, and tells whether it did.
bool logReplacementCharacters(QStringView value, MessageSink &sink);

} // namespace telvor
