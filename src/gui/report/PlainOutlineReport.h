#pragma once

#include "ReportSource.h"
#include "process/ProcessingDriver.h"
#include "report/SectionList.h"

#include <functional>
#include <memory>

namespace telvor {
class CustomTextTable;
class Model;
class ReportOutput;
} // namespace telvor

namespace telvor::gui {

// A plain report over the chosen sections, for the view while the full report writers are not
// plugged in: a header listing the family sections, each family section with its lines, one entry
// per placed person with links to parents, spouses and children's sections, and a trailer. It is a
// report step of the load (it assembles after the sections are chosen) and the view's source.
//
// Ownership: it refers to the model, the texts and the output; the section list is cleared from
// the model's report-clear hook, so that no section record outlives the model's report.
class PlainOutlineReport : public ReportSteps, public ReportSource {
public:
    PlainOutlineReport(Model &model, const CustomTextTable &texts, ReportOutput &output);
    ~PlainOutlineReport() override;

    // Called after the report is assembled (the view shows "H") and when it is cleared.
    void setShowReport(std::function<void()> show) { m_show = std::move(show); }
    void setClearReport(std::function<void()> clear) { m_clear = std::move(clear); }
    void setRefreshReport(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    void clearReportView() override;
    void assembleReport() override;
    void refreshShownReport() override;

    bool hasReport() const { return !m_sections.isEmpty(); }
    const SectionList &sections() const override { return m_sections; }
    void WriteSection(const QString &sectionId) override;

private:
    void writeHeader();
    void writeFamilySection(const QString &sectionId);
    void writePerson(const QString &sectionId);
    void writeTrailer();
    void writePersonLink(const struct Indi &person, int style, int paragraph);

    Model &m_model;
    const CustomTextTable &m_texts;
    ReportOutput &m_output;
    SectionList m_sections;
    std::function<void()> m_show;
    std::function<void()> m_clear;
    std::function<void()> m_refresh;
    // The model's clear hook outlives this object when the model does: it asks first.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace telvor::gui
