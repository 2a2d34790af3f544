#pragma once

#include "texts/AnsiCodePage.h"
#include "InputDecoding.h"

#include <QByteArrayView>
#include <QString>

namespace telvor {

// What the start of a file says about it, for the log header and the file finder.
struct FileIdentification {
    // The five texts of the log header, each "---" when nothing was found.
    // "Cannot open", "Nothing found", or the type with its version, e.g. "GEDCOM 5.5.1 (Not 5.5)",
    // "Embedded GEDCOM 5.5", "FTW TEXT 2.1".
    QString fileType = QStringLiteral("Nothing found");
    // "EF BB BF (UTF-8)", "FF FE (UTF-16, little-endian)", "No BOM (file is UTF-16, big-endian)" …
    QString byteOrderMark = QStringLiteral("---");
    QString characterSet = QStringLiteral("---"); // the header's CHAR (or CHARACTER) value
    QString destination = QStringLiteral("---");  // the header's DEST, DESTINATION or HD value
    QString source = QStringLiteral("---");       // the source program, then " " + its version

    bool recognized = false;   // a GEDCOM (or FTW TEXT) header was found
    InputEncoding encoding;    // how the file is decoded
    bool embedded = false;     // the header follows other text (a mail header, say)
    bool gedcom1 = false;      // the text begins "0HH"
    bool gedcom20 = false;     // the header's second line is SYST
};

// Identifies a file from its first 4096 bytes at most.
FileIdentification identifyFile(const QString &path, const AnsiCodePage &codePage = AnsiCodePage::standard());

// Identifies the first bytes of a file; the name matters because only a ".ged" file may have text
// before its header.
FileIdentification identifyFileStart(QByteArrayView start, const QString &fileName,
                                     const AnsiCodePage &codePage = AnsiCodePage::standard());

} // namespace telvor
