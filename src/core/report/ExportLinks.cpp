#include "ExportLinks.h"

#include <QUrl>

namespace telvor {

namespace {

const QString MaskedAt = QStringLiteral("/@/");
const QString MaskedDot = QStringLiteral("/./");

// What stays unencoded in an address besides the unreserved characters: the delimiters of web
// addresses, and "%" so that an address already encoded is not encoded twice.
const QByteArray AddressDelimiters = QByteArrayLiteral(":/?#[]@!$&()*+,;=%~");
// In a path of a file "#", "?" and "%" are parts of names.
const QByteArray PathDelimiters = QByteArrayLiteral(":/@!$&()*+,;=~");

bool isDroppedControl(char16_t c) { return c < 0x20 && c != u'\t' && c != u'\n'; }

bool isAllowedScheme(QStringView scheme)
{
    for (const char *allowed : {"http", "https", "ftp", "mailto", "file"})
        if (scheme.compare(QLatin1StringView(allowed), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The length of the scheme the address begins with (letter, then letters, digits, "+", "-", ".",
// then ":"), or 0 for none.
qsizetype schemeLength(QStringView address)
{
    if (address.isEmpty() || !(address[0].isLetter() && address[0].unicode() < 0x80))
        return 0;
    for (qsizetype i = 1; i < address.size(); ++i) {
        const char16_t c = address[i].unicode();
        if (c == u':')
            return i;
        const bool schemeChar = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                                c == u'+' || c == u'-' || c == u'.';
        if (!schemeChar)
            return 0;
    }
    return 0;
}

} // namespace

QString ExportableText(const QString &text)
{
    const qsizetype size = text.size();
    const QChar *data = text.constData();
    qsizetype first = 0;
    for (; first < size; ++first) {
        const char16_t c = data[first].unicode();
        if (isDroppedControl(c) || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
            break;
    }
    if (first == size)
        return text;

    QString clean;
    clean.reserve(size);
    clean.append(data, first);
    for (qsizetype i = first; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1].unicode())) {
            clean.append(data[i]).append(data[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            clean.append(QChar(QChar::ReplacementCharacter));
        } else if (c == u'\r') {
            clean.append(u'\n');
        } else if (!isDroppedControl(c)) {
            clean.append(data[i]);
        }
    }
    return clean;
}

QString MaskedEMailAddress(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at < 0 || address.contains(MaskedAt))
        return address;
    const QStringView domain = QStringView(address).mid(at + 1);
    const qsizetype dot = domain.indexOf(u'.');
    QString masked = address.left(at) + MaskedAt;
    if (dot < 0)
        return masked.append(domain);
    return masked.append(domain.left(dot)).append(MaskedDot).append(domain.mid(dot + 1));
}

QString UnmaskedEMailAddress(const QString &masked)
{
    QString address = masked;
    address.replace(MaskedAt, QStringLiteral("@"));
    address.replace(MaskedDot, QStringLiteral("."));
    return address;
}

QString PercentEncodedAddress(QStringView text, const QByteArray &keep)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text.toString(), keep));
}

QString ExportFileLinkAddress(const QString &text)
{
    // Readers of addresses skip blanks and controls around an address and tabs and line breaks in it
    // ("java\tscript:" is "javascript:"), so the scheme is judged on the text without them.
    QString address;
    address.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 0x20 || c == u' ')
            address.append(c);
    address = address.trimmed();
    if (address.isEmpty())
        return QString();
    if (address.startsWith(QLatin1StringView("www.")) || address.startsWith(QLatin1StringView("WWW.")))
        address.prepend(QLatin1StringView("http://"));

    const qsizetype scheme = schemeLength(address);
    if (scheme > 1) {
        if (!isAllowedScheme(QStringView(address).left(scheme)))
            return QString();
        return address.left(scheme).toLower() + u':' +
               PercentEncodedAddress(QStringView(address).mid(scheme + 1), AddressDelimiters);
    }

    // A path: one letter and a colon is a drive, two slashes a network share.
    QString path = address;
    path.replace(u'\\', u'/');
    const QString encoded = PercentEncodedAddress(path, PathDelimiters);
    if (scheme == 1)
        return QLatin1StringView("file:///") + encoded;
    if (path.startsWith(QLatin1StringView("//")))
        return QLatin1StringView("file:") + encoded;
    if (path.startsWith(u'/'))
        return QLatin1StringView("file://") + encoded;
    return encoded;
}

QString ExportEMailLinkAddress(const QString &text)
{
    return QLatin1StringView("mailto:") +
           PercentEncodedAddress(UnmaskedEMailAddress(ExportableText(text)).trimmed(), AddressDelimiters);
}

} // namespace telvor
