/*
 * Checks the memory gauges at three stages: meminfo text becomes a status, a status becomes
 * percentages and hints, and a series of samples drives two pie gauges. The first two tests run
 * tables of inputs through free functions. The last feeds a scripted source through
 * PerformTimerActivities, where the order of the samples matters, because the first use, the
 * highest use and the redlined state depend on the samples before.
 */
#include "shell/MemoryGauges.h"
#include "shell/MemoryStatus.h"
#include "shell/PieGauge.h"

#include <QList>

#include <gtest/gtest.h>

#include <memory>

namespace telvor::test {
namespace {

using gui::MemoryGaugeReading;
using gui::MemoryGauges;
using gui::MemoryStatus;
using gui::PieGauge;

constexpr quint64 MiB = 1048576;

// A status as the system would report it, the load worked out from the physical figures.
MemoryStatus status(quint64 total, quint64 available, quint64 swapTotal, quint64 swapFree)
{
    // The load is a whole percentage, rounded down: 100 and 40 MiB give 60. A total of 0 gives 0
    // instead of a division by zero. The figures are unsigned, so available must not exceed total.
    return MemoryStatus{total, available, swapTotal, swapFree, total ? (total - available) * 100 / total : 0};
}

struct GaugeCase {
    const char *name;
    std::optional<MemoryStatus> status;
    bool shown;
    int ram;
    int swap;
    // Two texts in one string: the part before the bar ends up as the gauge's tooltip, the part
    // after it as its status tip.
    const char *ramHint;
    const char *swapHint;
};

TEST(MemoryGauges, ReadingsOfTheStatus)
{
    MemoryStatus noLoad = status(8192 * MiB, 8192 * MiB, 0, 0);
    // The load is 80, so the 40 bytes in use divided by 80 in whole numbers make 0, and both
    // percentages must still come out as 0.
    MemoryStatus tiny = status(50, 10, 40, 0);
    // The swap gauge counts free memory as part of its total. In the third case that is 95/95*5 +
    // 950/95*100 = 1005 MiB, and 950 of 1005 is 94.5 percent, cut to 94.
    const QList<GaugeCase> cases = {
        // Swap total: 6442450944/75*25 + 1073741824/75*100 bytes.
        {"ram and swap in use", status(8192 * MiB, 2048 * MiB, 2048 * MiB, 1024 * MiB), true, 75, 30,
         "RAM: 6144.0 MB used of 8192.0 MB|Display RAM Usage",
         "Swap File: 1024.0 MB used of 3413.3 MB|Display Swap File Usage"},
        {"no swap", status(100 * MiB, 40 * MiB, 0, 0), true, 60, 0, "RAM: 60.0 MB used of 100.0 MB|Display RAM Usage",
         "Swap File: 0.0 MB used of 40.0 MB|Display Swap File Usage"},
        {"swap past its critical value, ram at its own", status(100 * MiB, 5 * MiB, 2000 * MiB, 1050 * MiB), true, 95,
         94, "RAM: 95.0 MB used of 100.0 MB|Display RAM Usage",
         "Swap File: 950.0 MB used of 1005.0 MB|Display Swap File Usage"},
        {"totals under a hundred bytes show nothing used", tiny, true, 0, 0,
         "RAM: 0.0 MB used of 0.0 MB|Display RAM Usage", "Swap File: 0.0 MB used of 0.0 MB|Display Swap File Usage"},
        {"a load of 0 leaves the gauges", noLoad, false, 0, 0, "", ""},
        {"unavailable leaves the gauges", std::nullopt, false, 0, 0, "", ""},
    };
    for (const GaugeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MemoryGaugeReading> reading = gui::ReadMemoryGauges(c.status);
        // A mismatch ends the whole test, not just this case, since the checks below read the
        // value.
        ASSERT_EQ(reading.has_value(), c.shown);
        if (!reading)
            continue;
        EXPECT_EQ(reading->ramPercent, c.ram);
        EXPECT_EQ(reading->swapPercent, c.swap);
        EXPECT_EQ(reading->ramHint, QString::fromUtf8(c.ramHint));
        EXPECT_EQ(reading->swapHint, QString::fromUtf8(c.swapHint));
    }
}

TEST(MemoryGauges, MeminfoText)
{
    // MemFree and Buffers must not count: (16384 - 4096) * 100 / 16384 is the expected load of 75,
    // while MemFree in place of MemAvailable would give 93.
    const QByteArray full = "MemTotal:       16384 kB\nMemFree:         1000 kB\nMemAvailable:    4096 kB\n"
                            "Buffers:          100 kB\nSwapTotal:       2048 kB\nSwapFree:        1024 kB\n";
    const std::optional<MemoryStatus> read = gui::MemoryStatusFromMeminfo(full);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->totalPhysical, 16384u * 1024);
    EXPECT_EQ(read->availablePhysical, 4096u * 1024);
    EXPECT_EQ(read->totalPageFile, 2048u * 1024);
    EXPECT_EQ(read->availablePageFile, 1024u * 1024);
    EXPECT_EQ(read->memoryLoad, 75u);

    const QList<QByteArray> refused = {
        "",
        "MemTotal: 16384 kB\nSwapTotal: 2048 kB\nSwapFree: 1024 kB\n",                      // no MemAvailable
        "MemTotal: lots kB\nMemAvailable: 4096 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n",      // not a number
        "MemTotal: 0 kB\nMemAvailable: 0 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n",            // no memory at all
        "MemTotal: 1024 kB\nMemAvailable: 4096 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n",      // more free than there is
    };
    for (const QByteArray &text : refused)
        EXPECT_FALSE(gui::MemoryStatusFromMeminfo(text)) << text.toStdString();
    EXPECT_FALSE(gui::MeminfoStatusSource(QStringLiteral("/nonexistent/meminfo")).read());
}

// Gives the statuses of a script, one a sample; unavailable once the script has run out.
class ScriptedMemory : public gui::MemoryStatusSource {
public:
    explicit ScriptedMemory(QList<std::optional<MemoryStatus>> script) : m_script(std::move(script)) {}
    // takeFirst needs a list that is not empty. A nullopt inside the script gives the same answer
    // as its end.
    std::optional<MemoryStatus> read() override { return m_script.isEmpty() ? std::nullopt : m_script.takeFirst(); }

private:
    QList<std::optional<MemoryStatus>> m_script;
};

// The gauges turn red past their critical values, and the run stays redlined once one has been.
TEST(MemoryGauges, RedlinedOncePastACriticalValue)
{
    // Parent and owner of both pies. Declared before gauges, it is destroyed after it, so the
    // pointers handed over outlive their user.
    QWidget bar;
    auto *ram = new PieGauge(&bar);
    auto *swap = new PieGauge(&bar);
    MemoryGauges gauges(ram, swap);
    // RAM use runs 60, 95, 96 and 30 percent and then is unavailable. No swap is in use, so only
    // the RAM gauge can redline.
    gauges.setSource(std::make_unique<ScriptedMemory>(QList<std::optional<MemoryStatus>>{
        status(100 * MiB, 40 * MiB, 0, 0), status(100 * MiB, 5 * MiB, 0, 0), status(100 * MiB, 4 * MiB, 0, 0),
        status(100 * MiB, 70 * MiB, 0, 0), std::nullopt}));

    gauges.PerformTimerActivities();
    EXPECT_EQ(ram->value(), 60);
    EXPECT_EQ(ram->text(), QStringLiteral("60%"));
    EXPECT_EQ(ram->toolTip(), QStringLiteral("RAM: 60.0 MB used of 100.0 MB"));
    EXPECT_EQ(ram->statusTip(), QStringLiteral("Display RAM Usage"));
    EXPECT_EQ(swap->statusTip(), QStringLiteral("Display Swap File Usage"));
    EXPECT_EQ(gauges.firstUsed(), 60 * MiB);

    gauges.PerformTimerActivities(); // at the critical value: not past it
    EXPECT_EQ(ram->value(), 95);
    EXPECT_FALSE(ram->isRedlined());
    EXPECT_FALSE(gauges.redlined());
    // Taken while the gauge is not yet red, for the comparison after the fall to 30 percent.
    const QColor normal = ram->fillColor();
    EXPECT_NE(normal, QColor(Qt::red));

    gauges.PerformTimerActivities();
    EXPECT_TRUE(ram->isRedlined());
    EXPECT_EQ(ram->fillColor(), QColor(Qt::red));
    EXPECT_TRUE(gauges.redlined());

    gauges.PerformTimerActivities(); // back down: the gauge is normal again, the run stays redlined
    EXPECT_EQ(ram->value(), 30);
    EXPECT_EQ(ram->fillColor(), normal);
    EXPECT_TRUE(gauges.redlined());

    gauges.PerformTimerActivities(); // unavailable: the gauges keep what they showed
    EXPECT_EQ(ram->value(), 30);
    EXPECT_EQ(gauges.firstUsed(), 60 * MiB);
    EXPECT_EQ(gauges.highestUsed(), 96 * MiB);
}

} // namespace
} // namespace telvor::test
