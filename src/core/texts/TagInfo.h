#pragma once

#include <QString>

namespace telvor {

// One entry of the keyed text table: a GEDCOM tag ("BIRT", "HEAD.SOUR", "_MILT.DATE") or a custom
// text ("~HTOR", "$SF", "~MDUPID"). Tags and custom texts share the record; custom texts leave the
// record and pointer counts at 0 and log messages count their uses in NumData.
struct TTagInfo {
    QString TagName;          // the key
    QString TagText;          // the text in force
    QString DefaultTagText;   // the built-in text
    QString TagDescription;   // tags: version code, "XXX" or empty; custom texts: a label; "~M": the action sentence
    bool TagPrint = true;        // print flag in force
    bool DefaultTagPrint = true; // built-in print flag
    int PrevRecords = 0;  // the counts as they stood when the previous input's summary was written
    int PrevPointers = 0;
    int PrevData = 0;
    int NumRecords = 0;   // level-0 lines with this tag in the load so far
    int NumPointers = 0;  // lines with this tag whose value was a pointer
    int NumData = 0;      // other lines with this tag; for "~M" keys the messages written
};

using PTagInfo = TTagInfo *;

// What a line contributes to its tag's counts.
enum class TagUse { Record, Pointer, Data };

inline void countUse(TTagInfo &entry, TagUse use)
{
    switch (use) {
    case TagUse::Record: ++entry.NumRecords; break;
    case TagUse::Pointer: ++entry.NumPointers; break;
    case TagUse::Data: ++entry.NumData; break;
    }
}

} // namespace telvor
