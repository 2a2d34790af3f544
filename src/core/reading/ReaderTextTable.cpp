#include "ReaderTextTable.h"

#include "report/CustomTextTable.h"

#include <algorithm>

namespace telvor {

namespace {

// Looks a tag up without copying it; only a tag that is new to the table is copied into it.
QString lookupKey(QStringView tag)
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(tag.data()), tag.size());
}

inline unsigned cacheIndex(QStringView tag)
{
    // FNV-1a over the tag: tags are short, and "DATE", "_MILT.DATE" and "HEAD.DATE" must not collide.
    unsigned h = 2166136261u;
    for (QChar c : tag)
        h = (h ^ c.unicode()) * 16777619u;
    return (h ^ (h >> 8)) & 255u;
}

} // namespace

TTagInfo *ReaderTextTable::findTag(QStringView tag)
{
    CacheSlot &slot = m_cache[cacheIndex(tag)];
    if (slot.entry && slot.tag.size() == tag.size()
        && std::equal(tag.begin(), tag.end(), slot.tag.constData()))
        return slot.entry;
    PTagInfo entry = m_table.find(lookupKey(tag));
    if (!entry)
        entry = m_table.addTag(tag.toString());
    slot.tag = entry->TagName;
    slot.entry = entry;
    return entry;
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
