#pragma once

#include "ReportSource.h"
#include "process/ReportAssembly.h"

#include <functional>
#include <memory>

namespace telvor {
class AncestralLoops;
class OrganizeState;
class ProcessingDriver;
} // namespace telvor

namespace telvor::gui {

// The report the load assembles, as the report view's source: the load's last report step (the
// outline of the report, built once per report) and the writer of its sections. The window is told
// when a report is ready to show, when it is cleared (before the model is rebuilt) and when a
// refresh asks to show it again.
//
// Ownership: it owns the assembly, whose output the view writes through, and one section writer per
// report. The writer refers to the model's report records: it is dropped whenever the report is
// cleared, by the run or by the model (a report-clear hook that does nothing once this object is
// gone, so that the model and this object may be destroyed in either order).
class AssembledReport : public ReportSteps, public ReportSource {
public:
    explicit AssembledReport(OrganizeState &state);
    ~AssembledReport() override;

    // The driver and the loops of the run's section steps (see ReportAssembly::attach).
    void attach(ProcessingDriver &driver, const AncestralLoops &loops);

    void setShowReport(std::function<void()> show) { m_show = std::move(show); }
    void setClearReport(std::function<void()> clear) { m_clear = std::move(clear); }
    void setRefreshReport(std::function<void()> refresh) { m_refresh = std::move(refresh); }
    void setMemoryRedlined(std::function<bool()> redlined) { m_assembly.setMemoryRedlined(std::move(redlined)); }

    void clearReportView() override;
    void assembleReport() override;
    void refreshShownReport() override;

    bool hasReport() const { return m_assembly.hasReport() && !sections().isEmpty(); }
    const ReportAssembly &assembly() const { return m_assembly; }
    ReportOutput &output() { return m_assembly.output(); }
    // The writer of the current report's sections (labels of the contents tree come from it too);
    // null without a report.
    ReportWriter *writer();

    const SectionList &sections() const override { return m_assembly.outline().sections(); }
    void WriteSection(const QString &sectionId) override;
    const ReportOutline *outline() const override { return &m_assembly.outline(); }
    bool writesOnSeveralThreads() const override { return hasReport(); }
    // A writer of its own through an output of its own; the first after a new writer settles what
    // writing would otherwise settle in the model, so that the search threads only read it.
    SectionWriterSet makeSearchWriters() override;

private:
    void dropWriter();

    ReportAssembly m_assembly;
    std::unique_ptr<ReportWriter> m_writer;
    std::function<void()> m_show;
    std::function<void()> m_clear;
    std::function<void()> m_refresh;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace telvor::gui
