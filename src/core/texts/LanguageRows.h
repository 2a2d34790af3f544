#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace telvor {

// Read access to the rows of a language file: the value called `name` ("Name3", "Text3") in a
// section ("Tag", "ReportOptions"), or nothing when the file has no such value. The settings store
// implements it once the organize-file format exists; the store is responsible for switching to the
// language file and back. An empty value counts as missing.
class LanguageRows {
public:
    virtual ~LanguageRows() = default;
    virtual std::optional<QString> value(const QString &section, const QString &name) const = 0;
};

// Language rows held in memory: what tests feed, and a simple store for callers that already parsed a file.
class MemoryLanguageRows final : public LanguageRows {
public:
    void set(const QString &section, const QString &name, const QString &value)
    {
        m_sections[section].insert(name, value);
    }

    std::optional<QString> value(const QString &section, const QString &name) const override
    {
        const auto s = m_sections.constFind(section);
        if (s == m_sections.cend())
            return std::nullopt;
        const auto v = s->constFind(name);
        if (v == s->cend())
            return std::nullopt;
        return *v;
    }

private:
    QHash<QString, QHash<QString, QString>> m_sections;
};

} // namespace telvor
