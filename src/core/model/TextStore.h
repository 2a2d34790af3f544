#pragma once

#include "SpanStore.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace telvor {

// A text kept in a TextStore, in eight bytes: where its characters are and, up to 65,534, how many
// (a longer text has its length stored before its characters). It reads as a string without
// allocating (toString refers to the stored characters) and is valid as long as the store's texts.
// A part of a stored text is a StoredText too, so an event's date can be a part of its lines.
class StoredText {
public:
    constexpr StoredText() = default;

    bool isEmpty() const { return m_bits == 0; }
    qsizetype size() const
    {
        const quint64 length = m_bits >> PointerBits;
        if (length != LongText)
            return qsizetype(length);
        quint32 stored;
        std::memcpy(&stored, chars() - PrefixUnits, sizeof stored);
        return qsizetype(stored);
    }
    QStringView view() const { return QStringView(chars(), size()); }
    QString toString() const
    {
        return m_bits ? QString::fromRawData(reinterpret_cast<const QChar *>(chars()), size()) : QString();
    }
    operator QString() const { return toString(); }
    operator QStringView() const { return view(); }

    // The part of length code units at `at`, when its length fits (see above); empty otherwise.
    StoredText part(qsizetype at, qsizetype length) const
    {
        if (length <= 0 || length >= qsizetype(LongText) || at < 0 || at + length > size())
            return StoredText();
        return StoredText(chars() + at, length);
    }

    friend bool operator==(const StoredText &a, QStringView b) { return a.view() == b; }
    friend bool operator!=(const StoredText &a, QStringView b) { return a.view() != b; }
    friend bool operator==(const StoredText &a, const QString &b) { return a.view() == QStringView(b); }
    friend bool operator!=(const StoredText &a, const QString &b) { return a.view() != QStringView(b); }
    friend bool operator==(const StoredText &a, const StoredText &b) { return a.view() == b.view(); }

private:
    friend class TextStore;
    static constexpr int PointerBits = 48; // user-space addresses on 64-bit Linux
    static constexpr quint64 PointerMask = (quint64(1) << PointerBits) - 1;
    static constexpr quint64 LongText = 0xFFFF;
    static constexpr qsizetype PrefixUnits = 2; // a quint32 length in two code units

    StoredText(const char16_t *chars, qsizetype length)
        : m_bits(reinterpret_cast<quintptr>(chars) | (quint64(std::min<qsizetype>(length, LongText)) << PointerBits))
    {
        Q_ASSERT((reinterpret_cast<quintptr>(chars) & ~PointerMask) == 0);
    }
    const char16_t *chars() const { return reinterpret_cast<const char16_t *>(quintptr(m_bits & PointerMask)); }

    quint64 m_bits = 0;
};
static_assert(sizeof(void *) == 8, "StoredText packs a 48-bit address");

// Text kept for the lifetime of a model, packed into large blocks: the event lines of a load are
// millions of short texts, and one string allocation each would cost more than the text itself.
// keep() returns a QString that refers to the stored characters without owning them
// (QString::fromRawData): it reads like any string, and changing a copy of it makes a copy of its
// own. Such a string must not be used after the store is cleared with its model.
class TextStore {
public:
    TextStore() = default;
    TextStore(const TextStore &) = delete;
    TextStore &operator=(const TextStore &) = delete;

    QString keep(QStringView text) { return store(text).toString(); }

    // text kept as a StoredText; a text of 2^32 code units or more is cut there.
    StoredText store(QStringView text)
    {
        if (text.isEmpty())
            return StoredText();
        const qsizetype size = std::min<qsizetype>(text.size(), std::numeric_limits<quint32>::max());
        const qsizetype prefix = size >= qsizetype(StoredText::LongText) ? StoredText::PrefixUnits : 0;
        char16_t *target = room(prefix + size);
        if (prefix) {
            const quint32 length = quint32(size);
            std::memcpy(target, &length, sizeof length);
        }
        std::copy(text.utf16(), text.utf16() + size, target + prefix);
        return StoredText(target + prefix, size);
    }

    void clear() { m_chars.clear(); }

    // Bytes held, for diagnostics.
    qsizetype bytes() const { return qsizetype(m_chars.held()); }

private:
    char16_t *room(qsizetype units) { return m_chars.take(units); }

    SpanStore<char16_t, 16 * 1024> m_chars;
};

} // namespace telvor
