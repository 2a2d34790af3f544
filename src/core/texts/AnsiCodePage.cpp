/*
 * Converts between the bytes of a named code page and UTF-16 through ICU. Loading a page probes
 * all 256 bytes once; a single-byte page then works from the two tables built there, without ICU.
 * A multi-byte page keeps only the converter's name, and each encode call or Decoder opens a
 * converter of its own, because a converter carries state and the shared page data must stay
 * constant. Loading and encoding stop at what cannot be converted, while decoding goes on with
 * U+FFFD.
 */
#include "AnsiCodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace telvor {

namespace {

struct ConverterCloser {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openConverter(const char *name)
{
    UErrorCode error = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name, &error);
    if (U_FAILURE(error)) {
        if (converter)
            ucnv_close(converter);
        return {};
    }
    return ConverterPtr(converter);
}

// Bytes a page cannot read become U+FFFD, as in every other decoding of ours; ICU's own substitute
// is U+001A for some pages.
void substituteReplacementCharacter(const void *, UConverterToUnicodeArgs *args, const char *, int32_t,
                                    UConverterCallbackReason reason, UErrorCode *error)
{
    // The reasons above UCNV_IRREGULAR are reset, close and clone notices, which come with no
    // bytes to replace.
    if (reason > UCNV_IRREGULAR)
        return;
    static constexpr UChar replacement = 0xFFFD;
    *error = U_ZERO_ERROR;
    // The error had to be cleared first: ICU goes on converting after a callback only when the
    // callback leaves no failure behind.
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, error);
}

// QChar and char16_t have the same layout. The pointer is good only until the string is resized,
// so callers fetch it again after each resize.
char16_t *writePointer(QString &text, qsizetype at) { return reinterpret_cast<char16_t *>(text.data()) + at; }

} // namespace

struct AnsiCodePage::Data {
    QByteArray converterName;
    bool singleByte = false;
    // Single-byte pages: the character of every byte, and the way back for the characters that are not
    // their own byte, sorted by character.
    std::array<char16_t, 256> toUnicode{};
    // Bytes that read as U+FFFD are left out, so an unreadable byte has no way back and
    // byteOf(0xFFFD) gives -1.
    std::vector<std::pair<char16_t, quint8>> fromUnicode;
};

// Reads every byte alone through the converter; refuses pages that do not read ASCII as ASCII.
std::shared_ptr<const AnsiCodePage::Data> AnsiCodePage::load(const QByteArray &name)
{
    ConverterPtr converter = openConverter(name.constData());
    if (!converter)
        return {};
    auto data = std::make_shared<Data>();
    // One check after the calls is enough, because ICU functions do nothing when handed an error
    // that is already a failure.
    UErrorCode error = U_ZERO_ERROR;
    data->converterName = ucnv_getName(converter.get(), &error);
    data->singleByte = ucnv_getMinCharSize(converter.get()) == 1 && ucnv_getMaxCharSize(converter.get()) == 1;
    // With ICU's default callback an unreadable byte would come back as a substitute character and
    // pass for a successful reading.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error))
        return {};

    for (int byte = 0; byte < 256; ++byte) {
        ucnv_resetToUnicode(converter.get());
        const char in = char(byte);
        // Room for more than one unit, so that a byte giving several is seen by its length and not
        // accepted as one character.
        UChar out[4];
        error = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(converter.get(), out, 4, &in, 1, &error);
        const bool oneCharacter = U_SUCCESS(error) && length == 1;
        // The IBM pages swap a few control characters (1A, 1C, 7F); what matters is that printable
        // ASCII and the line structure read as themselves.
        const bool needed = (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
        // Checked for multi-byte pages too. Their lead bytes fail alone, which does no harm
        // because they are not among the needed ones.
        if (needed && !(oneCharacter && out[0] == byte))
            return {};
        if (data->singleByte)
            data->toUnicode[byte] = oneCharacter ? out[0] : u'\xFFFD';
    }
    if (data->singleByte) {
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t c = data->toUnicode[byte];
            if (c != byte && c != u'\xFFFD')
                data->fromUnicode.emplace_back(c, quint8(byte));
        }
        // Entries were added in byte order and the sort is stable, so if bytes 0x80 and 0x90 read
        // as the same character, 0x80 stays first and is the one byteOf finds.
        std::stable_sort(data->fromUnicode.begin(), data->fromUnicode.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    }
    return data;
}

// Only for a broken ICU installation: Latin-1, which needs no data.
std::shared_ptr<const AnsiCodePage::Data> AnsiCodePage::latin1()
{
    auto data = std::make_shared<Data>();
    data->converterName = "ISO-8859-1";
    data->singleByte = true;
    for (int byte = 0; byte < 256; ++byte)
        data->toUnicode[byte] = char16_t(byte);
    // fromUnicode stays empty, since every character here is its own byte; byteOf gives -1 from
    // U+0100 up.
    return data;
}

// The data must not be null: the methods use it unchecked. Both factories see to that, one by
// falling back to latin1, the other by returning nothing.
AnsiCodePage::AnsiCodePage(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}

AnsiCodePage AnsiCodePage::standard()
{
    // Loaded once, on the first call; the initialization of a local static is thread-safe, and
    // later calls copy only the shared pointer.
    static const AnsiCodePage page([] {
        auto data = load(QByteArrayLiteral("windows-1252"));
        return data ? data : latin1();
    }());
    return page;
}

std::optional<AnsiCodePage> AnsiCodePage::fromName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    auto data = load(name.trimmed().toLatin1());
    if (!data)
        return std::nullopt;
    return AnsiCodePage(std::move(data));
}

QString AnsiCodePage::name() const { return QString::fromLatin1(m_data->converterName); }

bool AnsiCodePage::isSingleByte() const { return m_data->singleByte; }

int AnsiCodePage::byteOf(char16_t c) const
{
    const Data &data = *m_data;
    if (!data.singleByte)
        return -1;
    // Characters that are their own byte are not in fromUnicode, so they must be tested first. In
    // Windows-1252 'A' (0x41) ends here, while U+20AC goes on to the search and gives 0x80.
    if (c < 256 && data.toUnicode[c] == c)
        return c;
    const auto found = std::lower_bound(data.fromUnicode.begin(), data.fromUnicode.end(), c,
                                        [](const auto &entry, char16_t key) { return entry.first < key; });
    return found != data.fromUnicode.end() && found->first == c ? found->second : -1;
}

bool AnsiCodePage::encode(QStringView text, QByteArray &out) const
{
    if (m_data->singleByte) {
        out.resize(text.size());
        char *dst = out.data();
        for (const QChar c : text) {
            const int byte = byteOf(c.unicode());
            if (byte < 0)
                return false;
            *dst++ = char(byte);
        }
        return true;
    }
    ConverterPtr converter = openConverter(m_data->converterName.constData());
    if (!converter)
        return false;
    UErrorCode error = U_ZERO_ERROR;
    // Without the stop callback ICU would write a substitute for a character the page lacks and
    // report success.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    // A worst case, cut to the real length below: for 5 UTF-16 units and at most 2 bytes per
    // character the macro gives (5 + 10) × 2 = 30 bytes.
    const qsizetype capacity = UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter.get()));
    if (U_FAILURE(error) || capacity > std::numeric_limits<int32_t>::max())
        return false;
    out.resize(capacity);
    const int32_t length = ucnv_fromUChars(converter.get(), out.data(), int32_t(capacity), text.utf16(),
                                           int32_t(text.size()), &error);
    if (U_FAILURE(error))
        return false;
    out.truncate(length);
    return true;
}

QString AnsiCodePage::decode(QByteArrayView bytes) const
{
    QString text;
    text.reserve(bytes.size() + 16);
    Decoder(*this).decode(bytes, true, text);
    return text;
}

// Shares the page's data, so a decoder may outlive the page it was made from. The converter holds
// the bytes of a split character between calls, so one decoder serves one stream at a time.
struct AnsiCodePage::Decoder::State {
    std::shared_ptr<const Data> data;
    ConverterPtr converter; // multi-byte pages only
};

AnsiCodePage::Decoder::Decoder(const AnsiCodePage &page) : m_state(std::make_unique<State>())
{
    m_state->data = page.m_data;
    if (!page.m_data->singleByte) {
        m_state->converter = openConverter(page.m_data->converterName.constData());
        UErrorCode error = U_ZERO_ERROR;
        if (m_state->converter)
            ucnv_setToUCallBack(m_state->converter.get(), substituteReplacementCharacter, nullptr, nullptr, nullptr,
                                &error);
    }
}

// Defined here because unique_ptr can delete State only where the type is complete.
AnsiCodePage::Decoder::~Decoder() = default;

void AnsiCodePage::Decoder::decode(QByteArrayView chunk, bool last, QString &out)
{
    const qsizetype start = out.size();
    if (m_state->data->singleByte) {
        // Existing text in the output is kept; the new characters are written after it, one per
        // byte.
        out.resize(start + chunk.size());
        const auto &table = m_state->data->toUnicode;
        char16_t *dst = writePointer(out, start);
        for (const char byte : chunk)
            *dst++ = table[quint8(byte)];
        return;
    }
    if (!m_state->converter) {
        // The converter could not be opened: each byte becomes one U+FFFD, so the text is
        // unreadable but not silently shortened.
        out.append(QString(chunk.size(), QChar::ReplacementCharacter));
        return;
    }
    // A multi-byte page gives at most one UTF-16 unit per byte for the pages in use; the loop copes
    // with any other by asking for more room.
    const char *src = chunk.data();
    const char *const srcEnd = src + chunk.size();
    qsizetype room = chunk.size() + 16;
    for (;;) {
        const qsizetype used = out.size();
        out.resize(used + room);
        UChar *dst = writePointer(out, used);
        UChar *const dstBegin = writePointer(out, 0);
        UErrorCode error = U_ZERO_ERROR;
        // Moves src and dst past what was converted. With last false, an incomplete character at
        // the end stays in the converter for the next chunk.
        ucnv_toUnicode(m_state->converter.get(), &dst, dst + room, &src, srcEnd, nullptr, last, &error);
        // Drops the unused room: after 100 bytes that gave 60 characters, 56 of the 116 added
        // places go.
        out.truncate(dst - dstBegin);
        if (error != U_BUFFER_OVERFLOW_ERROR)
            break;
        // ICU may hold converted characters that did not fit even when no source bytes are left,
        // so the extra 16 also guarantees room for those.
        room = (srcEnd - src) + 16;
    }
}

} // namespace telvor
