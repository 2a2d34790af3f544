#pragma once

#include "reading/ProgressGauge.h"

#include <QTextStream>

namespace telvor {
class StopRequest;
}

namespace telvor::cli {

// The gauge as one line on a terminal: "Now Loading Data...  42%", rewritten in place. Shown only
// when standard error is a terminal, so that redirected output stays clean.
class TerminalProgress : public ProgressDisplay {
public:
    explicit TerminalProgress(QTextStream &err, bool enabled);
    ~TerminalProgress() override;

    void showProgress(int percent, const QString &text) override;
    void showStatus(const QString &text) override;
    void runFinished(double seconds) override;

    static bool standardErrorIsTerminal();

private:
    void redraw();
    void clearLine();

    QTextStream &m_err;
    bool m_enabled;
    QString m_status;
    QString m_percent;
    int m_lastWidth = 0;
};

// Ctrl+C asks the running load to stop at its next check; a second Ctrl+C ends the program at once.
class InterruptToStop {
public:
    explicit InterruptToStop(StopRequest &stop);
    ~InterruptToStop();
};

} // namespace telvor::cli
