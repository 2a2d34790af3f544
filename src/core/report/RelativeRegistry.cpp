#include "RelativeRegistry.h"

#include "model/DateFormatting.h"
#include "model/Records.h"
#include "texts/TextSource.h"

namespace telvor {

namespace {
constexpr QChar NumberMark = u'+';
}

void RelativeRegistry::clear()
{
    m_order.clear();
    m_words.clear();
    m_index.clear();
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
    auto found = m_codeTexts.find(code);
    if (found == m_codeTexts.end())
        found = m_codeTexts.insert(code, m_texts.customText(u'$' + code));
    return *found;
}

QString RelativeRegistry::fullCode(const QString &baseCode, QChar sex)
{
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

bool RelativeRegistry::Register(const Indi &person, const QString &baseCode)
{
    if (!m_index.try_emplace(&person, m_order.size()).second)
        return false;
    QString code = fullCode(baseCode, person.Sex);
    ++countOf(classKey(code));
    m_order.emplace_back(&person, std::move(code));
    m_words.emplace_back();
    return true;
}

QString RelativeRegistry::CodeOf(const Indi &person) const
{
    const auto found = m_index.find(&person);
    return found == m_index.end() ? QString() : m_order[found->second].second;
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
    m_counts.clear();
}

QString RelativeRegistry::RelationLabel(const Indi &person)
{
    const auto found = m_index.find(&person);
    if (found == m_index.end() || !m_words[found->second].prepared)
        return {};
    Word &word = m_words[found->second];
    if (!word.numbered)
        return word.text;
    const QString &code = m_order[found->second].second;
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
