#include "DateLineCheck.h"

#include "model/DateValidation.h"
#include "model/DateVocabulary.h"
#include "texts/TextSource.h"

#include <QStringList>

namespace telvor {

namespace {

// Date phrases another program writes into DATE lines; they are notes, not dates.
constexpr QStringView kNoteWords[] = {u"NOT MARRIED", u"STILLBORN", u"INFANT", u"CHILD", u"DEAD"};

// Whether text is word in any case. Most dates differ from the (ASCII) word in their first
// characters, so a plain comparison of ASCII letters answers them; other characters, whose case
// folding may lead to an ASCII letter, are left to the full comparison.
bool equalsIgnoringCase(QStringView text, QStringView word)
{
    if (text.size() != word.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return text.compare(word, Qt::CaseInsensitive) == 0;
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
        if (upper != word[i].unicode())
            return false;
    }
    return true;
}

// The numbers of a version text ("5.5.1" → 5, 5, 1); empty when it does not begin with a number.
QList<int> versionNumbers(const QString &version)
{
    QList<int> numbers;
    for (const QString &piece : version.trimmed().split(u'.')) {
        qsizetype digits = 0;
        while (digits < piece.size() && piece[digits].isDigit() && piece[digits].unicode() < 0x80)
            ++digits;
        if (digits == 0)
            break;
        numbers.append(QStringView(piece).first(std::min<qsizetype>(digits, 6)).toInt());
        if (digits < piece.size())
            break;
    }
    return numbers;
}

bool isEightDigits(const QString &value)
{
    if (value.size() != 8)
        return false;
    for (QChar c : value) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// GEDCOM 1 and 2.0 write dates as YYYYMMDD; 00 or 99 stand for an unknown month or day.
QString fromEightDigitDate(const QString &value)
{
    if (value == u"99999999")
        return QStringLiteral("(unknown)");
    const QStringView v(value);
    const QStringView year = v.first(4);
    const QStringView monthDigits = v.mid(4, 2);
    const QStringView day = v.mid(6, 2);
    const int month = monthDigits.toInt();
    if (month == 0 || month == 99)
        return year.toString();
    QString text;
    if (month > 12) {
        text += day;
        text += u" M";
        text += monthDigits;
    } else {
        if (day != u"00" && day != u"99") {
            text += day;
            text += u' ';
        }
        text += dateMonthWords()[month - 1].keyword;
    }
    text += u' ';
    text += year;
    return text;
}

} // namespace

DateLineOutcome checkDateLine(const QString &tag, const QString &value, const DateLineContext &context,
                              const TextSource &texts)
{
    DateLineOutcome out;
    out.tag = tag;
    out.value = value;

    // Every DATE line of an input asks with the same version: read it once.
    thread_local struct {
        QString text;
        QList<int> numbers;
        bool from55 = false;
        bool parsed = false;
    } version;
    if (!version.parsed || version.text != context.gedcomVersion) {
        version.text = context.gedcomVersion;
        version.numbers = versionNumbers(context.gedcomVersion);
        version.from55 = version.numbers >= QList<int>{5, 5};
        version.parsed = true;
    }
    if (!version.numbers.isEmpty()) {
        const bool from55 = version.from55;
        const auto lengthDetail = [&] { return QStringLiteral("Length is ") + QString::number(value.size()); };
        if (from55 && value.size() >= 36)
            out.messages.append({QStringLiteral("~MDATL35"), lengthDetail()});
        else if (!from55 && value.size() > 90)
            out.messages.append({QStringLiteral("~MDATL90"), lengthDetail()});
    }

    // Only a value that has the old eight-digit form is rewritten; anything else is left to validation.
    if ((context.gedcom1Mode || context.gedcom20Mode) && isEightDigits(out.value))
        out.value = fromEightDigitDate(out.value);

    for (QStringView word : kNoteWords) {
        if (equalsIgnoringCase(out.value, word)) {
            out.messages.append({QStringLiteral("~MPAFDATE"), QString()});
            out.tag = QStringLiteral("NOTE");
            return out;
        }
    }

    const DateValidation date = validateDate(out.value);
    out.value = date.value;
    if (!date.messages.isEmpty())
        out.messages.append({QStringLiteral("~MDATUSE"), date.repairText()});
    if (date.isRefused())
        out.messages.append({QStringLiteral("~MDATINV"), texts.defaultCustomText(date.problemKey)});
    return out;
}

} // namespace telvor
