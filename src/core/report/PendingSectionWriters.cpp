// The person entries get a writer of their own; until they do, each writes the one line that names
// its section, so that the report is whole and every link lands somewhere.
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

} // namespace telvor
