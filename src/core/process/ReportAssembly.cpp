/*
 * Builds the report's outline from the driver's model, makes the writers for its sections and
 * reads the process's memory use. In a run, clearReportView starts the timer and empties the
 * outline, then assembleReport fills it, notes the seconds and calls the show callback; a refresh
 * only calls that callback again. attach has to come first, since the output, the texts and the
 * writers depend on what it sets.
 */
#include "ReportAssembly.h"

#include "organize/Numbering.h"
#include "organize/OrganizeState.h"
#include "texts/CustomTextTable.h"

#include <QFile>

#include <unistd.h>

namespace telvor {

ReportAssembly::ReportAssembly(OrganizeState &state) : m_state(state) {}

// The output needs the driver's texts, so it is made here and not in the constructor. A second
// call replaces it, and references taken from output() do not survive that.
void ReportAssembly::attach(ProcessingDriver &driver, const AncestralLoops &loops)
{
    m_driver = &driver;
    m_loops = &loops;
    m_output = std::make_unique<ReportOutput>(driver.texts());
    // The model may outlive the assembly (the driver is often made first): the hook checks it is still there.
    driver.model().AddReportClearHook([alive = std::weak_ptr<ReportAssembly *>(m_self)] {
        if (const std::shared_ptr<ReportAssembly *> self = alive.lock()) {
            (*self)->m_outline.clear();
            (*self)->m_assembled = false;
        }
    });
}

bool ReportAssembly::keepGoing()
{
    if (!m_driver)
        return true;
    m_driver->gauge().Pulse();
    return !m_driver->StopRequested();
}

void ReportAssembly::clearReportView()
{
    // Started before the outline is built, so the processing time also covers whatever steps run
    // between the clearing and assembleReport.
    m_runTimer.start();
    m_outline.clear();
    m_assembled = false;
    if (m_output)
        m_output->locations().clear();
}

void ReportAssembly::assembleReport()
{
    if (!m_driver || !m_loops)
        return;
    OutlineOptions options;
    const int everyoneElse = m_state.everyoneElseRow();
    options.everyoneElseChecked = m_state.IsFamilyChecked(everyoneElse) && !m_state.IsFamilyStruckOut(everyoneElse);
    options.keepGoing = [this] { return keepGoing(); };
    BuildReportOutline(m_outline, m_driver->model(), m_driver->texts(), *m_loops, options);
    // The timer is invalid when no clearReportView came before; the time is then 0. Otherwise 2500
    // ms becomes 2.5.
    m_processingSeconds = m_runTimer.isValid() ? m_runTimer.elapsed() / 1000.0 : 0.0;
    // Set before the callback runs, so that hasReport() is already true for whoever shows the
    // report.
    m_assembled = true;
    if (m_show)
        m_show();
}

void ReportAssembly::refreshShownReport()
{
    if (m_assembled && m_show)
        m_show();
}

const TextSource &ReportAssembly::texts() const
{
    Q_ASSERT(m_driver);
    return m_driver->texts();
}

ReportWriter ReportAssembly::writer()
{
    const OrganizeState &state = m_state;
    // The section ID is looked up in the live organize state at each call, so that state must
    // outlive the writer.
    return makeWriter(*m_output,
                      [&state](int famNum, const QString &famId) { return state.BuildSectionID(famNum, famId); });
}

ReportWriter ReportAssembly::threadWriter(ReportOutput &output)
{
    return makeWriter(output, [numbering = m_state.numbering()](int famNum, const QString &famId) {
        return BuildSectionID(numbering, famNum, famId);
    });
}

SectionWriterSet ReportAssembly::threadWriterSet()
{
    Q_ASSERT(m_driver && m_output);
    SectionWriterSet set;
    set.output = std::make_shared<ReportOutput>(texts());
    set.output->setAllTags(m_output->allTags());
    // Made in place: a report writer cannot be moved.
    std::shared_ptr<ReportWriter> sections(new ReportWriter(threadWriter(*set.output)));
    // The function shares ownership of the writer but not of the output it writes through: keep
    // set.output as long as writeSection.
    set.writeSection = [sections](const QString &id) { sections->WriteSection(id); };
    return set;
}

ReportWriter ReportAssembly::makeWriter(ReportOutput &output, std::function<QString(int, const QString &)> sectionId)
{
    Q_ASSERT(m_driver && m_output && m_loops);
    ReportFacts facts;
    facts.todayDisplayText = m_driver->today().todayDisplayText;
    facts.todayDateKey = m_driver->today().todayDateKey;
    facts.sectionId = std::move(sectionId);
    // A copy, so that a later run does not change the time this writer reports; memory, by
    // contrast, is measured at each call.
    const double seconds = m_processingSeconds;
    facts.processingSeconds = [seconds] { return seconds; };
    facts.memoryKilobytes = [] { return MemoryInUseKilobytes(); };
    facts.memoryRedlined = m_memoryRedlined && m_memoryRedlined();
    return ReportWriter(m_driver->model(), m_driver->texts(), output, m_outline, *m_loops, std::move(facts));
}

qint64 MemoryInUseKilobytes()
{
    // The second field of statm is the resident set in pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    // With 4096-byte pages, 2500 resident pages give 2500 * 4096 / 1024 = 10000 kilobytes.
    return fields[1].toLongLong() * (pageSize > 0 ? pageSize : 4096) / 1024;
}

} // namespace telvor
