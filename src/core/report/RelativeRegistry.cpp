#include "RelativeRegistry.h"

#include "model/Records.h"
#include "texts/TextSource.h"

namespace telvor {

namespace {
constexpr QChar NumberMark = u'+';
}

void RelativeRegistry::clear()
{
    m_order.clear();
    m_codes.clear();
    m_words.clear();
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

bool RelativeRegistry::Register(const Indi &person, const QString &baseCode)
{
    QString code = baseCode;
    if (code != u"I" && (person.Sex == u'M' || person.Sex == u'F'))
        code += person.Sex;
    if (m_codes.contains(&person))
        return false;
    m_order.emplace_back(&person, code);
    m_codes.insert(&person, code);
    ++m_counts[RelationClass(code)];
    return true;
}

void RelativeRegistry::PrepareWords()
{
    for (const auto &[person, code] : m_order) {
        QString word = m_texts.customText(u'$' + code);
        if (m_counts.value(RelationClass(code)) >= 2)
            word += NumberMark;
        m_words.insert(person, word);
    }
    m_counts.clear();
}

QString RelativeRegistry::RelationLabel(const Indi &person)
{
    const auto found = m_words.find(&person);
    if (found == m_words.end())
        return {};
    if (!found->endsWith(NumberMark))
        return *found;
    const QString code = m_codes.value(&person);
    int &count = m_counts[RelationClass(code)];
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
    *found = found->chopped(1) + u' ' + QString::number(number);
    return *found;
}

} // namespace telvor
