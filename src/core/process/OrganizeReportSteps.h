#pragma once

#include "ProcessingDriver.h"
#include "report/AncestralLoops.h"
#include "report/ReferenceAnalysis.h"
#include "report/ReportSections.h"

#include <functional>

namespace telvor {

class Model;
class OrganizeState;

// The steps of a run that touch the organize state: people named by an input's NeedToAutoOrg cell
// head families of their own, the report's sections are chosen from the Families list and the
// numbering settings, the Tags list follows a reload, and a finished run leaves nothing to apply.
// Report steps proper are passed on to `report` after these.
//
// The driver takes the steps when it is made, and the steps then need the driver's model, texts,
// gauge and stop request: make the steps, then the driver, then attach it.
class OrganizeReportSteps : public ReportSteps {
public:
    explicit OrganizeReportSteps(OrganizeState &state, ReportSteps *report = nullptr);
    OrganizeReportSteps(OrganizeState &state, Model &model, ReportSteps *report = nullptr);

    void attach(ProcessingDriver &driver);
    // Where a warning for the user goes (a message box in the window); nowhere when not set.
    void setWarningHandler(std::function<void(const QString &)> warn) { m_warn = std::move(warn); }

    void refreshShownReport() override;
    void clearReportView() override;
    void addAutoOrganizedFamilies(int row, QStringView personKey) override;
    void buildFamilySections() override;
    void checkAncestralLoops() override;
    void analyseReferences() override;
    void assembleReport() override;
    void refreshTagsList() override;
    void runFinished() override;

    // The Families list and settings as the selection reads them.
    SectionSelection sectionSelection() const;
    const SectionBuildResult &sections() const { return m_sections; }
    const AncestralLoops &ancestralLoops() const { return m_loops; }
    const ReferenceAnalysisCounts &references() const { return m_references; }
    // The Families list's last row is a checked Everyone Else row: the report lists every record.
    bool listsAllRecords() const;

private:
    bool keepGoing();

    OrganizeState &m_state;
    Model *m_model = nullptr;
    ProcessingDriver *m_driver = nullptr;
    ReportSteps m_none;
    ReportSteps &m_report;
    std::function<void(const QString &)> m_warn;
    SectionBuildResult m_sections;
    AncestralLoops m_loops;
    ReferenceAnalysisCounts m_references;
    int m_familyShareLeft = 0;
};

} // namespace telvor
