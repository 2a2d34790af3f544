#include "OrganizeReportSteps.h"

#include "organize/OrganizeState.h"
#include "model/Model.h"

namespace telvor {

OrganizeReportSteps::OrganizeReportSteps(OrganizeState &state, Model &model, ReportSteps *report)
    : m_state(state), m_model(model), m_report(report ? *report : m_none)
{
}

void OrganizeReportSteps::refreshShownReport() { m_report.refreshShownReport(); }
void OrganizeReportSteps::clearReportView() { m_report.clearReportView(); }
void OrganizeReportSteps::buildFamilySections() { m_report.buildFamilySections(); }
void OrganizeReportSteps::checkAncestralLoops() { m_report.checkAncestralLoops(); }
void OrganizeReportSteps::analyseReferences() { m_report.analyseReferences(); }
void OrganizeReportSteps::assembleReport() { m_report.assembleReport(); }

// The person heads a family section, and so does the first other spouse of each of the person's
// own families.
void OrganizeReportSteps::addAutoOrganizedFamilies(int row, QStringView personKey)
{
    m_report.addAutoOrganizedFamilies(row, personKey);
    m_state.AddToOrganizeFamiliesList(personKey);
    const Indi *person = m_model.FindPerson(personKey);
    if (!person)
        return;
    for (const TIndiFam *link = person->FamS; link; link = link->NextFamLink) {
        if (const Indi *spouse = OtherSpouse(link))
            m_state.AddToOrganizeFamiliesList(spouse->IndiKey);
    }
}

void OrganizeReportSteps::refreshTagsList()
{
    m_report.refreshTagsList();
    m_state.RefreshTagsAfterReload();
}

void OrganizeReportSteps::runFinished()
{
    m_report.runFinished();
    m_state.setApplyEnabled(false);
}

} // namespace telvor
