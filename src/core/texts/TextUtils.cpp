/*
 * Cuts, decorates and formats strings and numbers, and asks the system about files and memory. The
 * functions keep no changing state and can be called in any order. Inside, positions are Qt's
 * 0-based indexes; they are turned into 1-based ones only where a position is returned. The field
 * functions share one separator search, and the functions that add an end mark share one
 * replacement rule.
 */
#include "TextUtils.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace telvor {

namespace {

bool isEndPunct(QChar c)
{
    return c == u'.' || c == u',' || c == u';' || c == u':';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Index just after the n-th sep (n >= 1), or -1 when text has fewer separators.
qsizetype afterNthSep(const QString &text, QChar sep, int n)
{
    // With n = 0 the loop does not run and the result is 0, which is how FieldOf reaches the first
    // field. For "a,b,c" and n = 2 the result is 4, the index of "c". A separator at the very end
    // gives text.size(), a valid start of an empty field.
    qsizetype from = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype p = text.indexOf(sep, from);
        if (p < 0)
            return -1;
        from = p + 1;
    }
    return from;
}

QString withEndMark(const QString &text, QChar mark)
{
    if (text.isEmpty())
        return text;
    // Only one final mark is replaced: "Born.," becomes "Born.:" with a colon.
    if (isEndPunct(text.back()))
        return text.left(text.size() - 1) + mark;
    return text + mark;
}

} // namespace

QString FieldOf(const QString &text, QChar sep, int n)
{
    if (n < 1)
        return QString();
    const qsizetype start = afterNthSep(text, sep, n - 1);
    if (start < 0)
        return QString();
    // For "a,b,c" and n = 2, start is 2 and end is 3, which gives "b". The last field has no
    // separator after it and runs to the end of the text.
    const qsizetype end = text.indexOf(sep, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

QString FieldsFrom(const QString &text, QChar sep, int n)
{
    if (n < 2)
        return QString();
    const qsizetype start = afterNthSep(text, sep, n - 1);
    return start < 0 ? QString() : text.mid(start);
}

QString UpToField(const QString &text, QChar sep, int n)
{
    if (n < 1)
        return QString();
    const qsizetype end = afterNthSep(text, sep, n);
    return end < 0 ? text : text.left(end);
}

qsizetype NthPos(const QString &sub, const QString &text, int n)
{
    if (sub.isEmpty() || n < 1)
        return 0;
    qsizetype from = 0;
    qsizetype found = -1;
    for (int i = 0; i < n; ++i) {
        found = text.indexOf(sub, from);
        if (found < 0)
            return 0;
        // Continuing after the whole match keeps occurrences from overlapping: "aa" occurs twice
        // in "aaaa", at 1 and 3.
        from = found + sub.size();
    }
    return found + 1;
}

qsizetype LastPos(const QString &sub, const QString &text)
{
    if (sub.isEmpty())
        return 0;
    // lastIndexOf gives -1 when nothing is found, so adding 1 yields both the 1-based position and
    // the 0 for "not found".
    return text.lastIndexOf(sub) + 1;
}

bool StartsWith(const QString &prefix, const QString &text)
{
    return text.startsWith(prefix);
}

QString WithColon(const QString &text)
{
    return withEndMark(text, u':');
}

QString WithPeriod(const QString &text)
{
    return withEndMark(text, u'.');
}

QString WithoutEndPunct(const QString &text)
{
    if (!text.isEmpty() && isEndPunct(text.back()))
        return text.left(text.size() - 1);
    return text;
}

QString Capitalized(const QString &text)
{
    if (text.isEmpty())
        return text;
    // A character outside the basic plane takes two UTF-16 units; both must go to toUpper
    // together, or the pair would be split.
    const qsizetype first = (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) ? 2 : 1;
    return QLocale::system().toUpper(text.left(first)) + text.mid(first);
}

QString NonBreaking(const QString &text)
{
    QString result = text;
    result.replace(u' ', QChar(0x00A0));
    result.replace(u'-', QChar(0x2011));
    return result;
}

QString SpaceAfter(const QString &text)
{
    return text.isEmpty() ? text : text + u' ';
}

QString CommaAfter(const QString &text)
{
    return text.isEmpty() ? text : text + QStringLiteral(", ");
}

QString SpaceBefore(const QString &text)
{
    return text.isEmpty() ? text : u' ' + text;
}

QString CountText(qint64 n, const QString &word)
{
    QString result = QString::number(n) + u' ' + word;
    if (n != 1)
        result += u's';
    return result;
}

QString ChooseByCount(qint64 n, const QString &one, const QString &many)
{
    return n == 1 ? one : many;
}

QString LineBreaksHidden(const QString &text)
{
    QString result = text;
    result.replace(QChar(0x000D), QChar(0x001F));
    return result;
}

QString LineBreaksShown(const QString &text)
{
    QString result = text;
    result.replace(QChar(0x001F), QChar(0x000D));
    return result;
}

int TrailingNumber(const QString &text)
{
    int value = 0;
    int scale = 1;
    // Reads from the last digit backwards, scale being the weight of the current digit. The limit
    // of nine digits keeps value at 999999999 at most and scale at 1000000000, both within int.
    // "12345678901" therefore gives 345678901.
    for (qsizetype i = text.size() - 1, digits = 0; i >= 0 && digits < 9 && isAsciiDigit(text[i]); --i, ++digits) {
        value += (text[i].unicode() - u'0') * scale;
        scale *= 10;
    }
    return value;
}

QString NaturalKey(const QString &text)
{
    static const QString the = QStringLiteral("THE ");
    // The article is recognised in capitals only: "THE OAK" is keyed as "OAK, THE", while "The
    // Oak" stays as it is.
    const QString source = text.startsWith(the) ? text.mid(the.size()) + QStringLiteral(", THE") : text;

    QString key;
    key.reserve(source.size() + 8);
    bool inFraction = false;
    const qsizetype size = source.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = source[i];
        // A further "." does not end the fraction, so "1.2.3" becomes "11.2.3": only the leading 1
        // gets a length prefix.
        if (inFraction) {
            if (isAsciiDigit(c) || c == u'.') {
                key += c;
                ++i;
                continue;
            }
            // The character that ends the fraction is not consumed here; the branches below handle
            // it in the same pass.
            inFraction = false;
        }
        if (c == u'.') {
            key += c;
            inFraction = true;
            ++i;
        } else if (isAsciiDigit(c)) {
            qsizetype end = i;
            while (end < size && isAsciiDigit(source[end]))
                ++end;
            // The length prefix is one "9" per whole nine digits and then the rest (0–8), so a
            // longer run always sorts after a shorter one: 8 digits "8…", 9 digits "90…", 10 "91…".
            const qsizetype length = end - i;
            // "Item 9" becomes "Item 19" and "Item 12" becomes "Item 212", so 9 sorts before 12
            // although "1" sorts before "9" as a character.
            key += QString(length / 9, u'9');
            key += QChar(u'0' + char16_t(length % 9));
            key += QStringView(source).mid(i, length);
            i = end;
        } else {
            key += c;
            ++i;
        }
    }
    return key;
}

QString ShortenedPath(const QString &path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    static const QString ellipsis = QStringLiteral("...");
    const qsizetype cut = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    // The last segment includes its separator. Without a separator the whole path counts as the
    // segment, which makes start negative and leads to the cut in the middle.
    const qsizetype lastSegment = cut < 0 ? path.size() : path.size() - cut;
    const qsizetype start = maxLength - ellipsis.size() - lastSegment;
    // At least seven characters of the start must remain. With maxLength 30 and "/tree.ged" (9),
    // start is 18, and 18 + 3 + 9 fills the 30 exactly.
    if (start > 6)
        return path.left(start) + ellipsis + path.right(lastSegment);
    const qsizetype head = std::max(0, maxLength / 2 - 4);
    const qsizetype room = std::max<qsizetype>(0, maxLength - ellipsis.size() - head);
    // The tail may not exceed what the head and the dots leave. For maxLength 30 the parts are 11
    // + 3 + 16; for 6 the wanted tail of 4 is reduced to 3.
    const qsizetype tail = std::clamp<qsizetype>(maxLength / 2 + 1, 0, room);
    return path.left(head) + ellipsis + path.right(tail);
}

QString GroupedNumber(qint64 n)
{
    // Negating the smallest qint64 directly would overflow, so 1 is added before negating and
    // given back in unsigned arithmetic: -5 becomes 4 + 1.
    const QString digits = QString::number(n < 0 ? -(n + 1) + quint64(1) : quint64(n));
    QString result;
    result.reserve(digits.size() + digits.size() / 3 + 1);
    if (n < 0)
        result += u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three: "1234567" gets one
        // before the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += u',';
        result += digits[i];
    }
    return result;
}

QString FileSizeKB(qint64 bytes)
{
    // Dividing first and then adding 1 for a remainder rounds up without the overflow that adding
    // 1023 to a huge size could cause. 1024 bytes give 1, 1025 give 2.
    const qint64 kilobytes = bytes <= 0 ? 0 : bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0);
    return GroupedNumber(kilobytes) + QStringLiteral(" KB");
}

QString FileSizeText(qint64 bytes)
{
    constexpr qint64 kb = 1024;
    constexpr qint64 mb = kb * 1024;
    constexpr qint64 gb = mb * 1024;
    if (bytes < kb)
        return QString::number(bytes) + QStringLiteral(" bytes");

    double value;
    QString unit;
    if (bytes < mb) {
        value = double(bytes) / kb;
        unit = QStringLiteral(" KB");
    } else if (bytes < gb) {
        value = double(bytes) / mb;
        unit = QStringLiteral(" MB");
    } else {
        value = double(bytes) / gb;
        unit = QStringLiteral(" GB");
    }
    // Fewer decimals for larger values keep about three significant digits: 1.50, 12.3, 345.
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    return QString::number(value, 'f', decimals) + unit + QStringLiteral(" (") + GroupedNumber(bytes)
        + QStringLiteral(" bytes)");
}

qint64 FileSizeOf(const QString &name)
{
    if (name.isEmpty())
        return -1;
    const QFileInfo info(name);
    // A directory is not a regular file and gives -1 as well, which keeps it apart from an empty
    // file with size 0.
    return info.isFile() ? info.size() : -1;
}

qint64 FileAgeOf(const QString &name)
{
    if (name.isEmpty())
        return 0;
    const QFileInfo info(name);
    if (!info.isFile())
        return 0;
    return info.lastModified().toMSecsSinceEpoch();
}

qint64 MemoryInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // Bytes handed out by malloc: in the arenas plus the blocks it mapped on its own.
    const struct mallinfo2 info = mallinfo2();
    const qint64 inUse = qint64(info.uordblks) + qint64(info.hblkhd);
    if (inUse > 0)
        return inUse;
#endif
    // Another allocator (or a sanitizer's) answers nothing useful: the resident set size is the
    // nearest figure the system gives.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return 0;
    // The second field of statm is the resident set in pages, hence the multiplication: 2500 pages
    // of 4096 bytes are 10240000 bytes.
    return fields[1].toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace telvor
