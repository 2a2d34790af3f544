#pragma once

#include <QCollator>
#include <QLocale>
#include <QStringList>

namespace telvor {

// The display order of tag and message lists (log summaries, tag lists): locale-aware, and
// case-insensitive unless made case-sensitive. Also a sorted string list: add() keeps the items in
// this order, an item placed after those it compares equal to.
class TTagOrder {
public:
    // The user's locale by default. Under the C locale, which has no collation of its own, the
    // order of US English is used so that accented letters still sort beside their base letters.
    explicit TTagOrder(bool caseSensitive = false);
    TTagOrder(const QLocale &locale, bool caseSensitive);

    // Negative, 0 or positive as a sorts before, with, or after b.
    int compare(const QString &a, const QString &b) const;
    bool operator()(const QString &a, const QString &b) const { return compare(a, b) < 0; }
    // A key that compares as `compare` does: cheaper when one text takes part in many comparisons.
    QCollatorSortKey sortKey(const QString &text) const { return m_collator.sortKey(text); }

    // Sorts a list in this order, keeping equal items in their order.
    void sort(QStringList &list) const;

    void add(const QString &item);
    const QStringList &items() const { return m_items; }
    void clear() { m_items.clear(); }

    bool caseSensitive() const { return m_collator.caseSensitivity() == Qt::CaseSensitive; }

private:
    QCollator m_collator;
    QStringList m_items;
};

} // namespace telvor
