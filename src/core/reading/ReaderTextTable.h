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

    const QString &countTag(QStringView tag, Use use) override;
    QString describeTag(QStringView tag, bool *known) const override;
    QString customText(const QString &key) const override;
    const TextSource &textSource() const override;

    bool findMessage(const QString &key, QString *text, QString *action) const override;
    int countMessage(const QString &key) override;
    bool messageCapOn() const override;

private:
    struct TTagInfo *findTag(QStringView tag);

    CustomTextTable &m_table;
    // A small direct-mapped cache in front of the table: a file uses few distinct tags, and every
    // line looks one up. Entries stay put until the table is cleared, which no read does.
    struct CacheSlot {
        QString tag;
        struct TTagInfo *entry = nullptr;
    };
    static constexpr int cacheSize = 256;
    CacheSlot m_cache[cacheSize];
};

} // namespace telvor
