/*
 * Loads a settings file into a store of its own and answers lookups from it, handing out the
 * object only after a successful load.
 */
#include "LanguageFile.h"

namespace telvor {

std::shared_ptr<const LanguageFile> LanguageFile::read(const QString &path, StoreResult *result,
                                                       const AnsiCodePage &codePage)
{
    auto file = std::make_shared<LanguageFile>();
    file->m_store.setAnsiCodePage(codePage);
    file->m_store.setTextFile(path);
    const StoreResult loaded = file->m_store.load();
    // Copied before the check, so the caller also gets the reason for a null return.
    if (result)
        *result = loaded;
    if (!loaded.ok())
        return nullptr;
    return file;
}

std::optional<QString> LanguageFile::value(const QString &section, const QString &name) const
{
    if (!m_store.ValueExists(section, name))
        return std::nullopt;
    return m_store.ReadString(section, name);
}

} // namespace telvor
