#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <memory>
#include <vector>

namespace telvor {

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

    QString keep(QStringView text)
    {
        if (text.isEmpty())
            return QString();
        const qsizetype size = text.size();
        if (size > BlockLength / 4) {
            // A long text gets a block of its own, so that no block is left mostly empty.
            m_large.emplace_back(new char16_t[size_t(size)]);
            std::copy(text.utf16(), text.utf16() + size, m_large.back().get());
            m_bytes += size * qsizetype(sizeof(char16_t));
            return QString::fromRawData(reinterpret_cast<const QChar *>(m_large.back().get()), size);
        }
        if (m_used + size > BlockLength) {
            m_blocks.emplace_back(new char16_t[BlockLength]);
            m_used = 0;
            m_bytes += BlockLength * qsizetype(sizeof(char16_t));
        }
        char16_t *target = m_blocks.back().get() + m_used;
        std::copy(text.utf16(), text.utf16() + size, target);
        m_used += size;
        return QString::fromRawData(reinterpret_cast<const QChar *>(target), size);
    }

    void clear()
    {
        m_blocks.clear();
        m_large.clear();
        m_used = BlockLength;
        m_bytes = 0;
    }

    // Bytes held, for diagnostics.
    qsizetype bytes() const { return m_bytes; }

private:
    static constexpr qsizetype BlockLength = 128 * 1024; // characters
    std::vector<std::unique_ptr<char16_t[]>> m_blocks;
    std::vector<std::unique_ptr<char16_t[]>> m_large;
    qsizetype m_used = BlockLength;
    qsizetype m_bytes = 0;
};

} // namespace telvor
