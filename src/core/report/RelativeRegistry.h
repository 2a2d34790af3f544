#pragma once

#include <QHash>
#include <QString>

#include <utility>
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
    QString CodeOf(const Indi &person) const;
    const std::vector<std::pair<const Indi *, QString>> &relatives() const { return m_order; }

    // Gives every registered person the text of "$" + its code, marked for numbering when its class
    // has two members or more; the class counts then start again as running numbers.
    void PrepareWords();
    // The relation word, numbered at its first use when its class has several members.
    QString RelationLabel(const Indi &person);

    // The class a code is counted and numbered in.
    static QString RelationClass(const QString &code);

private:
    // A class as a number: a code has two letters at most, so no two classes share one.
    static quint32 classKey(const QString &code);
    int &countOf(quint32 classKey);
    const QString &textOfCode(const QString &code);
    // The code with the sex letter a relative of that sex takes.
    QString fullCode(const QString &baseCode, QChar sex);

    struct Word {
        QString text;
        bool prepared = false; // PrepareWords has given the relative its word
        bool numbered = false; // the number is still to be added at the first use
    };

    const TextSource &m_texts;
    std::vector<std::pair<const Indi *, QString>> m_order;
    std::vector<Word> m_words;                        // parallel to m_order
    // The place of a registered person in m_order, found by the person's address: an open table that
    // keeps its size from entry to entry.
    static constexpr size_t NotFound = size_t(-1);
    size_t indexOf(const Indi &person) const;
    size_t slotOf(const Indi &person) const;
    std::vector<std::pair<const Indi *, size_t>> m_slots;
    std::vector<size_t> m_usedSlots; // the places taken, for the next clear
    std::vector<std::pair<quint32, int>> m_counts;    // an entry has few classes
    QHash<QString, QString> m_codeTexts;              // "$" + code texts, the same for every entry
    QString m_fullCodes[26][3];                       // by letter, then without sex letter, "M", "F"
    QString m_codeTextsByLetter[26][3];               // their "$" + code texts, likewise
};

} // namespace telvor
