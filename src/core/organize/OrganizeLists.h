#pragma once

#include "GridRow.h"
#include "NumberingSettings.h"

#include <QString>
#include <QStringList>

namespace telvor {

// Columns of the GEDCOM list: one row per input file, in reading order; the check box includes it.
struct GedcomColumn {
    enum : int {
        File = 0,       // file name without folder
        Path,           // folder, ending with "/"
        Num,            // running number among checked, visible rows; empty otherwise
        ID,             // the short id that tells files apart in the report
        PageNum,        // the input number given by the last reload; empty until then
        NeedToAutoOrg,  // a person key to add to the Families list after reading; "0" for none
        DefaultID,      // the default id in force when the id was last assigned automatically
        CONC,           // "", "0" or "1": spaces joining a CONC continuation ("" lets the reader decide)
        DataProblems,   // "0"; kept for the file format
        GedcomProblems, // "0"; kept for the file format
        Count
    };
};

// Columns of the Families list: family rows in report order, then the two fixed rows.
struct FamilyColumn {
    enum : int {
        FamilyOf = 0, // the person's display name; the fixed rows' captions
        Gedcom,       // the ID of the person's GEDCOM row
        Num,          // running family number among checked rows not struck through
        ID,           // the family id used in section ids
        IndiID,       // the person key ("2@I17@"); "RM", "EE" or "E" on the fixed rows
        DefaultID,    // the default family id in force when the id was last assigned automatically
        Count
    };
};

// Columns of the Tags list: one row per tag of the keyed text table; the check box is the print flag.
struct TagColumn {
    enum : int { Tag = 0, Text, Records, Pointers, Data, Total, Count };
};

// Columns of the Report list: group rows (column Tag begins "+") each followed by their entries.
struct CustomTextColumn {
    enum : int { Item = 0, DisplayAs, Tag, Count };
};

// The whole organize state as plain values: what an organize file or the snapshot holds.
struct OrganizeLists {
    GridList gedcoms;
    GridList families;
    NumberingSettings numbering;
    GridList tags;
    GridList customTexts;
    // The main window's histories, kept with the state so that an organize file carries them: the
    // captions of the Back and Forward menus and of the instant-organize history menu, in menu order.
    QStringList backHistory;
    QStringList forwardHistory;
    QStringList instantOrgHistory;

    friend bool operator==(const OrganizeLists &, const OrganizeLists &) = default;
};

// Keys of the two fixed Families rows.
inline QString RelatedThroughMarriageKey() { return QStringLiteral("RM"); }
inline QString EveryoneElseKey() { return QStringLiteral("EE"); }
inline QString EveryoneKey() { return QStringLiteral("E"); }

// A GEDCOM row as a file or the Add button makes it: check box shown and enabled, Num empty,
// NeedToAutoOrg "0", both problem counts "0".
GridRow NewGedcomRow(const QString &file, const QString &path, const QString &id, const QString &pageNum,
                     const QString &defaultId, const QString &conc, bool checked);

// A family row with its check box shown and enabled; Num empty until the list is renumbered.
GridRow NewFamilyRow(const QString &familyOf, const QString &gedcom, const QString &id, const QString &indiId,
                     const QString &defaultId, bool checked, bool strikedOut);

// One of the two fixed rows: caption, id and key ("RM", "EE" or "E"); GEDCOM, Num and DefaultID empty.
GridRow FixedFamilyRow(const QString &caption, const QString &id, const QString &indiId, bool checked);

// Whether a Report list row is a group row rather than an entry.
inline bool IsGroupRow(const GridRow &row) { return row.cell(CustomTextColumn::Tag).startsWith(QLatin1Char('+')); }

} // namespace telvor
