#pragma once

#include <QString>

namespace telvor {

// Where an entry of the keyed text table belongs, decided by the first characters of its key.
enum class TextGroup {
    Tag,              // a GEDCOM tag: no leading "~" or "$"
    Contents,         // "~H"
    ExtraInfo,        // "~X"
    PossibleProblems, // "~P"
    Relatives,        // "$"
    LogMessage,       // "~M", not shown in the Organize window
    TextToDisplay,    // any other "~" (the date words "~D" included)
};

TextGroup textGroupOf(const QString &key);

// The Organize window's caption and group key row of a custom text group ("Contents",
// "+Contents"); empty for tags and log messages.
QString textGroupCaption(TextGroup group);
QString textGroupKeyRow(TextGroup group);
// Whether the Organize window shows and edits the print flag of the group's entries.
bool textGroupShowsPrintFlag(TextGroup group);

} // namespace telvor
