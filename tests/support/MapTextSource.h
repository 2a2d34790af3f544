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

    QString customText(const QString &key) const override { return m_texts.value(key, key); }
    QString defaultCustomText(const QString &key) const override
    {
        return m_defaults.value(key, m_texts.value(key, key));
    }
    bool isCustomTextPrinted(const QString &key) const override { return m_printed.value(key, true); }

private:
    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_defaults;
    QHash<QString, bool> m_printed;
};

} // namespace telvor::test
