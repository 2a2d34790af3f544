/*
 * Keeps tags and custom texts in one map that owns the entries, with a flat hash index of pointers
 * beside it for lookups. Registration fills in built-in rows without disturbing texts in force;
 * SetCustomText overrides the texts in force without touching a known entry's defaults. The order
 * is tags, date words, custom texts, then language rows, as rebuild does it, and
 * PrepareReportTexts afterwards, since the settings are derived from the texts in force at that
 * moment. Map and index must change together.
 */
#include "CustomTextTable.h"

#include "LanguageRows.h"
#include "BuiltinCustomTexts.h"
#include "BuiltinTags.h"

#include <bit>
#include <utility>

namespace telvor {

namespace {

const QString kUnknownDescription = QStringLiteral("XXX");

// Guards against a row source that never reports a missing name.
constexpr int kMaxLanguageRows = 1000000;

void registerRows(CustomTextTable &table, std::span<const BuiltinTextRow> rows)
{
    // Where a key occurs twice in a fresh table, the first row's text comes into force and the
    // last row's becomes the default.
    for (const BuiltinTextRow &row : rows)
        table.RegisterCustomText(QString::fromUtf8(row.key), QString::fromUtf8(row.text), row.print,
                                 QString::fromUtf8(row.description));
}

} // namespace

CustomTextTable::CustomTextTable()
{
    m_entries.reserve(InitialCapacity);
    // find needs an index with free places even while the table is empty, because its mask is the
    // size less one.
    resetIndex();
}

CustomTextTable::~CustomTextTable() = default;

// The key must not be in the table yet: the map would refuse the second entry and destroy it,
// leaving the index with a dangling pointer. The entry goes into the map first because addToIndex
// counts it there.
PTagInfo CustomTextTable::insertNew(const QString &key)
{
    auto entry = std::make_unique<TTagInfo>();
    entry->TagName = key;
    PTagInfo p = entry.get();
    m_entries.emplace(key, std::move(entry));
    addToIndex(p);
    return p;
}

PTagInfo CustomTextTable::RegisterCustomText(const QString &key, const QString &text, bool print,
                                             const QString &description)
{
    PTagInfo e = find(key);
    if (!e) {
        e = insertNew(key);
        e->TagText = text;
        e->TagPrint = print;
    }
    e->DefaultTagText = text;
    e->DefaultTagPrint = print;
    e->TagDescription = description;
    return e;
}

PTagInfo CustomTextTable::SetCustomText(const QString &key, const QString &text, bool print)
{
    PTagInfo e = find(key);
    if (!e) {
        e = insertNew(key);
        e->DefaultTagText = text.startsWith(QLatin1Char('_')) ? text.mid(1) : text;
        e->DefaultTagPrint = true;
        e->TagDescription = kUnknownDescription;
    }
    // A known entry keeps its defaults and description. For a new key with text "_ABC", the text
    // in force is "_ABC" and the default "ABC".
    e->TagText = text;
    e->TagPrint = print;
    return e;
}

QString CustomTextTable::GetCustomText(QStringView key) const
{
    const TTagInfo *e = find(key);
    return e ? e->TagText : key.toString();
}

QString CustomTextTable::GetDefaultCustomText(QStringView key) const
{
    const TTagInfo *e = find(key);
    return e ? e->DefaultTagText : QString();
}

bool CustomTextTable::IsCustomTextPrinted(QStringView key) const
{
    const TTagInfo *e = find(key);
    return e ? e->TagPrint : true;
}

TextEntry CustomTextTable::textEntry(QStringView key) const
{
    const TTagInfo *e = find(key);
    return e ? TextEntry{e->TagText, e->TagPrint} : TextEntry{key.toString(), true};
}

void CustomTextTable::RegisterTags()
{
    m_entries.reserve(InitialCapacity);
    for (const BuiltinRowGroup &group : builtinTagGroups())
        registerRows(*this, group.rows);
    registerRows(*this, builtinDateWords());
}

void CustomTextTable::RegisterCustomTexts()
{
    for (const BuiltinRowGroup &group : builtinCustomTextGroups())
        registerRows(*this, group.rows);
    // Must come after the rows. For a key not yet registered the print flag would be taken as
    // true, and registration would then keep it even where the row says false.
    if (m_language)
        applyLanguageRows(*m_language);
}

const ReportSettings &CustomTextTable::PrepareReportTexts()
{
    m_settings = deriveReportSettings(*this);
    return m_settings;
}

// Pointers to entries become invalid and all counts are lost. The language stays, and
// reportSettings() keeps its old values until PrepareReportTexts runs again.
void CustomTextTable::rebuild()
{
    clear();
    RegisterTags();
    RegisterCustomTexts();
}

void CustomTextTable::clear()
{
    m_entries.clear();
    m_entries.reserve(InitialCapacity);
    resetIndex();
}

// Takes effect at the next RegisterCustomTexts. Texts of an earlier language stay in force unless
// the new rows replace them, so a full switch needs rebuild.
void CustomTextTable::setLanguageRows(std::shared_ptr<const LanguageRows> rows) { m_language = std::move(rows); }

void CustomTextTable::applyLanguageRows(const LanguageRows &rows)
{
    for (const QString &section : {QStringLiteral("Tag"), QStringLiteral("ReportOptions")}) {
        for (int n = 1; n <= kMaxLanguageRows; ++n) {
            const QString number = QString::number(n);
            const std::optional<QString> name = rows.value(section, QStringLiteral("Name") + number);
            // A gap in the numbering ends the section: with Name1 and Name3 but no Name2, row 3 is
            // not read.
            if (!name || name->isEmpty())
                break;
            const std::optional<QString> text = rows.value(section, QStringLiteral("Text") + number);
            if (!text || text->isEmpty())
                continue;
            SetCustomText(*name, *text, IsCustomTextPrinted(*name));
        }
    }
}

size_t CustomTextTable::indexHash(QStringView key) noexcept
{
    // FNV-1a over the code units: the keys are short, and this is much cheaper than a keyed hash.
    size_t hash = 14695981039346656037ULL;
    for (const QChar c : key) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}

void CustomTextTable::resetIndex()
{
    // 2 × 800 rounded up to a power of two gives 2048 places, so the first growth comes with entry
    // 1025.
    m_index.assign(std::bit_ceil(size_t(2 * InitialCapacity)), IndexSlot{});
}

void CustomTextTable::addToIndex(TTagInfo *entry)
{
    if (2 * m_entries.size() > m_index.size()) {
        // Grow to keep at most half the places taken, and place every entry anew.
        std::vector<IndexSlot> old(2 * m_index.size());
        old.swap(m_index);
        // The stored hashes spare hashing the keys again. Only the mask changes: a hash of 3000
        // started at place 952 of 2048 and now starts at 3000 of 4096.
        for (const IndexSlot &slot : old) {
            if (!slot.entry)
                continue;
            const size_t mask = m_index.size() - 1;
            size_t at = slot.hash & mask;
            while (m_index[at].entry)
                at = (at + 1) & mask;
            m_index[at] = slot;
        }
    }
    const size_t hash = indexHash(entry->TagName);
    const size_t mask = m_index.size() - 1;
    size_t at = hash & mask;
    while (m_index[at].entry)
        at = (at + 1) & mask;
    m_index[at] = {hash, entry};
}

PTagInfo CustomTextTable::find(QStringView key)
{
    return const_cast<PTagInfo>(std::as_const(*this).find(key));
}

const TTagInfo *CustomTextTable::find(QStringView key) const
{
    const size_t hash = indexHash(key);
    const size_t mask = m_index.size() - 1;
    // Ends because at least half the places are free. A free place proves the key absent, which
    // holds only as long as entries are not removed singly; that would break the probe chains.
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const IndexSlot &slot = m_index[at];
        if (!slot.entry)
            return nullptr;
        // Comparing hashes first avoids most string comparisons; the key itself must still match,
        // since different keys can share a hash.
        if (slot.hash == hash && slot.entry->TagName == key)
            return slot.entry;
    }
}

// "HEAD._ABC" gives "ABC" and "HEAD.SOUR" gives "SOUR"; only one underscore is removed.
QString CustomTextTable::tagDisplayText(const QString &tag)
{
    QString text = tag.startsWith(QLatin1String("HEAD.")) ? tag.mid(5) : tag;
    if (text.startsWith(QLatin1Char('_')))
        text.remove(0, 1);
    return text;
}

PTagInfo CustomTextTable::addTag(const QString &tag)
{
    if (PTagInfo e = find(tag))
        return e;
    return SetCustomText(tag, tagDisplayText(tag), true);
}

PTagInfo CustomTextTable::countTag(const QString &tag, TagUse use)
{
    PTagInfo e = addTag(tag);
    countUse(*e, use);
    return e;
}

void CustomTextTable::rememberCounts()
{
    // The current counts are not cleared, so they go on growing from the remembered values.
    for (auto &[key, e] : m_entries) {
        e->PrevRecords = e->NumRecords;
        e->PrevPointers = e->NumPointers;
        e->PrevData = e->NumData;
    }
}

// The entries themselves stay, so a tag met before the reload remains in the table with zero
// counts.
void CustomTextTable::resetCounts()
{
    for (auto &[key, e] : m_entries) {
        e->PrevRecords = e->PrevPointers = e->PrevData = 0;
        e->NumRecords = e->NumPointers = e->NumData = 0;
    }
}

} // namespace telvor
