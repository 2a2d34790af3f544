/*
 * Keeps one progress line on a terminal and turns Ctrl+C into a stop request. Status and progress
 * text arrive separately and are remembered, so a change of either redraws both on the same line.
 * The interrupt half shares one file-wide pointer between InterruptToStop and the signal handler,
 * so only one InterruptToStop may be alive at a time.
 */
#include "TerminalProgress.h"

#include "reading/StopRequest.h"

#include <csignal>
#include <unistd.h>

namespace telvor::cli {

namespace {
StopRequest *interruptTarget = nullptr;

extern "C" void onInterrupt(int)
{
    if (interruptTarget)
        interruptTarget->request();
    // A second Ctrl+C is not caught: the user means it.
    std::signal(SIGINT, SIG_DFL);
}
} // namespace

TerminalProgress::TerminalProgress(QTextStream &err, bool enabled) : m_err(err), m_enabled(enabled) {}

TerminalProgress::~TerminalProgress() { clearLine(); }

bool TerminalProgress::standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void TerminalProgress::showProgress(int percent, const QString &text)
{
    // The text already carries the figure to show.
    Q_UNUSED(percent);
    m_percent = text;
    redraw();
}

void TerminalProgress::showStatus(const QString &text)
{
    m_status = text;
    redraw();
}

void TerminalProgress::runFinished(double seconds)
{
    Q_UNUSED(seconds);
    clearLine();
}

void TerminalProgress::redraw()
{
    if (!m_enabled)
        return;
    const QString line = m_status + u' ' + m_percent;
    m_err << '\r' << line;
    // A shorter line would leave the old one's tail on screen: 24 characters after 30 need 6
    // blanks, then a second write to put the cursor back behind the text.
    if (line.size() < m_lastWidth)
        m_err << QString(m_lastWidth - line.size(), u' ') << '\r' << line;
    m_lastWidth = int(line.size());
    m_err.flush();
}

void TerminalProgress::clearLine()
{
    // Zero width means nothing is drawn, so the destructor's call after runFinished() writes
    // nothing.
    if (!m_enabled || m_lastWidth == 0)
        return;
    m_err << '\r' << QString(m_lastWidth, u' ') << '\r';
    m_err.flush();
    m_lastWidth = 0;
}

InterruptToStop::InterruptToStop(StopRequest &stop)
{
    // Set before the handler is installed, so the first signal already finds its target.
    interruptTarget = &stop;
    std::signal(SIGINT, onInterrupt);
}

InterruptToStop::~InterruptToStop()
{
    std::signal(SIGINT, SIG_DFL);
    interruptTarget = nullptr;
}

} // namespace telvor::cli
