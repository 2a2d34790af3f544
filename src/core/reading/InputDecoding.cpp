#include "InputDecoding.h"

#include "texts/MessageSink.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/mman.h>
#include <QtEndian>

#include <cstring>
#include <new>
#include <optional>

namespace telvor {

namespace {

constexpr qsizetype ChunkSize = qsizetype(1) << 20;

// "0 HEAD" in 16-bit characters, as an 8-bit reading sees it.
constexpr char Utf16LittleEndianHead[12] = {'0', 0, ' ', 0, 'H', 0, 'E', 0, 'A', 0, 'D', 0};
constexpr char Utf16BigEndianHead[12] = {0, '0', 0, ' ', 0, 'H', 0, 'E', 0, 'A', 0, 'D'};

bool startsWith(QByteArrayView bytes, QByteArrayView prefix) { return bytes.startsWith(prefix); }

// The length of the longest prefix that does not end inside a UTF-8 sequence, so that the rest can be
// decoded together with the next chunk.
qsizetype completeUtf8Prefix(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = quint8(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look for its lead
        const qsizetype needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > back ? size - back : size;
    }
    return size; // only continuation bytes at the end: invalid whatever follows
}

// A large input's text is written once from start to end; on large pages that costs a few hundred
// page faults instead of one per 4 KiB, which on some machines is a third of the whole read.
void adviseLargePages(void *data, qsizetype bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr quintptr largePage = 2 * 1024 * 1024;
    if (bytes < qsizetype(4 * largePage))
        return;
    const quintptr start = (reinterpret_cast<quintptr>(data) + largePage - 1) & ~(largePage - 1);
    const quintptr end = (reinterpret_cast<quintptr>(data) + quintptr(bytes)) & ~(largePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

// Decodes one byte stream into one string, chunk by chunk.
class StreamDecoder {
public:
    StreamDecoder(TextEncoding encoding, const AnsiCodePage &codePage)
        : m_encoding(encoding),
          // Stateless: the caller cuts chunks between whole sequences, and an incomplete sequence at the
          // very end must count as invalid rather than vanish. The mark is skipped by the caller, so a
          // second one belongs to the text.
          m_utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
    {
        if (encoding == TextEncoding::Ansi)
            m_ansi.emplace(codePage);
    }

    // Room for the text of `bytes` bytes, so that decoding never moves the string.
    void reserve(qint64 bytes)
    {
        switch (m_encoding) {
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: m_text.reserve(bytes / 2 + 1); break;
        default: m_text.reserve(bytes + 16); break;
        }
        adviseLargePages(m_text.data(), m_text.capacity() * qsizetype(sizeof(QChar)));
    }

    // Decodes the whole characters at the start of `bytes` (all of them when `last`) and returns how
    // many bytes it used.
    qsizetype feed(QByteArrayView bytes, bool last)
    {
        switch (m_encoding) {
        case TextEncoding::Ansi: m_ansi->decode(bytes, last, m_text); return bytes.size();
        case TextEncoding::Utf8: return feedUtf8(bytes, last);
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: return feedUtf16(bytes, last);
        }
        return bytes.size();
    }

    bool hadInvalidBytes() const { return m_invalid; }
    char16_t *data() { return writePointer(0); }
    qsizetype size() const { return m_text.size(); }
    qsizetype capacity() const { return m_text.capacity(); }

    QString takeText()
    {
        // Shrinking in place is cheap for large blocks; it returns what the reservation overestimated.
        if (m_text.capacity() - m_text.size() > 4096)
            m_text.squeeze();
        return std::move(m_text);
    }

private:
    char16_t *writePointer(qsizetype at) { return reinterpret_cast<char16_t *>(m_text.data()) + at; }

    qsizetype feedUtf8(QByteArrayView bytes, bool last)
    {
        const qsizetype usable = last ? bytes.size() : completeUtf8Prefix(bytes);
        const qsizetype used = m_text.size();
        m_text.resize(used + m_utf8.requiredSpace(usable));
        QChar *const begin = m_text.data() + used;
        QChar *const end = m_utf8.appendToBuffer(begin, bytes.first(usable));
        m_text.truncate(used + (end - begin));
        m_invalid = m_invalid || m_utf8.hasError();
        return usable;
    }

    qsizetype feedUtf16(QByteArrayView bytes, bool last)
    {
        const qsizetype units = bytes.size() / 2;
        const bool oddByteLeft = last && bytes.size() % 2 != 0;
        const qsizetype used = m_text.size();
        m_text.resize(used + units + (oddByteLeft ? 1 : 0));
        char16_t *const dst = writePointer(used);
        if (m_encoding == TextEncoding::Utf16LE)
            qFromLittleEndian<char16_t>(bytes.data(), units, dst);
        else
            qFromBigEndian<char16_t>(bytes.data(), units, dst);
        if (oddByteLeft)
            dst[units] = u'\xFFFD'; // half a character: keep a trace of it
        return last ? bytes.size() : units * 2;
    }

    TextEncoding m_encoding;
    std::optional<AnsiCodePage::Decoder> m_ansi;
    QStringDecoder m_utf8;
    QString m_text;
    bool m_invalid = false;
};

DecodedInput finished(const InputEncoding &encoding, StreamDecoder &decoder)
{
    DecodedInput input;
    input.encoding = encoding.encoding;
    input.mark = encoding.mark;
    input.replacementMode = encoding.encoding == TextEncoding::Utf8 && decoder.hadInvalidBytes();
    input.text = decoder.takeText();
    return input;
}

DecodedInput failed(const QString &error)
{
    DecodedInput input;
    input.error = error;
    return input;
}

QString outOfMemory(const QString &path) { return QStringLiteral("Not enough memory to read ") + path; }

constexpr quintptr page = 2 * 1024 * 1024; // a large page

// The whole large pages of text[from, upTo) as [begin, end); false while there are fewer than four
// (the partly passed page at the end goes with the next stretch).
bool passedPages(const char16_t *text, qsizetype from, qsizetype upTo, quintptr &begin, quintptr &end)
{
#ifdef __linux__
    if ((upTo - from) * qsizetype(sizeof(char16_t)) < qsizetype(4 * page))
        return false;
    begin = (reinterpret_cast<quintptr>(text + from) + page - 1) & ~(page - 1);
    end = reinterpret_cast<quintptr>(text + upTo) & ~(page - 1);
    return end > begin;
#else
    Q_UNUSED(text);
    Q_UNUSED(from);
    Q_UNUSED(upTo);
    Q_UNUSED(begin);
    Q_UNUSED(end);
    return false;
#endif
}

} // namespace

int byteOrderMarkLength(ByteOrderMark mark)
{
    switch (mark) {
    case ByteOrderMark::None: return 0;
    case ByteOrderMark::Utf8: return 3;
    case ByteOrderMark::Utf16LE:
    case ByteOrderMark::Utf16BE: return 2;
    }
    return 0;
}

InputEncoding detectInputEncoding(QByteArrayView start)
{
    if (startsWith(start, "\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, ByteOrderMark::Utf8};
    if (startsWith(start, "\xFF\xFE"))
        return {TextEncoding::Utf16LE, ByteOrderMark::Utf16LE};
    if (startsWith(start, "\xFE\xFF"))
        return {TextEncoding::Utf16BE, ByteOrderMark::Utf16BE};
    if (startsWith(start, QByteArrayView(Utf16LittleEndianHead, sizeof Utf16LittleEndianHead)))
        return {TextEncoding::Utf16LE, ByteOrderMark::None};
    if (startsWith(start, QByteArrayView(Utf16BigEndianHead, sizeof Utf16BigEndianHead)))
        return {TextEncoding::Utf16BE, ByteOrderMark::None};
    return {};
}

DecodedInput decodeInput(QByteArrayView bytes, const AnsiCodePage &codePage)
{
    try {
        const InputEncoding encoding = detectInputEncoding(bytes);
        const QByteArrayView body = bytes.sliced(byteOrderMarkLength(encoding.mark));
        StreamDecoder decoder(encoding.encoding, codePage);
        decoder.reserve(body.size());
        decoder.feed(body, true);
        return finished(encoding, decoder);
    } catch (const std::bad_alloc &) {
        return failed(outOfMemory(QStringLiteral("the input")));
    }
}

DecodedInput decodeInputFile(const QString &path, const AnsiCodePage &codePage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(QStringLiteral("Cannot open ") + path + QStringLiteral(": ") + file.errorString());
    const auto readError = [&] {
        return failed(QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString());
    };
    try {
        // Room for a chunk and the up to three bytes of a sequence the previous chunk cut.
        QByteArray buffer(ChunkSize + 4, Qt::Uninitialized);
        qint64 got = file.read(buffer.data(), ChunkSize);
        if (got < 0)
            return readError();
        const InputEncoding encoding = detectInputEncoding(QByteArrayView(buffer.constData(), got));
        const qsizetype markLength = std::min<qsizetype>(byteOrderMarkLength(encoding.mark), got);
        StreamDecoder decoder(encoding.encoding, codePage);
        decoder.reserve(std::max<qint64>(file.size() - markLength, 0));

        qsizetype begin = markLength;
        qsizetype end = got;
        for (;;) {
            const bool last = got == 0;
            const qsizetype used = decoder.feed(QByteArrayView(buffer.constData() + begin, end - begin), last);
            if (last)
                break;
            const qsizetype left = end - begin - used;
            std::memmove(buffer.data(), buffer.constData() + begin + used, size_t(left));
            got = file.read(buffer.data() + left, ChunkSize);
            if (got < 0)
                return readError();
            begin = 0;
            end = left + got;
        }
        return finished(encoding, decoder);
    } catch (const std::bad_alloc &) {
        return failed(outOfMemory(path));
    }
}

struct IncrementalInput::State {
    QFile file;
    QByteArray buffer;
    qsizetype begin = 0;
    qsizetype end = 0;
    InputEncoding encoding;
    std::optional<StreamDecoder> decoder;
};

IncrementalInput::IncrementalInput(const QString &path, const AnsiCodePage &codePage) : m_state(new State)
{
    State &s = *m_state;
    s.file.setFileName(path);
    if (!s.file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = QStringLiteral("Cannot open ") + path + QStringLiteral(": ") + s.file.errorString();
        m_atEnd = true;
        return;
    }
    try {
        // Room for a chunk and the up to three bytes of a sequence the previous chunk cut.
        s.buffer = QByteArray(ChunkSize + 4, Qt::Uninitialized);
        const qint64 got = s.file.read(s.buffer.data(), ChunkSize);
        if (got < 0) {
            m_error = QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + s.file.errorString();
            m_atEnd = true;
            return;
        }
        s.encoding = detectInputEncoding(QByteArrayView(s.buffer.constData(), got));
        s.begin = std::min<qsizetype>(byteOrderMarkLength(s.encoding.mark), got);
        s.end = got;
        s.decoder.emplace(s.encoding.encoding, codePage);
        s.decoder->reserve(std::max<qint64>(s.file.size() - s.begin, 0));
    } catch (const std::bad_alloc &) {
        m_error = outOfMemory(path);
        m_atEnd = true;
    }
}

IncrementalInput::~IncrementalInput() { delete m_state; }

TextEncoding IncrementalInput::encoding() const { return m_state->encoding.encoding; }
ByteOrderMark IncrementalInput::mark() const { return m_state->encoding.mark; }
bool IncrementalInput::hadInvalidBytes() const { return m_state->decoder && m_state->decoder->hadInvalidBytes(); }
char16_t *IncrementalInput::chars() { return m_state->decoder ? m_state->decoder->data() : nullptr; }
qsizetype IncrementalInput::size() const { return m_state->decoder ? m_state->decoder->size() : 0; }

bool IncrementalInput::decodeMore()
{
    State &s = *m_state;
    if (m_atEnd)
        return m_error.isEmpty();
    const bool last = s.end == s.begin && s.file.atEnd();
    const qsizetype used = s.decoder->feed(QByteArrayView(s.buffer.constData() + s.begin, s.end - s.begin), last);
    if (last) {
        m_atEnd = true;
        return true;
    }
    const qsizetype left = s.end - s.begin - used;
    std::memmove(s.buffer.data(), s.buffer.constData() + s.begin + used, size_t(left));
    const qint64 got = s.file.read(s.buffer.data() + left, ChunkSize);
    if (got < 0) {
        m_error = QStringLiteral("Cannot read ") + s.file.fileName() + QStringLiteral(": ") + s.file.errorString();
        m_atEnd = true;
        return false;
    }
    s.begin = 0;
    s.end = left + got;
    if (got == 0) {
        // The rest, with any sequence the file cuts short, is decoded as the end.
        s.decoder->feed(QByteArrayView(s.buffer.constData(), s.end), true);
        m_atEnd = true;
    }
    return true;
}

qsizetype releasePassedText(char16_t *text, qsizetype from, qsizetype upTo)
{
    quintptr begin, end;
    if (!passedPages(text, from, upTo, begin, end))
        return from;
#ifdef MADV_DONTNEED
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
#endif
    return qsizetype((end - reinterpret_cast<quintptr>(text)) / sizeof(char16_t));
}

qsizetype IncrementalInput::recyclePassed(qsizetype from, qsizetype upTo)
{
    // Only a text far larger than the heap serves itself is sure to be a mapping of its own, which
    // the pages may leave: a smaller one may be carved from the heap and reused after it is freed.
    constexpr qsizetype ownMapping = qsizetype(64) * 1024 * 1024;
    if (!m_state->decoder)
        return from;
    char16_t *text = m_state->decoder->data();
    if (m_state->decoder->capacity() * qsizetype(sizeof(char16_t)) < ownMapping)
        return releasePassedText(text, from, upTo);
#if defined(__linux__) && defined(MREMAP_FIXED)
    quintptr begin, end;
    if (!passedPages(text, from, upTo, begin, end))
        return from;
    const auto base = reinterpret_cast<quintptr>(text);
    // Ahead of the decoding and inside the room reserved for the text; nothing there is written yet.
    const quintptr front = (base + quintptr(size()) * sizeof(char16_t) + page - 1) & ~(page - 1);
    const quintptr roomEnd = (base + quintptr(m_state->decoder->capacity()) * sizeof(char16_t)) & ~(page - 1);
    m_recycleAt = std::max(m_recycleAt, front);
    for (quintptr at = begin; at < end; at += page) {
        void *moved = MAP_FAILED;
        if (m_recycleAt + page <= roomEnd) {
            moved = mremap(reinterpret_cast<void *>(at), page, page, MREMAP_MAYMOVE | MREMAP_FIXED,
                           reinterpret_cast<void *>(m_recycleAt));
        }
        if (moved != MAP_FAILED) {
            m_recycleAt += page;
            // Fresh, empty memory where the page was, so that the text stays one whole mapping.
            mmap(reinterpret_cast<void *>(at), page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        } else {
            madvise(reinterpret_cast<void *>(at), page, MADV_DONTNEED);
        }
    }
    return qsizetype((end - base) / sizeof(char16_t));
#else
    return releasePassedText(text, from, upTo);
#endif
}

void IncrementalInput::release()
{
    m_state->decoder.reset();
    m_state->buffer = QByteArray();
    m_atEnd = true;
}

qsizetype replacementColumn(QStringView value) { return value.indexOf(QChar::ReplacementCharacter) + 1; }

bool logReplacementCharacters(QStringView value, MessageSink &sink)
{
    const qsizetype column = replacementColumn(value);
    if (column == 0)
        return false;
    sink.logMessage(QStringLiteral("~MUTFBAD2"), QStringLiteral("Column ") + QString::number(column));
    return true;
}

} // namespace telvor
