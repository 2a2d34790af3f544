/*
 * Maps the work of a run onto one bar from 0 to 100. StartPhase closes the previous share and
 * opens the next, AdvancePhase moves inside the open share, and setBar stores the position and
 * passes it to the display if there is one. The phase text doubles as the running state: a text
 * other than "Done" means a run is on.
 */
#include "ProgressGauge.h"

#include <algorithm>

namespace telvor {

void ProgressGauge::setBar(int value)
{
    m_bar = std::clamp(value, 0, 100);
    if (m_display)
        m_display->showProgress(m_bar, QStringLiteral(" ") + QString::number(m_bar) + u'%');
}

void ProgressGauge::StartPhase(const QString &text, int share)
{
    if (!isRunning()) {
        m_runTimer.start();
        if (m_display)
            m_display->runStarted();
        m_base = 0;
        m_share = 0;
        setBar(0);
    } else {
        // The previous phase jumps to the end of its share even if its work was not counted out:
        // base 20 and share 30 give 50.
        setBar(m_base + m_share);
    }
    m_base = m_bar;
    m_share = share;
    m_work = 0;
    m_nextThreshold = 0;
    if (text == doneText()) {
        m_lastRunSeconds = m_runTimer.isValid() ? m_runTimer.elapsed() / 1000.0 : 0.0;
        m_phase = doneText();
        if (m_display) {
            m_display->showStatus(doneText());
            m_display->runFinished(m_lastRunSeconds);
        }
    } else if (!text.isEmpty()) {
        m_phase = text;
        if (m_display)
            m_display->showStatus(QStringLiteral("Now ") + text + QStringLiteral("..."));
    }
    ProcessEvents();
}

void ProgressGauge::ProcessEvents()
{
    if (!m_display)
        return;
    m_display->processEvents();
    m_sinceEvents.start();
}

void ProgressGauge::StartCountedPhase(const QString &text, int share, qint64 work)
{
    StartPhase(text, share);
    m_work = work;
    m_nextThreshold = share > 0 ? work / share : work;
}

void ProgressGauge::AdvancePhase(qint64 done)
{
    if (m_work <= 0 || done < m_nextThreshold)
        return;
    // With base 20, share 10 and work 1000, done 250 gives percent 2 and bar 22; the next
    // threshold becomes 1000 * 3 / 10 = 300.
    const qint64 percent = std::min<qint64>(done * m_share / m_work, m_share);
    setBar(m_base + int(percent));
    ProcessEvents();
    m_nextThreshold = m_share > 0 ? m_work * (percent + 1) / m_share : m_work;
}

QString ProgressGauge::progressText() const
{
    return (isRunning() ? QStringLiteral("Now ") + m_phase + QStringLiteral("...") : doneText()) +
           QStringLiteral(" ") + QString::number(m_bar) + u'%';
}

} // namespace telvor
