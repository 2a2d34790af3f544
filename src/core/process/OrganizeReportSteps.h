#pragma once

#include "ProcessingDriver.h"

namespace telvor {

class Model;
class OrganizeState;

// The steps of a run that touch the organize state: people named by an input's NeedToAutoOrg cell
// head families of their own, the Tags list follows a reload, and a finished run leaves nothing to
// apply. Report steps proper are passed on to `report`.
class OrganizeReportSteps : public ReportSteps {
public:
    OrganizeReportSteps(OrganizeState &state, Model &model, ReportSteps *report = nullptr);

    void refreshShownReport() override;
    void clearReportView() override;
    void addAutoOrganizedFamilies(int row, QStringView personKey) override;
    void buildFamilySections() override;
    void checkAncestralLoops() override;
    void analyseReferences() override;
    void assembleReport() override;
    void refreshTagsList() override;
    void runFinished() override;

private:
    OrganizeState &m_state;
    Model &m_model;
    ReportSteps m_none;
    ReportSteps &m_report;
};

} // namespace telvor
