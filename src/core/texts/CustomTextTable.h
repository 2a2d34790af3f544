#pragma once

#include "ReportSettings.h"
#include "TagInfo.h"
#include "TextSource.h"

#include <QHashFunctions>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace telvor {

class LanguageRows;

// The keyed text table: one map from key to entry shared by the GEDCOM tags ("BIRT", "HEAD.SOUR")
// and the custom texts (keys beginning "~" or "$"). Keys compare exactly (ordinal, case-sensitive).
// Entries are never removed one by one: clear() frees them all. Pointers to entries stay valid
// until clear() or destruction. No operation fails or throws; unknown keys have fixed answers.
class CustomTextTable final : public TextSource {
public:
    static constexpr int InitialCapacity = 800;

    CustomTextTable();
    ~CustomTextTable() override;
    CustomTextTable(const CustomTextTable &) = delete;
    CustomTextTable &operator=(const CustomTextTable &) = delete;

    // Registers a built-in entry. A new key gets text and print flag as both default and in force,
    // the description and zero counts. For a known key only the default text, the default print
    // flag and the description are replaced; the text and print flag in force are kept.
    PTagInfo RegisterCustomText(const QString &key, const QString &text, bool print, const QString &description);

    // Puts a text and print flag in force. A new key gets the text less one leading "_" as its
    // default text, default print flag true, description "XXX" and zero counts.
    PTagInfo SetCustomText(const QString &key, const QString &text, bool print);

    // The text in force; the key itself when unknown.
    QString GetCustomText(QStringView key) const;
    // The built-in text; empty when unknown.
    QString GetDefaultCustomText(QStringView key) const;
    // The print flag in force; true when unknown.
    bool IsCustomTextPrinted(QStringView key) const;

    // Registers every built-in tag row and then the date words, in list order, into the table
    // (which keeps what it holds: registering again refreshes defaults and descriptions only).
    void RegisterTags();
    // Registers every built-in custom text row in list order, then applies the language rows
    // when a language is configured (setLanguageRows).
    void RegisterCustomTexts();
    // Derives the report settings from the texts in force; also kept for reportSettings().
    const ReportSettings &PrepareReportTexts();

    // Frees every entry and registers tags, date words and custom texts anew (with the language).
    void rebuild();
    // Frees every entry.
    void clear();

    // The language file whose "Tag" and "ReportOptions" rows RegisterCustomTexts applies; null for
    // none (English). The table shares ownership.
    void setLanguageRows(std::shared_ptr<const LanguageRows> rows);
    // Applies the rows: for each section, for n = 1, 2, … until "Name" + n is missing, puts
    // "Text" + n in force for that name with its print flag kept; a name without a text is skipped.
    void applyLanguageRows(const LanguageRows &rows);

    // The entry of a key, or null.
    PTagInfo find(QStringView key);
    const TTagInfo *find(QStringView key) const;
    // The entry of a tag met in an input; a tag met for the first time is added with its display
    // text (tagDisplayText), print flag on and description "XXX".
    PTagInfo addTag(const QString &tag);
    // addTag, then one more record, pointer or data use.
    PTagInfo countTag(const QString &tag, TagUse use);
    // After an input's summary: every entry's Prev counts take its current counts.
    void rememberCounts();
    // After a whole reload: all six counts of every entry become 0.
    void resetCounts();

    int size() const { return int(m_entries.size()); }
    // Visits every entry, in no meaningful order.
    template <typename F> void forEachEntry(F &&visit) const
    {
        for (const auto &e : m_entries)
            visit(static_cast<const TTagInfo &>(*e.second));
    }

    const ReportSettings &reportSettings() const { return m_settings; }

    // The display text the reader gives a tag it does not know: the tag without a leading "_";
    // for a header tag the part after "HEAD." without a leading "_".
    static QString tagDisplayText(const QString &tag);

    // TextSource
    QString customText(QStringView key) const override { return GetCustomText(key); }
    QString defaultCustomText(QStringView key) const override { return GetDefaultCustomText(key); }
    bool isCustomTextPrinted(QStringView key) const override { return IsCustomTextPrinted(key); }
    TextEntry textEntry(QStringView key) const override;

private:
    struct KeyHash {
        size_t operator()(const QString &key) const noexcept { return qHash(key); }
    };
    // One place of the lookup index: a key's hash and its entry; no entry marks a free place.
    struct IndexSlot {
        size_t hash = 0;
        TTagInfo *entry = nullptr;
    };
    static size_t indexHash(QStringView key) noexcept;
    PTagInfo insertNew(const QString &key);
    void addToIndex(TTagInfo *entry);
    void resetIndex();

    // The entries, owned here; their order of visiting stays that of this map.
    std::unordered_map<QString, std::unique_ptr<TTagInfo>, KeyHash> m_entries;
    // The lookups go through a flat open-addressing index beside the map (a power of two in size,
    // at most half full): the writers look up texts millions of times per report, and walking the
    // map's buckets and nodes costs several cache misses each time.
    std::vector<IndexSlot> m_index;
    std::shared_ptr<const LanguageRows> m_language;
    ReportSettings m_settings;
};

} // namespace telvor
