#pragma once

#include "texts/AnsiCodePage.h"
#include "InputDecoding.h"

#include <QString>

namespace telvor {

class MessageSink;

// How the values of an input are converted once its header's CHAR line has been read.
enum class CharacterCheckMode { None, Ansel, Utf8, Unicode };

// What went wrong converting a value: invalid UTF-8 ("F") or nothing left of a Unicode value ("U").
enum class ConversionFailure { None, Utf8, Unicode };

// The character check of one input: the mode its CHAR line selects and the conversion of each value
// (and of each echoed log line) in that mode. Conversion needs the code page the input was read in,
// because an 8-bit character set is recovered from the characters that page gave for its bytes.
class CharacterCheck {
public:
    explicit CharacterCheck(AnsiCodePage codePage = AnsiCodePage::standard());

    CharacterCheckMode mode() const { return m_mode; }
    void setMode(CharacterCheckMode mode) { m_mode = mode; }

    // The header's level-1 CHAR line: chooses the mode from the upper-cased value and the input's byte
    // order mark, and logs the "~MCHAR1" … "~MCHAR5" message the combination calls for.
    void setCharacterCheckMode(const QString &charValue, ByteOrderMark mark, MessageSink &sink);

    // The header ended without a CHAR line: "~MCHAR6" when the input has a mark, else "~MCHAR7" unless
    // it is a GEDCOM 1 file.
    static void logMissingCharacterSet(ByteOrderMark mark, bool gedcom1, MessageSink &sink);

    // Converts one value, or one echoed line, in the current mode and tells what failed; with a sink a
    // failure is logged too ("~MUTFBAD", "~MUNIBAD"). A value of plain ASCII costs one scan and is left
    // untouched.
    //  - ANSEL: codes A0–DF become their characters ("?" when none); a combining mark (E0–FF) is moved
    //    after the character that follows it and a second mark replaces a held one. A held mark is lost
    //    at the end of the value, at a line break, and before a character above U+00FF that is no
    //    ANSEL code (Windows-1252 reads most of the bytes 80–9F so).
    //  - UTF-8: the characters are turned back into the code page's bytes and read as UTF-8. Invalid
    //    UTF-8 leaves the value as it was read (nothing is lost) and fails; characters the code page
    //    has no byte for mean the value was never 8-bit text, and it stays as it is.
    //  - Unicode: the value is cut at its first U+0000; nothing left fails.
    ConversionFailure convertValue(QString &value, MessageSink *sink = nullptr) const;

private:
    bool convertAnsel(QString &value) const;
    ConversionFailure convertUtf8(QString &value) const;
    static ConversionFailure convertUnicode(QString &value);
    // The ANSEL code a character (from U+0080 on) stands for: the byte the code page read it from.
    int anselCode(char16_t c) const;

    AnsiCodePage m_codePage;
    CharacterCheckMode m_mode = CharacterCheckMode::None;
};

} // namespace telvor
