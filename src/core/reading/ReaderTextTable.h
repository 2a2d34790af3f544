#pragma once

#include "MessageCatalog.h"
#include "TagRegistry.h"

namespace telvor {

class CustomTextTable;

// The keyed text table as the reader sees it: tags are counted in it, message texts and their counts
// come from it.
class ReaderTextTable final : public TagRegistry, public MessageCatalog {
public:
    explicit ReaderTextTable(CustomTextTable &table) : m_table(table) {}
    CustomTextTable &table() { return m_table; }
    // Forgets the cached entries: call it whenever the table may have been rebuilt or grown since
    // the last read (the load driver does, at the start of every run).
    void clearCache();

    const QString &countTag(QStringView tag, Use use) override;
    QString describeTag(QStringView tag, bool *known) const override;
    QString customText(const QString &key) const override;
    const TextSource &textSource() const override;

    bool findMessage(const QString &key, QString *text, QString *action) const override;
    int countMessage(const QString &key) override;
    bool messageCapOn() const override;

private:
    struct TTagInfo *findTag(QStringView tag);
    struct TTagInfo *probe(QStringView tag, quint64 low, quint64 high, unsigned &index) const;
    struct TTagInfo *findLongTag(QStringView tag);
    struct TTagInfo *findUncached(QStringView tag, unsigned freeSlot, quint64 low, quint64 high);

    CustomTextTable &m_table;
    // A cache in front of the table: a file uses few distinct tags, and every line looks one up. A
    // slot holds the tag's first eight code units packed into two words, so that a lookup compares
    // words instead of following the entry's name; longer tags compare their name as well. Slots are
    // filled in first-come order and stay put until clearCache(); once
    // half of them are taken, further tags are looked up in the table directly.
    struct CacheSlot {
        quint64 low = 0;   // code units 0-3
        quint64 high = 0;  // code units 4-7
        qsizetype size = -1;
        struct TTagInfo *entry = nullptr;
    };
    static constexpr int cacheSize = 512; // as cacheIndex gives
    CacheSlot m_cache[cacheSize];
    int m_cached = 0;
};

} // namespace telvor
