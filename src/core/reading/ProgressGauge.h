#pragma once

#include <QElapsedTimer>
#include <QString>

namespace telvor {

// Where the gauge shows itself: a status bar in the window, a line on a terminal, nothing at all.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    // A run begins (the busy pointer comes on) or ends after "Done" (it goes off).
    virtual void runStarted() {}
    virtual void runFinished(double seconds) { Q_UNUSED(seconds); }
    // The bar: 0 to 100, with its text (" 42%").
    virtual void showProgress(int percent, const QString &text) = 0;
    // The status text: "Now Loading Data..." or "Done".
    virtual void showStatus(const QString &text) = 0;
    // Lets pending window events run, so that Stop and painting stay responsive.
    virtual void processEvents() {}
};

// The one progress bar of a run, shared out between phases: each phase owns a share of the bar
// and moves only within it. A counted phase moves only when its work crosses a percent boundary,
// so that large inputs do not spend their time repainting.
class ProgressGauge {
public:
    explicit ProgressGauge(ProgressDisplay *display = nullptr) : m_display(display) {}
    void setDisplay(ProgressDisplay *display) { m_display = display; }

    // Starts a phase with its share of the bar. "Done" ends the run; an empty text starts a further
    // share within the current phase.
    void StartPhase(const QString &text, int share);
    void StartCountedPhase(const QString &text, int share, qint64 work);
    // Moves the bar to `done` of the counted phase's work. Cheap to call often: callers may test
    // `nextThreshold()` first and call only when it is reached.
    void AdvancePhase(qint64 done);

    // Lets pending window events run between two moves of the bar (work that cannot count itself).
    void ProcessEvents();
    // Lets pending window events run when they last ran a while ago: cheap enough for every few
    // steps of a long loop, so that painting and Stop never wait long.
    void Pulse()
    {
        if (m_display && m_sinceEvents.isValid() && m_sinceEvents.elapsed() >= m_pulseMilliseconds)
            ProcessEvents();
    }
    // How long Pulse lets pass between two runs of events (0: every pulse runs them).
    void setPulseMilliseconds(qint64 milliseconds) { m_pulseMilliseconds = milliseconds; }

    qint64 nextThreshold() const { return m_nextThreshold; }
    const QString &currentPhase() const { return m_phase; }
    bool isRunning() const { return m_phase != doneText(); }
    int percent() const { return m_bar; }
    double lastRunSeconds() const { return m_lastRunSeconds; }
    // The progress text the wait window repeats after a stop: the status and the bar.
    QString progressText() const;

    static QString doneText() { return QStringLiteral("Done"); }

private:
    void setBar(int value);

    ProgressDisplay *m_display;
    QString m_phase = doneText();
    int m_bar = 0;
    int m_base = 0;
    int m_share = 0;
    qint64 m_work = 0;
    qint64 m_nextThreshold = 0;
    QElapsedTimer m_runTimer;
    QElapsedTimer m_sinceEvents;
    qint64 m_pulseMilliseconds = 20;
    double m_lastRunSeconds = 0;
};

} // namespace telvor
