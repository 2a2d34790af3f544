/*
 * Builds a saved file's bytes in one growing array, turning UTF-16 text into UTF-8 as it is added.
 * The text methods reserve the worst case up front, write through a raw pointer and set m_size
 * from that pointer when done. Whatever may move the array in between therefore needs m_size
 * brought up to date first and the pointer fetched again afterwards.
 */
#include "ExportBuffer.h"

#include <QChar>

#include <cstring>

namespace telvor {

namespace {

// Writes one to four bytes without checking for room and returns the position after them; U+20AC
// becomes E2 82 AC. Surrogates must be paired or replaced by the caller, since they would be
// encoded as they come.
char *encodeUtf8(char *out, char32_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// The most bytes one UTF-16 unit becomes in UTF-8 (a surrogate pair: 4 for 2 units).
constexpr qsizetype MaxBytesPerUnit = 3;

} // namespace

// At least doubles the array, so that many small appends copy little: with 16 bytes, 10 of them
// used, a request for 20 gives 32. Pointers taken earlier are invalid afterwards.
char *ExportBuffer::grow(qsizetype more)
{
    m_bytes.resize(qMax(m_size + more, 2 * m_bytes.size()));
    m_data = m_bytes.data();
    return m_data + m_size;
}

void ExportBuffer::append(QLatin1StringView ascii)
{
    std::memcpy(room(ascii.size()), ascii.data(), size_t(ascii.size()));
    m_size += ascii.size();
}

void ExportBuffer::appendNumber(qint64 number)
{
    char digits[24];
    int at = 24;
    // Negating in unsigned arithmetic also works for the lowest qint64, whose positive value does
    // not fit the signed type.
    quint64 rest = number < 0 ? quint64(0) - quint64(number) : quint64(number);
    do {
        digits[--at] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (number < 0)
        digits[--at] = '-';
    append(QLatin1StringView(digits + at, 24 - at));
}

void ExportBuffer::appendUtf8(QStringView text)
{
    char *out = room(text.size() * MaxBytesPerUnit);
    const char16_t *data = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = data[i];
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1]))
            c = QChar::surrogateToUcs4(char16_t(c), data[++i]);
        else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;
        out = encodeUtf8(out, c);
    }
    m_size = out - m_data;
}

void ExportBuffer::appendText(QStringView text, const TextEscapes &escapes)
{
    const char16_t *data = text.utf16();
    const qsizetype size = text.size();
    char *out = room(size * MaxBytesPerUnit);
    // Makes room for an escape and the rest of the text after it; the buffer may move.
    const auto roomFor = [this, &out, size](qsizetype escapeLength, qsizetype at) {
        // room() counts from m_size, so the bytes written so far must be included or they would be
        // overwritten.
        m_size = out - m_data;
        out = room(escapeLength + (size - at) * MaxBytesPerUnit);
    };
    for (qsizetype i = 0; i < size; ++i) {
        char16_t c = data[i];
        if (c < 0x80) {
            if (c < 0x20 && c != u'\t' && c != u'\n') {
                if (c != u'\r')
                    continue;
                // Changed before the lookup, so a format's replacement for a line feed applies
                // here too.
                c = u'\n';
            }
            const char *replacement = escapes.ascii[c];
            if (!replacement) {
                *out++ = char(c);
                continue;
            }
            const qsizetype length = qsizetype(std::strlen(replacement));
            roomFor(length, i);
            std::memcpy(out, replacement, size_t(length));
            out += length;
            continue;
        }
        // Beyond ASCII: a pair of surrogates stands, anything readers refuse becomes U+FFFD.
        char16_t low = 0;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1]))
            low = data[++i];
        else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            c = QChar::ReplacementCharacter;
        if (escapes.writeOther) {
            // The callback appends to this same buffer: it needs the current size, and may move
            // the array.
            m_size = out - m_data;
            escapes.writeOther(*this, c);
            if (low)
                escapes.writeOther(*this, low);
            out = room((size - i) * MaxBytesPerUnit);
            continue;
        }
        out = encodeUtf8(out, low ? QChar::surrogateToUcs4(c, low) : char32_t(c));
    }
    m_size = out - m_data;
}

} // namespace telvor
