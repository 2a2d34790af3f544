#pragma once

#include "MemoryStatus.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QTimer;

namespace telvor::gui {

class PieGauge;

// What the two gauges show for one memory status.
struct MemoryGaugeReading {
    int ramPercent = 0;
    int swapPercent = 0;
    QString ramHint;  // "short|long": the short part is the tooltip, the long one the status line's
    QString swapHint;
    quint64 usedSum = 0; // used physical memory + used swap
};

// The gauges' arithmetic, in the integer divisions the gauges have always used. Nothing when the
// status is unavailable or reports a load of 0: the gauges are then left as they are.
std::optional<MemoryGaugeReading> ReadMemoryGauges(const std::optional<MemoryStatus> &status);

// The RAM and swap-file gauges of the status bar: samples the memory status every 500 ms from
// start-up, keeps the used memory of the first sample and the highest, and remembers for the rest
// of the run that a gauge went past its critical value (redlined).
//
// Ownership: the gauges are widgets of the status bar (given, not owned); the source is owned.
class MemoryGauges : public QObject {
    Q_OBJECT
public:
    static constexpr int RamCritical = 95;
    static constexpr int SwapCritical = 90;

    MemoryGauges(PieGauge *ram, PieGauge *swap, QObject *parent = nullptr);
    ~MemoryGauges() override;

    // Replaces where the status comes from (tests give a source of their own).
    void setSource(std::unique_ptr<MemoryStatusSource> source);
    // One sample: what the timer runs every 500 ms.
    void PerformTimerActivities();

    bool redlined() const { return m_redlined; }
    // The used memory (physical + swap) at the first sample and at its highest; 0 before any.
    quint64 firstUsed() const { return m_firstUsed; }
    quint64 highestUsed() const { return m_highestUsed; }

private:
    PieGauge *m_ram;
    PieGauge *m_swap;
    std::unique_ptr<MemoryStatusSource> m_source;
    QTimer *m_timer;
    bool m_sampled = false;
    bool m_redlined = false;
    quint64 m_firstUsed = 0;
    quint64 m_highestUsed = 0;
};

} // namespace telvor::gui
