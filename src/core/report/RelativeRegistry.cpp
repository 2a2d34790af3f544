/*
 * Keeps a per-entry list of people with relationship codes, found again by address through an open
 * hash table, and turns the codes into words that may carry a running number. Register fills the
 * list and counts members per class; PrepareWords must follow once all are registered, because it
 * reads those counts to decide which words need numbers and then empties them. RelationLabel
 * afterwards uses the same counts as running numbers. The list, the words and the table's indexes
 * run in step until clear, while the cached code strings and texts stay.
 */
#include "RelativeRegistry.h"

#include "model/DateFormatting.h"
#include "model/HashSlot.h"
#include "model/Records.h"
#include "texts/TextSource.h"

#include <algorithm>

namespace telvor {

namespace {
constexpr QChar NumberMark = u'+';
}

void RelativeRegistry::clear()
{
    m_order.clear();
    m_words.clear();
    // Resetting just the recorded places makes the cost follow the people of the last entry, not
    // the size the table once grew to.
    for (const size_t at : m_usedSlots)
        m_slots[at] = {nullptr, 0};
    m_usedSlots.clear();
    m_counts.clear();
}

QString RelativeRegistry::RelationClass(const QString &code)
{
    const QChar letter = code.isEmpty() ? QChar() : code[0];
    if (letter == u'J' || letter == u'S')
        return QStringLiteral("S");
    if (letter == u'O' || letter == u'Y')
        return QStringLiteral("B");
    if (letter == u'E' || letter == u'K')
        return QStringLiteral("EK");
    if (letter == u'P' || letter == u'R')
        return code;
    return QString(letter);
}

// Has to group codes exactly as RelationClass does. "OM" and "YF" both give 'B', while "PM" and
// "PF" differ in the low 16 bits and so are counted apart.
quint32 RelativeRegistry::classKey(const QString &code)
{
    const char16_t letter = code.isEmpty() ? 0 : code[0].unicode();
    if (letter == u'J' || letter == u'S')
        return u'S';
    if (letter == u'O' || letter == u'Y')
        return u'B';
    if (letter == u'E' || letter == u'K')
        return quint32(u'E') << 16 | u'K';
    if (letter == u'P' || letter == u'R')
        return quint32(letter) << 16 | (code.size() > 1 ? code[1].unicode() : 0);
    return letter;
}

// A class not met yet starts at 0. The reference points into the vector, so a later call that adds
// a class may invalidate it.
int &RelativeRegistry::countOf(quint32 key)
{
    for (auto &[k, count] : m_counts) {
        if (k == key)
            return count;
    }
    return m_counts.emplace_back(key, 0).second;
}

const QString &RelativeRegistry::textOfCode(const QString &code)
{
    // The codes of one letter and a sex letter, as fullCode makes them, have places of their own.
    const char16_t letter = code.isEmpty() ? 0 : code[0].unicode();
    const char16_t sex = code.size() == 2 ? code[1].unicode() : 0;
    if (letter >= u'A' && letter <= u'Z' && code.size() <= 2 && (code.size() == 1 || sex == u'M' || sex == u'F')) {
        QString &text = m_codeTextsByLetter[letter - u'A'][code.size() == 1 ? 0 : sex == u'M' ? 1 : 2];
        if (text.isNull())
            text = m_texts.customText(u'$' + code);
        return text;
    }
    // Other codes go through the hash. A later insertion may move its texts, so the returned
    // reference is for immediate copying.
    auto found = m_codeTexts.find(code);
    if (found == m_codeTexts.end())
        found = m_codeTexts.insert(code, m_texts.customText(u'$' + code));
    return *found;
}

QString RelativeRegistry::fullCode(const QString &baseCode, QChar sex)
{
    // "C" with sex F becomes "CF", kept at [2][2]; "I" never takes a sex letter, and a sex other
    // than M or F adds none.
    const bool withSex = baseCode != u"I" && (sex == u'M' || sex == u'F');
    const char16_t letter = baseCode.size() == 1 ? baseCode[0].unicode() : 0;
    if (letter < u'A' || letter > u'Z')
        return withSex ? baseCode + sex : baseCode;
    // The few codes there are, made once for the writer rather than once for every relative.
    QString &code = m_fullCodes[letter - u'A'][!withSex ? 0 : sex == u'M' ? 1 : 2];
    if (code.isNull())
        code = withSex ? baseCode + sex : baseCode;
    return code;
}

// Gives the person's place or the free one where it would go. The table must not be empty, and a
// free place must exist or the search for an absent person would not end.
size_t RelativeRegistry::slotOf(const Indi &person) const
{
    // The table's size is a power of two.
    const size_t mask = m_slots.size() - 1;
    size_t at = HashSlot(reinterpret_cast<quintptr>(&person), 32) & mask;
    while (m_slots[at].first && m_slots[at].first != &person)
        at = (at + 1) & mask;
    return at;
}

size_t RelativeRegistry::indexOf(const Indi &person) const
{
    if (m_slots.empty())
        return NotFound;
    const auto &slot = m_slots[slotOf(person)];
    return slot.first ? slot.second : NotFound;
}

bool RelativeRegistry::Register(const Indi &person, const QString &baseCode)
{
    // At most half full.
    if (2 * (m_order.size() + 1) > m_slots.size()) {
        // With 64 places the 33rd person triggers growth to 128, since 2 * 33 exceeds 64. The mask
        // changes with the size, so everyone is placed again and the old used places are void.
        m_slots.assign(std::max<size_t>(64, 2 * m_slots.size()), {nullptr, 0});
        m_usedSlots.clear();
        for (size_t i = 0; i < m_order.size(); ++i) {
            const size_t at = slotOf(*m_order[i].first);
            m_slots[at] = {m_order[i].first, i};
            m_usedSlots.push_back(at);
        }
    }
    const size_t at = slotOf(person);
    if (m_slots[at].first)
        return false;
    // The size before the append is the index the person is about to get. The address is the key,
    // so the person must stay where it is until clear.
    m_slots[at] = {&person, m_order.size()};
    m_usedSlots.push_back(at);
    QString code = fullCode(baseCode, person.Sex);
    ++countOf(classKey(code));
    m_order.emplace_back(&person, std::move(code));
    m_words.emplace_back();
    return true;
}

QString RelativeRegistry::CodeOf(const Indi &person) const
{
    const size_t index = indexOf(person);
    return index == NotFound ? QString() : m_order[index].second;
}

void RelativeRegistry::PrepareWords()
{
    for (size_t i = 0; i < m_order.size(); ++i) {
        const QString &code = m_order[i].second;
        Word &word = m_words[i];
        word.text = textOfCode(code);
        word.prepared = true;
        // A text that itself ends with the mark is taken as marked.
        if (countOf(classKey(code)) >= 2) {
            word.numbered = true;
        } else if (word.text.endsWith(NumberMark)) {
            word.text.chop(1);
            word.numbered = true;
        }
    }
    // From here on the counts mean numbers handed out, so they have to start from 0 again.
    m_counts.clear();
}

// The number is added once and kept in the word, so later calls return the same label. Two older
// siblings get 1 and 2 and leave the count at 3, the person's own place; the next younger one gets
// 4. With no older sibling written first, the younger ones start at 2. Other relatives count 1, 2,
// 3.
QString RelativeRegistry::RelationLabel(const Indi &person)
{
    const size_t index = indexOf(person);
    if (index == NotFound || !m_words[index].prepared)
        return {};
    Word &word = m_words[index];
    if (!word.numbered)
        return word.text;
    const QString &code = m_order[index].second;
    int &count = countOf(classKey(code));
    int number;
    // Older siblings count up to the person, whose number comes next; younger siblings go on after it.
    if (count == 0) {
        number = code.startsWith(u'Y') ? 2 : 1;
        count = code.startsWith(u'O') ? number + 1 : number;
    } else if (code.startsWith(u'O')) {
        number = count++;
    } else {
        number = ++count;
    }
    word.text += u' ';
    appendDecimal(word.text, number);
    word.numbered = false;
    return word.text;
}

} // namespace telvor
