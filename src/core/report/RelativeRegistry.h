#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace telvor {

class TextSource;
struct Indi;

// The relatives of the entry being written, each with its relationship code (a letter and the
// relative's sex letter: "SM" husband, "CF" daughter, "I" the person itself) and, once the entry's
// items are collected, its relation word. Words of a class with several members are numbered in the
// order the entry first writes them.
class RelativeRegistry {
public:
    explicit RelativeRegistry(const TextSource &texts) : m_texts(texts) {}

    void clear();
    // False when the person is already registered (it keeps its first code).
    bool Register(const Indi &person, const QString &code);
    // The code of a registered person, empty for anyone else.
    QString CodeOf(const Indi &person) const { return m_codes.value(&person); }
    const std::vector<std::pair<const Indi *, QString>> &relatives() const { return m_order; }

    // Gives every registered person the text of "$" + its code, marked for numbering when its class
    // has two members or more; the class counts then start again as running numbers.
    void PrepareWords();
    // The relation word, numbered at its first use when its class has several members.
    QString RelationLabel(const Indi &person);

    // The class a code is counted and numbered in.
    static QString RelationClass(const QString &code);

private:
    const TextSource &m_texts;
    std::vector<std::pair<const Indi *, QString>> m_order;
    QHash<const Indi *, QString> m_codes;
    QHash<const Indi *, QString> m_words;
    QHash<QString, int> m_counts;
};

} // namespace telvor
