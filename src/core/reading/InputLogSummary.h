#pragma once

#include <QHash>
#include <QString>

namespace telvor {

class CustomTextTable;
class LogWriter;
class TTagOrder;
struct LineReaderResult;

// The order of every sorted list in a log: one fixed collation, the same on every machine.
const TTagOrder &logSortOrder();

// The summaries that close the log of one input, after its messages: the FTW TEXT mappings, the
// tags counted for this input alone, and the line totals. Sorting uses one fixed collation, so that
// a log reads the same on every machine.
class InputLogSummary {
public:
    InputLogSummary(LogWriter &log, CustomTextTable &table) : m_log(log), m_table(table) {}

    void writeFtwMappings(const QHash<QString, qint64> &mappings);
    // Writes "Summary of GEDCOM Tags" and the line totals from the counts the tags gained during this
    // input; afterwards the table remembers its counts, so that the next input counts from there.
    // Returns how many records of each type the input had.
    QHash<QString, qint64> writeTagsAndLineTotals(const LineReaderResult &lines);

private:
    LogWriter &m_log;
    CustomTextTable &m_table;
};

} // namespace telvor
