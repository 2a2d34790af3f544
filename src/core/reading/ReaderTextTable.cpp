#include "ReaderTextTable.h"

#include "texts/CustomTextTable.h"

#include <cstring>

namespace telvor {

namespace {

// Looks a tag up without copying it; only a tag that is new to the table is copied into it.
QString lookupKey(QStringView tag)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(tag.data()), tag.size());
}

// Packs up to four code units into a word, zero beyond them (the length tells padding from units).
inline quint64 packUnits(const char16_t *units, qsizetype count)
{
    quint64 word = 0;
    if (count >= 4) {
        std::memcpy(&word, units, sizeof word);
        return word;
    }
    for (qsizetype i = 0; i < count; ++i)
        word |= quint64(units[i]) << (16 * i);
    return word;
}

// "DATE", "_MILT.DATE" and "HEAD.DATE" differ in their first eight units or in their length.
inline unsigned cacheIndex(quint64 low, quint64 high, qsizetype size)
{
    const quint64 hash = (low ^ (high * 0x9E3779B97F4A7C15ull) ^ quint64(size)) * 0xFF51AFD7ED558CCDull;
    return unsigned(hash >> 55); // of 512 slots
}

} // namespace

// Looks the packed units up in the cache; a tag longer than eight units also compares its name. The
// slot where the search ended is where an uncached tag goes.
Q_ALWAYS_INLINE TTagInfo *ReaderTextTable::probe(QStringView tag, quint64 low, quint64 high, unsigned &index) const
{
    index = cacheIndex(low, high, tag.size());
    for (const CacheSlot *slot = &m_cache[index]; slot->entry; slot = &m_cache[index]) {
        if (slot->low == low && slot->high == high && slot->size == tag.size()
            && (tag.size() <= 8 || QStringView(slot->entry->TagName) == tag))
            return slot->entry;
        index = (index + 1) & (cacheSize - 1);
    }
    return nullptr;
}

// Every line comes here. Tags of up to eight units are told apart by their packed units alone; the
// rest ("_MILT.DATE", "HEAD._EXTENDED_LOCATIONS") go out of line, so that the common lookup saves no
// register for a name comparison.
Q_ALWAYS_INLINE TTagInfo *ReaderTextTable::findTag(QStringView tag)
{
    if (tag.size() > 8)
        return findLongTag(tag);
    const quint64 low = packUnits(tag.utf16(), tag.size());
    const quint64 high = tag.size() > 4 ? packUnits(tag.utf16() + 4, tag.size() - 4) : 0;
    unsigned index;
    if (TTagInfo *entry = probe(tag, low, high, index))
        return entry;
    return findUncached(tag, index, low, high);
}

Q_NEVER_INLINE TTagInfo *ReaderTextTable::findLongTag(QStringView tag)
{
    const quint64 low = packUnits(tag.utf16(), 4);
    const quint64 high = packUnits(tag.utf16() + 4, 4);
    unsigned index;
    if (TTagInfo *entry = probe(tag, low, high, index))
        return entry;
    return findUncached(tag, index, low, high);
}

Q_DECL_COLD_FUNCTION Q_NEVER_INLINE TTagInfo *ReaderTextTable::findUncached(QStringView tag, unsigned freeSlot,
                                                                            quint64 low, quint64 high)
{
    PTagInfo entry = m_table.find(lookupKey(tag));
    if (!entry)
        entry = m_table.addTag(tag.toString());
    if (m_cached < cacheSize / 2) {
        m_cache[freeSlot] = CacheSlot{low, high, tag.size(), entry};
        ++m_cached;
    }
    return entry;
}

void ReaderTextTable::clearCache()
{
    for (CacheSlot &slot : m_cache)
        slot = CacheSlot();
    m_cached = 0;
}

const QString &ReaderTextTable::countTag(QStringView tag, Use use)
{
    PTagInfo entry = findTag(tag);
    countUse(*entry, use);
    return entry->TagDescription;
}

QString ReaderTextTable::describeTag(QStringView tag, bool *known) const
{
    const TTagInfo *entry = static_cast<const CustomTextTable &>(m_table).find(lookupKey(tag));
    *known = entry != nullptr;
    return entry ? entry->TagDescription : QString();
}

QString ReaderTextTable::customText(const QString &key) const { return m_table.GetCustomText(key); }

const TextSource &ReaderTextTable::textSource() const { return m_table; }

bool ReaderTextTable::findMessage(const QString &key, QString *text, QString *action) const
{
    const TTagInfo *entry = static_cast<const CustomTextTable &>(m_table).find(key);
    if (!entry)
        return false;
    *text = entry->TagText;
    *action = entry->TagDescription;
    return true;
}

int ReaderTextTable::countMessage(const QString &key)
{
    PTagInfo entry = m_table.find(key);
    return entry ? ++entry->NumData : 0;
}

bool ReaderTextTable::messageCapOn() const { return m_table.IsCustomTextPrinted(QStringLiteral("~XLOGMAX")); }

} // namespace telvor
