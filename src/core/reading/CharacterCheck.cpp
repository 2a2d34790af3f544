/*
 * Selects how an input's text is converted, from its CHAR value and byte order mark, and then
 * converts the values one at a time. setCharacterCheckMode stores the mode of the first fitting
 * rule, and convertValue passes each value to the converter of that mode. Until a mode is set,
 * values pass through unchanged. The ANSEL and UTF-8 converters work on text already decoded with
 * the code page, so they first go back to its bytes. Messages reach the sink as keys.
 */
#include "CharacterCheck.h"

#include "AnselTable.h"
#include "texts/MessageSink.h"

#include <QStringDecoder>

#include <utility>

namespace telvor {

namespace {

// NotUtf8 means that there is a mark, but another one; an input without a mark is Absent.
enum class MarkCondition { Present, Absent, Utf8, NotUtf8 };

// One row of the table below. Rows with an empty charValue fit whatever the value is, so they must
// stay last; the two of them cover an input with and without a mark, so the search always finds a
// rule.
struct CharacterSetRule {
    QStringView charValue; // empty: any other value
    MarkCondition mark;
    CharacterCheckMode mode;
    QStringView messageKey; // empty: no message
};

// The first rule that fits the upper-cased CHAR value and the byte order mark decides.
constexpr CharacterSetRule CharacterSetRules[] = {
    {u"ANSEL", MarkCondition::Present, CharacterCheckMode::Ansel, u"~MCHAR1"},
    {u"ANSEL", MarkCondition::Absent, CharacterCheckMode::Ansel, {}},
    {u"UTF-8", MarkCondition::Utf8, CharacterCheckMode::None, {}},
    {u"UTF-8", MarkCondition::NotUtf8, CharacterCheckMode::Utf8, u"~MCHAR3"},
    {u"UTF-8", MarkCondition::Absent, CharacterCheckMode::Utf8, u"~MCHAR2"},
    {u"UNICODE", MarkCondition::Present, CharacterCheckMode::None, {}},
    {u"UNICODE", MarkCondition::Absent, CharacterCheckMode::Unicode, u"~MCHAR4"},
    {{}, MarkCondition::Present, CharacterCheckMode::None, u"~MCHAR5"},
    {{}, MarkCondition::Absent, CharacterCheckMode::None, {}},
};

bool fits(MarkCondition condition, ByteOrderMark mark)
{
    switch (condition) {
    case MarkCondition::Present: return mark != ByteOrderMark::None;
    case MarkCondition::Absent: return mark == ByteOrderMark::None;
    case MarkCondition::Utf8: return mark == ByteOrderMark::Utf8;
    case MarkCondition::NotUtf8: return mark != ByteOrderMark::None && mark != ByteOrderMark::Utf8;
    }
    return false;
}

// Combines all code units with OR: one unit from 0x80 up leaves a high bit set. For "Aé", 0x41 |
// 0xE9 is 0xE9, so the text is not ASCII.
bool isAscii(QStringView text)
{
    char16_t all = 0;
    for (const QChar c : text)
        all |= c.unicode();
    return all < 0x80;
}

constexpr bool isAnselCode(int code) { return code >= 0xA0 && code <= 0xFF; }

} // namespace

CharacterCheck::CharacterCheck(AnsiCodePage codePage) : m_codePage(std::move(codePage)) {}

void CharacterCheck::setCharacterCheckMode(const QString &charValue, ByteOrderMark mark, MessageSink &sink)
{
    const QString value = charValue.toUpper();
    for (const CharacterSetRule &rule : CharacterSetRules) {
        // For "utf-8" without a mark, the ANSEL rows fail on the value and the next two on the
        // mark; the fifth row selects Utf8 and logs "~MCHAR2".
        if ((rule.charValue.isEmpty() || rule.charValue == value) && fits(rule.mark, mark)) {
            m_mode = rule.mode;
            if (!rule.messageKey.isEmpty())
                sink.logMessage(rule.messageKey.toString());
            return;
        }
    }
}

void CharacterCheck::logMissingCharacterSet(ByteOrderMark mark, bool gedcom1, MessageSink &sink)
{
    if (mark != ByteOrderMark::None)
        sink.logMessage(QStringLiteral("~MCHAR6"));
    else if (!gedcom1)
        sink.logMessage(QStringLiteral("~MCHAR7"));
}

ConversionFailure CharacterCheck::convertValue(QString &value, MessageSink *sink) const
{
    // An empty value is no failure: convertUnicode would otherwise be unable to tell it from one
    // that was cut to nothing.
    if (value.isEmpty())
        return ConversionFailure::None;
    ConversionFailure failure = ConversionFailure::None;
    switch (m_mode) {
    case CharacterCheckMode::None: break;
    case CharacterCheckMode::Ansel: convertAnsel(value); break;
    case CharacterCheckMode::Utf8: failure = convertUtf8(value); break;
    case CharacterCheckMode::Unicode: failure = convertUnicode(value); break;
    }
    if (sink && failure == ConversionFailure::Utf8)
        sink->logMessage(QStringLiteral("~MUTFBAD"));
    else if (sink && failure == ConversionFailure::Unicode)
        sink->logMessage(QStringLiteral("~MUNIBAD"));
    return failure;
}

int CharacterCheck::anselCode(char16_t c) const
{
    const int byte = m_codePage.byteOf(c);
    // A character without a byte in the page stands for its own number, which counts as an ANSEL
    // code only when it lies in A0–FF.
    return byte >= 0 ? byte : c;
}

bool CharacterCheck::convertAnsel(QString &value) const
{
    const QStringView in(value);
    qsizetype i = 0;
    // Skips the leading part that needs no conversion; when that is the whole value, no new string
    // is built.
    while (i < in.size() && (in[i].unicode() < 0x80 || !isAnselCode(anselCode(in[i].unicode()))))
        ++i;
    if (i == in.size())
        return false;

    QString out;
    out.reserve(in.size());
    out.append(in.first(i));
    // The mark waiting for its letter. Bytes E2 65, read as "âe" in Windows-1252, hold U+0301,
    // append "e" and then the mark: a letter followed by its accent, not one composed character.
    char16_t heldMark = 0;
    for (; i < in.size(); ++i) {
        const char16_t c = in[i].unicode();
        const int code = c < 0x80 ? c : anselCode(c);
        if (isAnselCode(code)) {
            const char16_t character = anselCharacter(quint8(code));
            if (isAnselCombiningMark(quint8(code))) {
                // Marks without a character (FD, FF) are held as "?" and so also appear after the
                // letter.
                heldMark = character ? character : u'?';
                continue;
            }
            out.append(QChar(character ? character : u'?'));
        } else {
            out.append(QChar(c));
            // Must come before the held mark is appended below, or the mark would land on the line
            // break.
            if (c > 0xFF || c == u'\r' || c == u'\n')
                heldMark = 0;
        }
        if (heldMark) {
            out.append(QChar(heldMark));
            heldMark = 0;
        }
    }
    value = std::move(out);
    return true;
}

ConversionFailure CharacterCheck::convertUtf8(QString &value) const
{
    if (isAscii(value))
        return ConversionFailure::None;
    QByteArray bytes;
    if (!m_codePage.encode(value, bytes))
        return ConversionFailure::None;
    // Stateless makes a sequence cut off at the end of the value an error instead of keeping it
    // for a next call; ConvertInitialBom keeps a leading U+FEFF in the text.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // decode() returns a lazy result, and storing it in a QString is what runs the decoding. With
    // auto, hasError() would be asked too early.
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return ConversionFailure::Utf8;
    value = std::move(decoded);
    return ConversionFailure::None;
}

ConversionFailure CharacterCheck::convertUnicode(QString &value)
{
    const qsizetype nul = value.indexOf(QChar(0));
    if (nul < 0)
        return ConversionFailure::None;
    // "AB", U+0000, "C" becomes "AB". A value that begins with U+0000 ends up empty and fails;
    // unlike in convertUtf8, the original text is not kept.
    value.truncate(nul);
    return value.isEmpty() ? ConversionFailure::Unicode : ConversionFailure::None;
}

} // namespace telvor
