/*
 * Turns a comma-separated place name around and derives a sort key from the result. PlaceSortKey
 * splits the output of ReversedPlace at its commas again and rewrites each part. Neither function
 * keeps state between calls.
 */
#include "Places.h"

#include "texts/TextUtils.h"

#include <QList>
#include <QStringView>

namespace telvor {

QString ReversedPlace(const QString &name)
{
    // The brackets come off before the split and go back on after it, so "<Toronto, Canada>"
    // becomes "<Canada, Toronto>", not "Canada>, <Toronto".
    if (name.size() >= 2 && name.startsWith(u'<') && name.endsWith(u'>'))
        return u'<' + ReversedPlace(name.mid(1, name.size() - 2)) + u'>';
    qsizetype start = 0;
    while (start < name.size() && name[start] == u' ')
        ++start;
    const QList<QStringView> parts = QStringView(name).mid(start).split(u',');
    QString out;
    // Each comma grows into two characters, which the part count covers.
    out.reserve(name.size() + parts.size());
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        QStringView part = parts[i];
        // The first part keeps its leading spaces (already skipped), the last its trailing ones.
        if (i > 0)
            while (!part.isEmpty() && part.front() == u' ')
                part = part.mid(1);
        if (i + 1 < parts.size())
            while (!part.isEmpty() && part.back() == u' ')
                part.chop(1);
        out += part;
        if (i > 0)
            out += QStringLiteral(", ");
    }
    return out;
}

QString PlaceSortKey(const QString &name)
{
    const QString reversed = ReversedPlace(name);
    const QList<QStringView> parts = QStringView(reversed).split(u',');
    QString key;
    key.reserve(reversed.size() * 2);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i].trimmed().toString();
        // A house number leads its street; it should only break ties between streets.
        if (!part.isEmpty() && part.front().isDigit() && part.front().unicode() < 128) {
            // Only the digits 0 to 9 get here. "12 Main Street" becomes "Main Street 12"; a part
            // without a space, such as "12", stays as it is.
            const qsizetype space = part.indexOf(u' ');
            if (space > 0)
                part = part.mid(space + 1) + u' ' + part.left(space);
        }
        if (i > 0)
            key += u',';
        key += NaturalKey(part);
    }
    return key;
}

} // namespace telvor
