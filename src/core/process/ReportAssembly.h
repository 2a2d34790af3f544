#pragma once

#include "ProcessingDriver.h"
#include "report/ReportOutline.h"
#include "report/ReportOutput.h"
#include "report/ReportWriter.h"
#include "report/SectionWriterSet.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

namespace telvor {

class AncestralLoops;
class OrganizeState;

// The report steps that come after the sections are chosen: the outline of the report, built once
// per report, and the writer of its sections. What a refresh needs (the outline, the loops, today's
// date, the numbering) is kept between runs, so that a run of level 1 — All Tags switched, say — only
// writes the report again, through whatever shows it.
//
// Ownership: the assembly owns the outline and the output; the output writes to the screen that
// setScreen names, which must outlive it. The outline refers to the model's report records and is
// cleared with them (a report-clear hook of the driver's model, which does nothing once the assembly is
// gone, so the two may be destroyed in either order).
class ReportAssembly : public ReportSteps {
public:
    explicit ReportAssembly(OrganizeState &state);

    // The driver whose model, texts, gauge and stop request the steps use, and the loops the
    // section steps find; registers the clear hook.
    void attach(ProcessingDriver &driver, const AncestralLoops &loops);
    // Shows the report from its first section (the window's ShowSection); also asked on a refresh.
    void setShowReport(std::function<void()> show) { m_show = std::move(show); }
    // Whether a memory gauge has passed its critical value during the session (the trailer says so).
    void setMemoryRedlined(std::function<bool()> redlined) { m_memoryRedlined = std::move(redlined); }

    void clearReportView() override;
    void assembleReport() override;
    void refreshShownReport() override;

    const ReportOutline &outline() const { return m_outline; }
    ReportOutput &output() { return *m_output; }
    bool hasReport() const { return m_assembled; }
    // A writer of the current report's sections into the output's active target.
    ReportWriter writer();
    // A writer through another output, for a thread of its own: it takes the numbering as it is now,
    // since the window thread may edit the organize lists while the thread writes. The texts are
    // those to make the output with.
    ReportWriter threadWriter(ReportOutput &output);
    // An output with the report's settings and a thread writer through it, for one thread of work
    // that writes sections while others do.
    SectionWriterSet threadWriterSet();
    const TextSource &texts() const;

private:
    bool keepGoing();
    ReportWriter makeWriter(ReportOutput &output, std::function<QString(int, const QString &)> sectionId);

    OrganizeState &m_state;
    const AncestralLoops *m_loops = nullptr;
    ProcessingDriver *m_driver = nullptr;
    std::unique_ptr<ReportOutput> m_output;
    ReportOutline m_outline;
    std::function<void()> m_show;
    std::function<bool()> m_memoryRedlined;
    QElapsedTimer m_runTimer;
    double m_processingSeconds = 0;
    bool m_assembled = false;
    std::shared_ptr<ReportAssembly *> m_self = std::make_shared<ReportAssembly *>(this);
};

// The memory the process holds (resident), in kilobytes; 0 when the system does not say.
qint64 MemoryInUseKilobytes();

} // namespace telvor
