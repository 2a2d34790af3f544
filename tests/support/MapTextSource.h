#pragma once

#include "texts/TextSource.h"

#include <QHash>
#include <QString>

namespace telvor::test {

// A keyed text table for tests: texts in force and default texts given per key; unknown keys answer
// like the real table (the key itself, printed).
class MapTextSource : public TextSource {
public:
    MapTextSource() = default;
    MapTextSource(std::initializer_list<std::pair<const char *, const char *>> texts)
    {
        for (const auto &[key, text] : texts)
            setText(QString::fromUtf8(key), QString::fromUtf8(text));
    }

    void setText(const QString &key, const QString &text) { m_texts.insert(key, text); }
    void setDefaultText(const QString &key, const QString &text) { m_defaults.insert(key, text); }
    void setPrinted(const QString &key, bool printed) { m_printed.insert(key, printed); }

    QString customText(QStringView key) const override
    {
        const QString k = key.toString();
        return m_texts.value(k, k);
    }
    QString defaultCustomText(QStringView key) const override
    {
        const QString k = key.toString();
        return m_defaults.value(k, m_texts.value(k, k));
    }
    bool isCustomTextPrinted(QStringView key) const override { return m_printed.value(key.toString(), true); }

private:
    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_defaults;
    QHash<QString, bool> m_printed;
};

} // namespace telvor::test
