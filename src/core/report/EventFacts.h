#pragma once

#include "model/Records.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace telvor {

class Model;

// One GEDCOM line of a stored event: "level tag [value]", or a pointer line whose value is the
// U+001E handle mark and a citation handle, optionally followed by U+001F and its extra detail lines.
struct EventLine {
    int level = 0;
    QString tag;
    QString value;
    QString link; // the citation handle (and its U+001F details) of a pointer line; empty otherwise
    bool hasLink() const { return !link.isEmpty(); }
};

// The citation handle of a pointer line's link, without the joined TYPE, ROLE or RELA parts
// (U+001D) and the extra details (U+001F) that may follow it; and those joined parts alone.
QStringView CitationHandleOf(QStringView link);
QString JoinedValueOf(QStringView link);
// A value with joined parts as shown: the last joined part's value, then the main value
// ("x" + U+001D + "TYPE Graduation" shows "Graduation x").
QString ShownJoinedValue(const QString &value);

// A tag as a string; the most common tags are shared constants, so that no string is made for them.
QString SharedTagText(QStringView tag);

// The lines of a stored event, split at their carriage returns.
std::vector<EventLine> ParseEventLines(QStringView lines);
// The same into a list the caller keeps: the list and the strings of its lines keep their capacity
// from event to event.
void ParseEventLines(QStringView lines, std::vector<EventLine> &parsed);
EventLine ParseEventLine(QStringView line);
// The tag of an event's first line.
QStringView FirstEventTag(QStringView lines);

// The sort category of a person's own event ("A" name and sex, "B" births, "E" other events, "F" deaths,
// "G" burials, "L" church ordinances, "N" notes, "O"/"S" + the cited record's number for objects and
// sources). `model` turns a pointer line's handle into its record's number.
QString EventCategory(QStringView lines, const Model &model);

// The category of a line citing a record through `link`: `kind` and the cited record's number,
// zero-padded to ten digits so that categories sort by it as text.
QString CitedRecordCategory(QChar kind, QStringView link, const Model &model);

// Appends an event to an entry's sort list; an undated "E" event (empty date or a phrase) becomes "D".
void AddEventLine(const QString &category, const QString &sortDate, const QString &lines,
                  std::vector<TSortEventLines> &list);

// The order of an entry's events: by category; within a category other than births and deaths by
// sort date; then in the order they were added.
bool SortEventFacts(const TSortEventLines &a, const TSortEventLines &b);

} // namespace telvor
