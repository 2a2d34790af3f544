/*
 * Answers date-word and date-problem keys from a hash built once out of the built-in tables. The
 * first lookup fills it through a function-local static, and later lookups only read it.
 * customText forwards to defaultCustomText, so the text in force and the default are the same
 * here.
 */
#include "DateDefaultTexts.h"

#include "texts/BuiltinCustomTexts.h"

#include <QHash>

namespace telvor {

namespace {

// The built-in texts of the date words and the date problems, from the table's own lists.
QHash<QString, QString> buildDefaults()
{
    QHash<QString, QString> texts;
    const auto take = [&](const BuiltinTextRow &row) {
        const QString key = QString::fromUtf8(row.key);
        if (key.startsWith(u"~D") || key.startsWith(u"~P"))
            texts.insert(key, QString::fromUtf8(row.text));
    };
    for (const BuiltinTextRow &row : builtinDateWords())
        take(row);
    // The groups come after the date words and insert replaces an earlier value, so a key in both
    // ends with the group's text.
    for (const BuiltinRowGroup &group : builtinCustomTextGroups())
        for (const BuiltinTextRow &row : group.rows)
            take(row);
    return texts;
}

const QHash<QString, QString> &defaults()
{
    static const QHash<QString, QString> texts = buildDefaults();
    return texts;
}

} // namespace

QString DateDefaultTexts::customText(QStringView key) const { return defaultCustomText(key); }

QString DateDefaultTexts::defaultCustomText(QStringView key) const
{
    const QString k = key.toString();
    return defaults().value(k, k);
}

bool DateDefaultTexts::isCustomTextPrinted(QStringView) const { return true; }

const DateDefaultTexts &DateDefaultTexts::instance()
{
    static const DateDefaultTexts texts;
    return texts;
}

} // namespace telvor
