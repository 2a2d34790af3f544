#include "CustomTextTable.h"

#include "LanguageRows.h"
#include "BuiltinCustomTexts.h"
#include "BuiltinTags.h"

namespace telvor {

namespace {

const QString kUnknownDescription = QStringLiteral("XXX");

// Guards against a row source that never reports a missing name.
constexpr int kMaxLanguageRows = 1000000;

void registerRows(CustomTextTable &table, std::span<const BuiltinTextRow> rows)
{
    for (const BuiltinTextRow &row : rows)
        table.RegisterCustomText(QString::fromUtf8(row.key), QString::fromUtf8(row.text), row.print,
                                 QString::fromUtf8(row.description));
}

} // namespace

CustomTextTable::CustomTextTable() { m_entries.reserve(InitialCapacity); }

CustomTextTable::~CustomTextTable() = default;

PTagInfo CustomTextTable::insertNew(const QString &key)
{
    auto entry = std::make_unique<TTagInfo>();
    entry->TagName = key;
    PTagInfo p = entry.get();
    m_entries.emplace(key, std::move(entry));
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
    e->TagText = text;
    e->TagPrint = print;
    return e;
}

QString CustomTextTable::GetCustomText(const QString &key) const
{
    const TTagInfo *e = find(key);
    return e ? e->TagText : key;
}

QString CustomTextTable::GetDefaultCustomText(const QString &key) const
{
    const TTagInfo *e = find(key);
    return e ? e->DefaultTagText : QString();
}

bool CustomTextTable::IsCustomTextPrinted(const QString &key) const
{
    const TTagInfo *e = find(key);
    return e ? e->TagPrint : true;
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
    if (m_language)
        applyLanguageRows(*m_language);
}

const ReportSettings &CustomTextTable::PrepareReportTexts()
{
    m_settings = deriveReportSettings(*this);
    return m_settings;
}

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
}

void CustomTextTable::setLanguageRows(std::shared_ptr<const LanguageRows> rows) { m_language = std::move(rows); }

void CustomTextTable::applyLanguageRows(const LanguageRows &rows)
{
    for (const QString &section : {QStringLiteral("Tag"), QStringLiteral("ReportOptions")}) {
        for (int n = 1; n <= kMaxLanguageRows; ++n) {
            const QString number = QString::number(n);
            const std::optional<QString> name = rows.value(section, QStringLiteral("Name") + number);
            if (!name || name->isEmpty())
                break;
            const std::optional<QString> text = rows.value(section, QStringLiteral("Text") + number);
            if (!text || text->isEmpty())
                continue;
            SetCustomText(*name, *text, IsCustomTextPrinted(*name));
        }
    }
}

PTagInfo CustomTextTable::find(const QString &key)
{
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second.get();
}

const TTagInfo *CustomTextTable::find(const QString &key) const
{
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second.get();
}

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
    for (auto &[key, e] : m_entries) {
        e->PrevRecords = e->NumRecords;
        e->PrevPointers = e->NumPointers;
        e->PrevData = e->NumData;
    }
}

void CustomTextTable::resetCounts()
{
    for (auto &[key, e] : m_entries) {
        e->PrevRecords = e->PrevPointers = e->PrevData = 0;
        e->NumRecords = e->NumPointers = e->NumData = 0;
    }
}

} // namespace telvor
