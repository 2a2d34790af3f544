// The person entries, the name index and the record sections get writers of their own; until they
// do, each of these writes the one line that names its section, so that the report is whole and
// every link lands somewhere.
#include "ReportOutline.h"
#include "ReportOutput.h"
#include "ReportStyles.h"
#include "ReportWriter.h"
#include "model/Model.h"
#include "model/Names.h"

namespace telvor {

void ReportWriter::WritePersonEntry(const QString &id)
{
    m_output.BeginLocation(id);
    const ReportIndiRec *line = m_labels.FindReportLine(id);
    if (!line || !line->Loc)
        return;
    m_output.AddText(LineNumber(*line) + QStringLiteral("  "), TextStyle::Normal,
                     ParagraphStyle::hangingAtDepth(std::clamp(line->Depth + 1, 1, 20)));
    m_output.AddText(PersonNames(m_texts).FullName(*line->Loc), TextStyle::Name);
}

void ReportWriter::WriteNameIndexSection(const QString &id)
{
    m_output.BeginLocation(id);
    m_output.AddText(id.mid(2), TextStyle::Name, ParagraphStyle::FirstLevel);
}

void ReportWriter::WriteRecordSection(const QString &id)
{
    m_output.BeginLocation(id);
    m_output.AddText(QString(), TextStyle::Normal, ParagraphStyle::FirstLevel);
    m_output.AddText(m_labels.SectionLabel(id), TextStyle::Subheading, ParagraphStyle::FirstLevel);
}

} // namespace telvor
