#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace telvor {

// The code page in which files without a byte order mark are read (what Windows calls the ANSI code
// page): Windows-1252 unless the user names another one. Conversion goes through ICU, because Qt's own
// converters know only the Unicode forms and Latin-1.
//
// A value type: copies share their tables, and every member may be used from any thread.
class AnsiCodePage {
public:
    // Windows-1252. Its 256 bytes and 256 characters correspond one to one (the five bytes the page
    // leaves undefined read as the C1 controls U+0081, U+008D, U+008F, U+0090 and U+009D), so text read
    // in it can always be turned back into the bytes it came from.
    static AnsiCodePage standard();
    // The code page a converter name stands for ("windows-1250", "cp437", "Shift_JIS" …), or nothing when
    // the name is unknown or the page does not read printable ASCII, tab, CR and LF as themselves
    // (GEDCOM lines could not be parsed in it).
    static std::optional<AnsiCodePage> fromName(const QString &name);

    // The converter's own name for the page ("ibm-5348_P100-1997" for Windows-1252).
    QString name() const;
    // One byte per character: decoding is a table lookup and `byteOf` can answer.
    bool isSingleByte() const;

    // The byte a single-byte page reads as `c`, or -1 (multi-byte pages, characters the page lacks).
    int byteOf(char16_t c) const;
    // Turns text back into the bytes of this page. False, leaving `out` unspecified, when a character
    // has no bytes in it.
    bool encode(QStringView text, QByteArray &out) const;
    // The text of a complete byte sequence (a byte the page leaves undefined reads as U+FFFD).
    QString decode(QByteArrayView bytes) const;

    // Decodes a byte stream chunk by chunk, appending to one string; a multi-byte character split
    // between two chunks is carried over.
    class Decoder {
    public:
        explicit Decoder(const AnsiCodePage &page);
        ~Decoder();
        Decoder(const Decoder &) = delete;
        Decoder &operator=(const Decoder &) = delete;
        // Appends the characters of `chunk` to `out`. `last` ends the stream: an incomplete character
        // left at its end reads as U+FFFD.
        void decode(QByteArrayView chunk, bool last, QString &out);

    private:
        struct State;
        std::unique_ptr<State> m_state;
    };

private:
    struct Data;
    explicit AnsiCodePage(std::shared_ptr<const Data> data);
    static std::shared_ptr<const Data> load(const QByteArray &name);
    static std::shared_ptr<const Data> latin1();
    std::shared_ptr<const Data> m_data;
};

} // namespace telvor
