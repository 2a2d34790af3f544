#pragma once

// Small text helpers that the parts of RecordBuilder share; inline because they run for every line.
#include "LiteralCompare.h"
#include "texts/TextUtils.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <initializer_list>

namespace telvor::building {

constexpr QChar CR = u'\r';
constexpr QChar JoinedPart = QChar(0x1D);
constexpr QChar HandleMark = QChar(0x1E);
constexpr QChar DetailBreak = QChar(0x1F);
constexpr qint64 NoPriority = 99999999;

// The tag a user-tag path ends in: PAGE of _MILT.PAGE.
inline QStringView lastSegment(QStringView tag)
{
    const qsizetype dot = tag.lastIndexOf(u'.');
    return dot < 0 ? tag : tag.mid(dot + 1);
}

// A number as text without a string of its own.
struct NumberText {
    explicit NumberText(qint64 n)
    {
        qsizetype at = sizeof(digits) / sizeof(digits[0]);
        const bool negative = n < 0;
        quint64 rest = negative ? quint64(-n) : quint64(n);
        do {
            digits[--at] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest);
        if (negative)
            digits[--at] = u'-';
        start = at;
    }
    QStringView view() const { return QStringView(digits + start, qsizetype(sizeof(digits) / sizeof(digits[0])) - start); }
    char16_t digits[24];
    qsizetype start = 0;
};

// Appends the pieces with one resize: the event text grows by millions of short pieces.
inline void appendPieces(QString &buffer, std::initializer_list<QStringView> pieces)
{
    qsizetype added = 0;
    for (QStringView piece : pieces)
        added += piece.size();
    const qsizetype old = buffer.size();
    buffer.resize(old + added);
    char16_t *out = reinterpret_cast<char16_t *>(buffer.data()) + old;
    for (QStringView piece : pieces) {
        const char16_t *in = piece.utf16();
        const qsizetype size = piece.size();
        if (size < 16) { // most pieces are a level, a space or a tag
            for (qsizetype i = 0; i < size; ++i)
                out[i] = in[i];
        } else {
            std::copy(in, in + size, out);
        }
        out += size;
    }
}

// Empties a buffer but keeps its room (QString::resize(0) would allocate for a null string).
inline void clearKeep(QString &buffer)
{
    if (!buffer.isEmpty())
        buffer.resize(0);
}

inline void assign(QString &target, QStringView source)
{
    if (source.isEmpty()) {
        clearKeep(target);
        return;
    }
    if (target.isDetached() && target.capacity() >= source.size()) {
        target.resize(source.size());
        std::copy(source.utf16(), source.utf16() + source.size(), reinterpret_cast<char16_t *>(target.data()));
        return;
    }
    target = source.toString();
}

constexpr QStringView crText = u"\r";
constexpr QStringView spaceText = u" ";
constexpr QStringView handleText = u"\x1E";
constexpr QStringView detailText = u"\x1F";

// Which subordinate line of a pointer line tells most about it: its PAGE, else ROLE, else RELA,
// else the first valued line; shallower lines first.
inline int detailRank(QStringView tag)
{
    if (is(tag, u"PAGE"))
        return 2;
    if (is(tag, u"ROLE"))
        return 7;
    if (is(tag, u"RELA"))
        return 12;
    return 999999;
}

// Which line titles a record: ABBR, else TITL, else NAME, else the first valued line of the
// lowest level.
inline int titleRank(QStringView tag)
{
    if (is(tag, u"ABBR"))
        return 2;
    if (is(tag, u"TITL"))
        return 7;
    if (is(tag, u"NAME"))
        return 12;
    return 0;
}

inline bool isTemplateTag(QStringView tag)
{
    return tag.startsWith(u"_TMPLT") || tag.contains(u"._TMPLT");
}

// A value with joined TYPE, ROLE or RELA parts as text: "Got degree" + TYPE graduation gives
// "Graduation: Got degree".
inline QString typedText(QStringView value)
{
    const QStringView last = value.mid(value.lastIndexOf(JoinedPart) + 1);
    const qsizetype space = last.indexOf(u' ');
    const QString typed = WithColon(Capitalized(space < 0 ? QString() : last.mid(space + 1).toString()));
    const QStringView first = value.left(value.indexOf(JoinedPart));
    if (first.isEmpty())
        return typed;
    if (typed.isEmpty())
        return first.toString();
    return typed + u' ' + first.toString();
}

// The GEDCOM 1 lines that open or continue an event: the event they belong to.
inline QStringView gedcom1EventOf(QStringView tag)
{
    if (is(tag, u"BD") || is(tag, u"TB") || is(tag, u"BP"))
        return u"BIRT";
    if (is(tag, u"DD") || is(tag, u"TD") || is(tag, u"DP"))
        return u"DEAT";
    if (is(tag, u"MD") || is(tag, u"PM") || is(tag, u"MS"))
        return u"MARR";
    if (is(tag, u"DE") || is(tag, u"ES") || is(tag, u"PD"))
        return u"DIV";
    return {};
}

// GEDCOM 1 date and place tags as the tags they stand for.
inline QStringView gedcom1LineTag(QStringView tag)
{
    if (is(tag, u"BD") || is(tag, u"DD") || is(tag, u"MD") || is(tag, u"DB") || is(tag, u"DE"))
        return u"DATE";
    if (is(tag, u"BP") || is(tag, u"DP") || is(tag, u"PM"))
        return u"PLAC";
    return tag;
}

// "SMITH, JOHN" as a NAME value: JOHN /SMITH/.
inline QString gedcom1Name(QStringView value)
{
    const qsizetype comma = value.indexOf(u',');
    const QString surname = (comma < 0 ? value : value.left(comma)).trimmed().toString();
    const QString given = comma < 0 ? QString() : value.mid(comma + 1).trimmed().toString();
    return given.isEmpty() ? u'/' + surname + u'/' : given + QStringLiteral(" /") + surname + u'/';
}

} // namespace telvor::building
