/*
 * Sorts and compares strings through one collator whose locale and case rule are set up at
 * construction. Sorting a foreign list and inserting into the own list use the same comparison, so
 * both give the same order.
 */
#include "TagOrder.h"

#include <algorithm>

namespace telvor {

namespace {

QLocale collationLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

TTagOrder::TTagOrder(bool caseSensitive) : TTagOrder(QLocale(), caseSensitive) {}

TTagOrder::TTagOrder(const QLocale &locale, bool caseSensitive) : m_collator(collationLocale(locale))
{
    m_collator.setCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TTagOrder::compare(const QString &a, const QString &b) const { return m_collator.compare(a, b); }

void TTagOrder::sort(QStringList &list) const
{
    std::stable_sort(list.begin(), list.end(), [this](const QString &a, const QString &b) {
        return compare(a, b) < 0;
    });
}

void TTagOrder::add(const QString &item)
{
    // The binary search needs m_items to be in this order already, which holds because items enter
    // only here.
    const auto at = std::upper_bound(m_items.begin(), m_items.end(), item, [this](const QString &a, const QString &b) {
        return compare(a, b) < 0;
    });
    m_items.insert(at, item);
}

} // namespace telvor
