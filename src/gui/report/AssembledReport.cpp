#include "AssembledReport.h"

#include "model/Model.h"

namespace telvor::gui {

AssembledReport::AssembledReport(OrganizeState &state) : m_assembly(state) {}

AssembledReport::~AssembledReport() { *m_alive = false; }

void AssembledReport::attach(ProcessingDriver &driver, const AncestralLoops &loops)
{
    m_assembly.attach(driver, loops);
    driver.model().AddReportClearHook([this, alive = m_alive] {
        if (*alive)
            dropWriter();
    });
}

void AssembledReport::dropWriter()
{
    if (m_clear)
        m_clear();
    m_writer.reset();
}

void AssembledReport::clearReportView()
{
    dropWriter();
    m_assembly.clearReportView();
}

void AssembledReport::assembleReport()
{
    m_writer.reset();
    m_assembly.assembleReport();
    if (hasReport() && m_show)
        m_show();
}

void AssembledReport::refreshShownReport()
{
    // A writer reads the keyed texts and their print flags when it is made: a refresh after they
    // were edited needs a new one.
    m_writer.reset();
    if (hasReport() && m_refresh)
        m_refresh();
}

ReportWriter *AssembledReport::writer()
{
    if (!hasReport())
        return nullptr;
    // The writer is made in place: it cannot be moved.
    if (!m_writer) {
        m_writer.reset(new ReportWriter(m_assembly.writer()));
    }
    return m_writer.get();
}

SectionWriterSet AssembledReport::makeSearchWriters()
{
    if (!hasReport())
        return {};
    return m_assembly.threadWriterSet();
}

void AssembledReport::WriteSection(const QString &sectionId)
{
    if (ReportWriter *sections = writer())
        sections->WriteSection(sectionId);
}

} // namespace telvor::gui
