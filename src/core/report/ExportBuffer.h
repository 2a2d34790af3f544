#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringView>

#include <array>

namespace telvor {

class ExportBuffer;

// Sections are small: a writer collects their bytes up to this size before it hands them on.
constexpr qsizetype ExportWriteBytes = 1 << 20;

// How a file format writes the characters of a text: an ASCII character as its replacement or, without
// one, as it is; any other character as UTF-8, or through writeOther when the format escapes them all
// (writeOther gets each UTF-16 unit, both halves of a surrogate pair one after the other).
struct TextEscapes {
    std::array<const char *, 128> ascii{};
    void (*writeOther)(ExportBuffer &out, char16_t unit) = nullptr;
};

// The bytes of a saved file as its writer makes them, in UTF-8 from the start: the report's texts are
// escaped and encoded in one pass, straight into the buffer, instead of being collected as UTF-16 and
// converted. The writer hands the bytes on (to its file) and clears the buffer, which keeps its room.
class ExportBuffer {
public:
    ExportBuffer() = default;
    ExportBuffer(const ExportBuffer &) = delete;
    ExportBuffer &operator=(const ExportBuffer &) = delete;

    void append(QLatin1StringView ascii);
    template <qsizetype N>
    void append(const char (&ascii)[N])
    {
        append(QLatin1StringView(ascii, N - 1));
    }
    void append(char c) { *room(1) = c, ++m_size; }
    void append(const QByteArray &bytes) { append(QLatin1StringView(bytes)); }
    void appendNumber(qint64 number);
    // The text in UTF-8, as it is.
    void appendUtf8(QStringView text);
    // The text made safe for a saved file and escaped for its format in one pass: control characters
    // other than tab and line feed are dropped, a carriage return is a line feed, unpaired surrogates and
    // U+FFFE and U+FFFF become U+FFFD (ExportableText), and then each character is written as escapes says.
    void appendText(QStringView text, const TextEscapes &escapes);

    const char *data() const { return m_data; }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    void clear() { m_size = 0; }
    // Whether the bytes are to be handed on: enough of them, or any at the end.
    bool due(bool final) const { return final ? m_size > 0 : m_size >= ExportWriteBytes; }
    // The bytes as text, for the small parts a writer builds on the side.
    QByteArray bytes() const { return QByteArray(data(), m_size); }

private:
    // Room for more bytes after the used ones.
    char *room(qsizetype more) { return m_size + more <= m_bytes.size() ? m_data + m_size : grow(more); }
    char *grow(qsizetype more);

    QByteArray m_bytes; // its size is the room; m_size of it is used
    char *m_data = nullptr; // the bytes of m_bytes, which is never shared
    qsizetype m_size = 0;
};

} // namespace telvor
