#include "model/DateDefaultTexts.h"

#include "model/DateProblems.h"
#include "model/DateVocabulary.h"

#include <QHash>

namespace telvor {

namespace {

QHash<QString, QString> buildDefaults()
{
    QHash<QString, QString> texts;
    for (const DateQualifierWord &w : dateQualifierWords())
        texts.insert(w.displayKey.toString(), w.displayDefault.toString());
    for (const DateMonthWord &m : dateMonthWords())
        texts.insert(m.displayKey.toString(), m.displayDefault.toString());
    for (const DateWord &w : otherDateWords())
        texts.insert(w.key.toString(), w.defaultText.toString());
    for (const DateProblem &p : dateProblems())
        texts.insert(p.key.toString(), p.defaultText.toString());
    return texts;
}

const QHash<QString, QString> &defaults()
{
    static const QHash<QString, QString> texts = buildDefaults();
    return texts;
}

} // namespace

QString DateDefaultTexts::customText(const QString &key) const { return defaultCustomText(key); }

QString DateDefaultTexts::defaultCustomText(const QString &key) const { return defaults().value(key, key); }

bool DateDefaultTexts::isCustomTextPrinted(const QString &) const { return true; }

const DateDefaultTexts &DateDefaultTexts::instance()
{
    static const DateDefaultTexts texts;
    return texts;
}

} // namespace telvor
