#pragma once

#include <QString>
#include <QStringView>

namespace telvor {

// One line as the reader accepts it, after continuation lines were joined into it and its tag was
// normalised. The views point into the decoded text of the input or into the line's own stores, so a
// consumer that keeps a field copies it (toString()).
struct ParsedLine {
    int level = -1;            // 0-99, or -1 when the line has no valid level
    QStringView xref;          // "@I1@" with its "@" signs, or empty
    QStringView tag;           // normalised tag ("HEAD.SOUR", "_MILT.DATE", "BIRT"), or empty
    QStringView value;         // leading and trailing spaces removed
    QStringView pointer;       // the value when it is one pointer alone, else empty
    bool hasTag = false;       // a valid level with something after it (the tag may still be empty: "0 @I1@")
    bool indented = false;     // began with spaces or tabs
    bool blank = false;        // nothing but spaces and tabs, or only a level number
    QStringView nulColumns;    // 1-based columns of U+0000 characters, joined by ", "

    qint64 number = 0;         // line number within the input of the line's first physical line
    int physicalLines = 1;     // the line itself plus the continuation lines joined into it
    QStringView text;          // raw text from the first character through the last terminator

    // The legacy reading modes in force for this line (the record builder treats their tags apart).
    bool gedcom1 = false;
    bool gedcom20 = false;

    // Back to a line not yet read, one field at a time: the reader does this for every line, and a
    // fresh line would be cleared as a block, which costs more than these few stores.
    void clear()
    {
        level = -1;
        xref = {};
        tag = {};
        value = {};
        pointer = {};
        nulColumns = {};
        text = {};
        hasTag = false;
        indented = false;
        blank = false;
        gedcom1 = false;
        gedcom20 = false;
        number = 0;
        physicalLines = 1;
    }
};

} // namespace telvor
