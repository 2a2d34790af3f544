#include "OrganizeReportSteps.h"

#include "organize/OrganizeState.h"
#include "model/Model.h"
#include "model/Names.h"
#include "report/NameIndex.h"
#include "texts/CustomTextTable.h"

#include <QSet>

#include <algorithm>

namespace telvor {

namespace {

// The share of the bar the Families rows take together, and each row at most, on a reload and on a
// run that only rebuilds the report.
constexpr int FamilyShare(bool reload) { return reload ? 6 : 12; }
constexpr int RowShare(bool reload) { return reload ? 1 : 2; }

} // namespace

OrganizeReportSteps::OrganizeReportSteps(OrganizeState &state, ReportSteps *report)
    : m_state(state), m_report(report ? *report : m_none)
{
}

OrganizeReportSteps::OrganizeReportSteps(OrganizeState &state, Model &model, ReportSteps *report)
    : m_state(state), m_model(&model), m_report(report ? *report : m_none)
{
}

void OrganizeReportSteps::attach(ProcessingDriver &driver)
{
    m_driver = &driver;
    m_model = &driver.model();
}

void OrganizeReportSteps::refreshShownReport() { m_report.refreshShownReport(); }

void OrganizeReportSteps::clearReportView()
{
    m_sections = {};
    m_loops = {};
    m_references = {};
    m_report.clearReportView();
}

bool OrganizeReportSteps::listsAllRecords() const
{
    const int rows = m_state.families().count();
    return rows > 0 && m_state.FamilyIndiID(rows - 1) == EveryoneElseCode && m_state.IsFamilyChecked(rows - 1);
}

// Citations are tied to their records and the references numbered once the sections are chosen.
void OrganizeReportSteps::analyseReferences()
{
    m_references = {};
    if (m_driver) {
        ReferenceAnalysisSettings settings;
        settings.allRecords = listsAllRecords();
        settings.isInputChecked = sectionSelection().isInputChecked;
        settings.progress = [this] { m_driver->gauge().Pulse(); };
        settings.keepGoing = [this] { return !m_driver->StopRequested(); };
        CustomTextTable &table = m_driver->textTable();
        settings.registerTag = [&table](const QString &type) { table.addTag(type); };
        // The analysis reads the people and writes the records they cite: it runs while other
        // threads sort the name index.
        FillNameIndex(*m_model, PersonNames(m_driver->texts()), settings.progress,
                      [&] { m_references = AnalyseReferences(*m_model, m_driver->texts(), settings); });
    }
    m_report.analyseReferences();
}

void OrganizeReportSteps::assembleReport() { m_report.assembleReport(); }

bool OrganizeReportSteps::keepGoing()
{
    if (!m_driver)
        return true;
    m_driver->gauge().Pulse();
    return !m_driver->StopRequested();
}

SectionSelection OrganizeReportSteps::sectionSelection() const
{
    SectionSelection selection;
    for (int row = 0; row < m_state.families().count(); ++row)
        selection.rows.append(FamiliesRow{m_state.FamilyIndiID(row), m_state.FamilyNum(row), m_state.FamilyID(row),
                               m_state.IsFamilyChecked(row), m_state.IsFamilyStruckOut(row)});
    selection.ordering = FamilyOrdering(m_state.numbering().withinFamiliesValue());
    const OrganizeState &state = m_state;
    selection.sectionId = [&state](int famNum, const QString &famId) { return state.BuildSectionID(famNum, famId); };
    // People belong to the input whose row had their number when they were read (PageNum), also
    // after the rows were moved without a reload.
    QSet<int> checked;
    for (int row = 0; row < m_state.gedcoms().count(); ++row) {
        bool isNumber = false;
        const int input = m_state.GedcomPageNum(row).toInt(&isNumber);
        if (isNumber && m_state.IsGedcomChecked(row) && !m_state.IsGedcomHidden(row))
            checked.insert(input);
    }
    selection.isInputChecked = [checked](int input) { return checked.contains(input); };
    return selection;
}

// The sections need the run's texts, gauge and stop request: they are built once a driver is attached.
void OrganizeReportSteps::buildFamilySections()
{
    m_sections = {};
    if (m_driver) {
        const bool reload = m_driver->isReloading();
        m_familyShareLeft = FamilyShare(reload);
        SectionBuildHooks hooks;
        hooks.keepGoing = [this] { return keepGoing(); };
        hooks.warning = [this](const QString &text) {
            if (m_warn)
                m_warn(text);
        };
        hooks.rowStarted = [this, reload](int) {
            const int share = std::min(m_familyShareLeft, RowShare(reload));
            m_familyShareLeft -= share;
            m_driver->gauge().StartPhase(QString(), share);
        };
        m_sections = BuildReportSections(*m_model, m_driver->texts(), sectionSelection(), hooks);
    }
    m_report.buildFamilySections();
}

void OrganizeReportSteps::checkAncestralLoops()
{
    if (m_driver)
        m_loops.FindAncestralLoops(*m_model, [this] { return keepGoing(); });
    m_report.checkAncestralLoops();
    if (m_driver && !m_driver->StopRequested() && m_familyShareLeft > 0) {
        m_driver->gauge().StartPhase(QString(), m_familyShareLeft);
        m_familyShareLeft = 0;
    }
}

// The person heads a family section, and so does the first other spouse of each of the person's
// own families.
void OrganizeReportSteps::addAutoOrganizedFamilies(int row, QStringView personKey)
{
    m_report.addAutoOrganizedFamilies(row, personKey);
    m_state.AddToOrganizeFamiliesList(personKey);
    const Indi *person = m_model ? m_model->FindPerson(personKey) : nullptr;
    if (!person)
        return;
    for (const TIndiFam *link = person->FamS; link; link = link->NextFamLink) {
        if (const Indi *spouse = OtherSpouse(link))
            m_state.AddToOrganizeFamiliesList(QString(spouse->IndiKey.constData(), spouse->IndiKey.size()));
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
