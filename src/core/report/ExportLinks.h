#pragma once

#include <QString>
#include <QStringView>

// What the links and texts of a saved report may hold. Every text of a work area comes from the
// inputs in the end, so a saved file gets it only through these: control characters that no reader
// accepts are dropped, and a link leads only to a web, FTP or mail address or a file; anything else
// (a script address, say) is written as plain text.
namespace telvor {

// The text without the characters that HTML, RTF and XML readers refuse: control characters other
// than tab and line feed are dropped, a carriage return becomes a line feed, unpaired surrogates and
// the two non-characters U+FFFE and U+FFFF become U+FFFD. Returns the text itself when it has none.
QString ExportableText(const QString &text);

// An e-mail address in the form that keeps it from address harvesters: the part before "@", "/@/",
// the domain up to its first ".", "/./", the rest. A text without "@" or already in this form is
// returned as it is.
QString MaskedEMailAddress(const QString &address);
// The address of a masked one ("/@/" → "@", "/./" → ".").
QString UnmaskedEMailAddress(const QString &masked);

// The address a file or web link opens: the text, after "http://" when it begins with "www." or
// "WWW."; a path of a local file becomes a file address ("C:\x" → "file:///C:/x"), a relative path
// stays relative. Characters that do not belong in an address are percent-encoded, so the result
// holds no blank, quote, angle bracket, backslash or brace. Empty when the text names a scheme other
// than http, https, ftp, mailto and file: such a link is written as plain text.
QString ExportFileLinkAddress(const QString &text);

// "mailto:" + the address (unmasked when masked), percent-encoded like a file link.
QString ExportEMailLinkAddress(const QString &text);

// The address percent-encoded for a link: unreserved characters stay, and so do the characters in
// keep; everything else is written as %XX of its UTF-8 bytes.
QString PercentEncodedAddress(QStringView text, const QByteArray &keep);

} // namespace telvor
