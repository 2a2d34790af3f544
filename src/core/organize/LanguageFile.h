#pragma once

#include "SettingsStore.h"
#include "texts/LanguageRows.h"

#include <memory>

namespace telvor {

// A language file: an organize file whose "Tag" and "ReportOptions" rows put translated texts in
// force (CustomTextTable::setLanguageRows). It is read through a store of its own, so that the
// organize store keeps its file meanwhile.
class LanguageFile final : public LanguageRows {
public:
    // The rows of the file at `path`; null, with the reason in `result`, when it cannot be read.
    static std::shared_ptr<const LanguageFile> read(const QString &path, StoreResult *result,
                                                    const AnsiCodePage &codePage = AnsiCodePage::standard());

    std::optional<QString> value(const QString &section, const QString &name) const override;

private:
    TElIniFile m_store;
};

} // namespace telvor
