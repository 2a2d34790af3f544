#pragma once

#include <QString>

namespace telvor {

class Model;
class ReportOutline;
class TextSource;
struct ReportIndiRec;

// The label of a section, as the contents tree shows it and as a heading section writes it. Labels
// are computed whenever asked, never stored, so that they follow the texts in force.
class SectionLabels {
public:
    SectionLabels(Model &model, const TextSource &texts, const ReportOutline &outline)
        : m_model(model), m_texts(texts), m_outline(outline)
    {
    }

    QString SectionLabel(const QString &sectionId) const;

    // The report line an entry id names ("I" + person key, and its number unless it is the person's
    // primary line), or nullptr.
    ReportIndiRec *FindReportLine(const QString &sectionId) const;
    // What a line's heading puts before the name: the marriage prefix of its role, or a child's number
    // and ". "; empty at depth 0 and in the unconnected section.
    QString LinePrefix(const ReportIndiRec &line) const;
    // The label of a record type's heading that has no text of its own ("~H_CUSTOM"): the type's
    // display text without a closing punctuation mark, and the text of ~HDETA.
    QString CustomRecordTypeLabel(const QString &type) const;

private:
    QString personLineLabel(const ReportIndiRec &line) const;
    QString recordLabel(const QString &sectionId) const;

    Model &m_model;
    const TextSource &m_texts;
    const ReportOutline &m_outline;
};

} // namespace telvor
