// The report's output layer alone: a synthetic stream of person entries (about 16 output operations
// each: names, dates, places as links, punctuation, a generation rule now and then) written through
// ReportOutput to the find buffer, a work area and the screen's target, with the texts made in
// advance as the section writers would hand them over. Streaming runs empty the target after every
// section as find and export do; the "kept" runs keep everything to show what an item costs.
// Counters: items/s (text items written), bytes/item (heap taken per item: target plus location
// records), locations (records appended).
#include "report/FindBufferTarget.h"
#include "report/ItemTargets.h"
#include "report/ReportOutput.h"
#include "report/ReportStyles.h"
#include "texts/TextSource.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <malloc.h>

#include <memory>
#include <vector>

using namespace telvor;

namespace {

constexpr int SectionCount = 200000;

class FixedTexts final : public TextSource {
public:
    QString customText(QStringView key) const override { return key == u"~XGEN" ? QStringLiteral("G") : key.toString(); }
    QString defaultCustomText(QStringView key) const override { return customText(key); }
    bool isCustomTextPrinted(QStringView) const override { return false; }
};

struct SectionTexts {
    QString id, name, date, place, placeId, spouse, spouseId, note;
};

const std::vector<SectionTexts> &sectionTexts()
{
    static const std::vector<SectionTexts> texts = [] {
        std::vector<SectionTexts> made;
        made.reserve(SectionCount);
        for (int i = 0; i < SectionCount; ++i) {
            const QString n = QString::number(i);
            made.push_back({QStringLiteral("I1@I") + n + u'@', QStringLiteral("Johannes Wilhelm Smith-") + n,
                            QStringLiteral("12 MAR 18") + QString::number(10 + i % 90),
                            QStringLiteral("Leeds, Yorkshire, England ") + QString::number(i % 5000),
                            QStringLiteral("0@P") + QString::number(i % 5000) + u'@',
                            QStringLiteral("Mary Ann Jones-") + n, QStringLiteral("I1@I") + QString::number(i + 1) + u'@',
                            QStringLiteral("Worked as a weaver\tin the mill; later a clerk")});
        }
        return made;
    }();
    return texts;
}

// One person entry; returns the number of text items asked for.
int writeEntry(ReportOutput &out, const SectionTexts &t, int index)
{
    static const QString born = QStringLiteral(" born ");
    static const QString in = QStringLiteral(" in ");
    static const QString married = QStringLiteral("Married ");
    static const QString hidden = QStringLiteral(" RELI Methodist");
    out.BeginLocation(t.id);
    if (index % 50 == 0)
        out.AddGenerationRule(QStringLiteral("Generation"), index % 30);
    out.AddText(t.name, TextStyle::Name, ParagraphStyle::hangingAtDepth(2 + index % 10));
    out.AddText(born, TextStyle::Normal);
    out.AddText(t.date, TextStyle::Normal);
    out.AddText(in, TextStyle::Normal);
    out.SetJumpTarget(t.placeId);
    out.AddText(t.place, TextStyle::PlaceJump);
    out.SetJumpTarget(QString());
    out.AddPunctuation(u'.');
    out.AddText(hidden, TextStyle::MutedOffset + TextStyle::Normal);
    out.AddText(married, TextStyle::Normal, ParagraphStyle::continuationAtDepth(2 + index % 10));
    out.SetJumpTarget(t.spouseId);
    out.AddText(t.spouse, TextStyle::Jump);
    out.SetJumpTarget(QString());
    out.AddPunctuation(u'.');
    out.AddText(t.note, TextStyle::Normal, ParagraphStyle::continuationAtDepth(2 + index % 10));
    out.AddPunctuation(u'.');
    return 8;
}

// Small blocks and the large ones malloc maps on their own.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

enum class Sink { Find, WorkArea, Screen };

template <Sink kind> void writeStream(benchmark::State &state)
{
    const bool keep = state.range(0) != 0;
    const std::vector<SectionTexts> &texts = sectionTexts();
    FixedTexts fixed;
    qint64 items = 0;
    double bytesPerItem = 0;
    int locations = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        auto out = std::make_unique<ReportOutput>(fixed);
        FindBufferTarget find;
        WorkAreaTarget area(OutputTarget::RtfExport);
        ScreenItemTarget screen;
        ReportSink &sink = kind == Sink::Find ? static_cast<ReportSink &>(find)
                           : kind == Sink::WorkArea ? static_cast<ReportSink &>(area)
                                                    : static_cast<ReportSink &>(screen);
        const auto scope = out->useTarget(sink);
        qint64 written = 0;
        for (int i = 0; i < SectionCount; ++i) {
            written += writeEntry(*out, texts[size_t(i)], i);
            if (!keep) {
                find.clear();
                area.area().clear();
                screen.area().clear();
            }
        }
        bytesPerItem = double(heapInUse() - before) / double(written);
        locations = out->locations().size();
        benchmark::DoNotOptimize(find.text().size());
        benchmark::DoNotOptimize(area.area().size());
        benchmark::DoNotOptimize(screen.area().size());
        items += written;
    }
    state.counters["items/s"] = benchmark::Counter(double(items), benchmark::Counter::kIsRate);
    state.counters["bytes/item"] = bytesPerItem;
    state.counters["locations"] = locations;
}

void BM_ReportOutputFindBuffer(benchmark::State &state) { writeStream<Sink::Find>(state); }
void BM_ReportOutputWorkArea(benchmark::State &state) { writeStream<Sink::WorkArea>(state); }
void BM_ReportOutputScreen(benchmark::State &state) { writeStream<Sink::Screen>(state); }

} // namespace

BENCHMARK(BM_ReportOutputFindBuffer)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportOutputWorkArea)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportOutputScreen)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
