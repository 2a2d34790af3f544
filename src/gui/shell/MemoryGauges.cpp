#include "MemoryGauges.h"

#include "PieGauge.h"

#include <QTimer>

#include <algorithm>

namespace telvor::gui {

namespace {

QString megabytes(quint64 bytes) { return QString::asprintf("%.1f MB", double(bytes) / 1048576.0); }

// The used amount as a whole percentage of the total, the total divided by 100 first; a gauge is
// full at its total (the swap total is an estimate that the swap in use may pass).
int percentOf(quint64 used, quint64 total)
{
    const quint64 hundredth = total / 100;
    return hundredth == 0 ? 0 : int(std::min<quint64>(used / hundredth, 100));
}

} // namespace

std::optional<MemoryGaugeReading> ReadMemoryGauges(const std::optional<MemoryStatus> &status)
{
    if (!status || status->memoryLoad == 0)
        return std::nullopt;
    const quint64 load = std::min<quint64>(status->memoryLoad, 100);
    const quint64 usedPhysical = status->totalPhysical - std::min(status->availablePhysical, status->totalPhysical);
    const quint64 usedSwap = status->totalPageFile - std::min(status->availablePageFile, status->totalPageFile);
    // The swap gauge's total: what is free of physical memory plus the swap in use, scaled by the load.
    const quint64 swapTotal = usedPhysical / load * (100 - load) + usedSwap / load * 100;
    MemoryGaugeReading reading;
    reading.ramPercent = percentOf(usedPhysical, status->totalPhysical);
    reading.swapPercent = percentOf(usedSwap, swapTotal);
    reading.ramHint = QStringLiteral("RAM: %1 used of %2|Display RAM Usage")
                          .arg(megabytes(usedPhysical), megabytes(status->totalPhysical));
    reading.swapHint = QStringLiteral("Swap File: %1 used of %2|Display Swap File Usage")
                           .arg(megabytes(usedSwap), megabytes(swapTotal));
    reading.usedSum = usedPhysical + usedSwap;
    return reading;
}

MemoryGauges::MemoryGauges(PieGauge *ram, PieGauge *swap, QObject *parent)
    : QObject(parent), m_ram(ram), m_swap(swap), m_source(std::make_unique<MeminfoStatusSource>()),
      m_timer(new QTimer(this))
{
    m_ram->setCriticalValue(RamCritical);
    m_swap->setCriticalValue(SwapCritical);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &MemoryGauges::PerformTimerActivities);
    m_timer->start();
}

MemoryGauges::~MemoryGauges() = default;

void MemoryGauges::setSource(std::unique_ptr<MemoryStatusSource> source) { m_source = std::move(source); }

void MemoryGauges::PerformTimerActivities()
{
    const std::optional<MemoryGaugeReading> reading = ReadMemoryGauges(m_source ? m_source->read() : std::nullopt);
    if (!reading)
        return;
    m_ram->setValue(reading->ramPercent);
    m_ram->setHint(reading->ramHint);
    m_swap->setValue(reading->swapPercent);
    m_swap->setHint(reading->swapHint);
    if (!m_sampled)
        m_firstUsed = reading->usedSum;
    m_sampled = true;
    m_highestUsed = std::max(m_highestUsed, reading->usedSum);
    if (m_ram->isRedlined() || m_swap->isRedlined())
        m_redlined = true;
}

} // namespace telvor::gui
