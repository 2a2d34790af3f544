/*
 * Turns the counters gathered while reading one input into the closing sections of its log. The
 * tag counts in the table run on from input to input, so one pass takes what each listed tag
 * gained since its remembered count, and only then does the table remember the new counts. The
 * lists are sorted with one shared order, and the line totals end in a remainder, so that the
 * parts add up to the reader's line count. The record gains also go back to the caller, which
 * needs them after the table has moved on.
 */
#include "InputLogSummary.h"

#include "LineReader.h"
#include "LogWriter.h"
#include "texts/CustomTextTable.h"
#include "texts/TagOrder.h"

#include <QLocale>

#include <algorithm>
#include <vector>

namespace telvor {

namespace {

// What one tag gained in one of the three counters; a tag that gained in several gets an entry in
// each group.
struct TagGrowth {
    QString tag;
    QString text;
    qint64 count;
};

// The display text as one line: stored line breaks and tabs would break the summary apart.
QString oneLine(QString text)
{
    // Characters are replaced one for one, so a stored CR LF inside the text becomes two spaces;
    // only the ends are trimmed.
    for (QChar &c : text)
        if (c.unicode() < 0x20)
            c = u' ';
    return text.trimmed();
}

} // namespace

const TTagOrder &logSortOrder()
{
    // Built on the first call and shared from then on. The locale is named outright because the
    // default one would follow the machine's settings.
    static const TTagOrder order(QLocale(QLocale::English, QLocale::UnitedStates), false);
    return order;
}

void InputLogSummary::writeFtwMappings(const QHash<QString, qint64> &mappings)
{
    m_log.writeLine(QStringLiteral("Summary of the FTW TEXT to GEDCOM Mappings"));
    m_log.writeLine();
    QStringList lines;
    qint64 total = 0;
    for (auto it = mappings.cbegin(); it != mappings.cend(); ++it) {
        lines << it.key() + QStringLiteral("  ") + QString::number(it.value());
        total += it.value();
    }
    // A QHash gives its entries in no dependable order, so the finished lines are collected and
    // sorted before they are written.
    logSortOrder().sort(lines);
    for (const QString &line : std::as_const(lines))
        m_log.writeLine(line);
    m_log.writeLine();
    m_log.writeLine(QStringLiteral("Number of FTW TEXT tags mapped:  ") + QString::number(total));
    m_log.writeLine();
    m_log.writeLine();
}

QHash<QString, qint64> InputLogSummary::writeTagsAndLineTotals(const LineReaderResult &lines)
{
    std::vector<TagGrowth> records;
    std::vector<TagGrowth> pointers;
    std::vector<TagGrowth> data;
    m_table.forEachEntry([&](const TTagInfo &entry) {
        // Names starting with ~ or $ are left out of the groups and so out of the tagged total as
        // well.
        if (entry.TagName.startsWith(u'~') || entry.TagName.startsWith(u'$'))
            return;
        const QString text = oneLine(entry.TagText);
        // A count of 120 against a remembered 100 gives 20; a tag that gained nothing is not
        // listed. Widening to 64 bits comes before the subtraction.
        if (entry.NumRecords > entry.PrevRecords)
            records.push_back({entry.TagName, text, qint64(entry.NumRecords) - entry.PrevRecords});
        if (entry.NumPointers > entry.PrevPointers)
            pointers.push_back({entry.TagName, text, qint64(entry.NumPointers) - entry.PrevPointers});
        if (entry.NumData > entry.PrevData)
            data.push_back({entry.TagName, text, qint64(entry.NumData) - entry.PrevData});
    });
    // Has to follow the pass above, which needs the counts remembered before this input; the
    // groups already hold their own differences.
    m_table.rememberCounts();

    // An empty group still gets its caption, with a total of 0.
    const auto writeGroup = [&](const QString &caption, std::vector<TagGrowth> &group) {
        std::sort(group.begin(), group.end(),
                  [](const TagGrowth &a, const TagGrowth &b) { return logSortOrder().compare(a.tag, b.tag) < 0; });
        qint64 total = 0;
        for (const TagGrowth &g : group)
            total += g.count;
        m_log.writeLine(caption + QString::number(total));
        for (const TagGrowth &g : group)
            m_log.writeLine(QStringLiteral("  ") + g.tag + QStringLiteral(" (") + g.text + QStringLiteral(") ") +
                            QString::number(g.count));
        return total;
    };

    m_log.writeLine();
    m_log.writeLine(QStringLiteral("Summary of GEDCOM Tags"));
    m_log.writeLine();
    const qint64 tagged = writeGroup(QStringLiteral("Records:  "), records) +
                          writeGroup(QStringLiteral("Pointers:  "), pointers) +
                          writeGroup(QStringLiteral("Data tags:  "), data);

    m_log.writeLine();
    m_log.writeLine(QStringLiteral("Total number of tagged lines:  ") + QString::number(tagged));
    // Lines with a count of zero are left out.
    const auto plus = [&](const QString &caption, qint64 count) {
        if (count != 0)
            m_log.writeLine(caption + QString::number(count));
    };
    plus(QStringLiteral("Plus number of blank lines:    "), lines.blankLines);
    plus(QStringLiteral("Plus number of invalid lines:  "), lines.invalidLines);
    plus(QStringLiteral("Plus number of possibly valid lines following TRLR:  "), lines.taggedAfterTrailer);
    plus(QStringLiteral("Plus number of blank or invalid lines following TRLR:  "), lines.untaggedAfterTrailer);
    // The remainder: of 100 lines with 90 tagged, 4 blank, 3 invalid and 1 of each kind after
    // TRLR, 1 is left. Any difference from zero shows, a negative one too.
    plus(QStringLiteral("Other lines:  "), lines.lines - tagged - lines.blankLines - lines.invalidLines -
                                               lines.taggedAfterTrailer - lines.untaggedAfterTrailer);
    m_log.writeLine(QStringLiteral("Equals total number of lines:  ") + QString::number(lines.lines));

    // Holds just the record types that gained; a lookup with value() gives 0 for the others.
    QHash<QString, qint64> recordCounts;
    for (const TagGrowth &g : records)
        recordCounts.insert(g.tag, g.count);
    return recordCounts;
}

} // namespace telvor
