#include "model/DateValidation.h"
#include "report/AgeRemarks.h"
#include "report/FactWriter.h"
#include "report/ItemTargets.h"
#include "report/ReportOutput.h"
#include "texts/CustomTextTable.h"
#include "texts/ReportSettings.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace telvor;

namespace {

// The text a span remark writes: prefix and wording, with the checks' remarks.
struct RemarkWriter {
    CustomTextTable texts;
    ReportOutput output{texts};
    WorkAreaTarget sink{OutputTarget::Print};
    FactWriter facts{texts, output};
    ReportSettings settings;
    std::unique_ptr<AgeRemarks> remarks;

    RemarkWriter()
    {
        texts.rebuild();
        settings = deriveReportSettings(texts);
        facts.Reset(0);
        remarks = std::make_unique<AgeRemarks>(texts, facts, settings, validateDate(QStringLiteral("5 MAR 2024")).value);
    }

    QString write(const std::function<void(AgeRemarks &)> &remark)
    {
        const auto scope = output.useTarget(sink);
        const size_t before = sink.area().items().size();
        remark(*remarks);
        QString text;
        for (size_t i = before; i < sink.area().items().size(); ++i)
            text += sink.area().items()[i].text;
        return text;
    }
};

QString stored(int year, int month, int day)
{
    static const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return validateDate(QString::number(day) + u' ' + QString::fromLatin1(months[month]) + u' ' + QString::number(year))
        .value;
}

} // namespace

TEST(AgeRemarks, EverySpanIsWordedAsAFreshWriterWordsIt)
{
    // One writer words thousands of different spans of every kind, each twice: the wordings it keeps
    // must never answer for another span, with the checks' remarks as a fresh writer writes them.
    RemarkWriter kept;
    const SpanKind kinds[] = {SpanKind::B, SpanKind::D, SpanKind::E, SpanKind::L, SpanKind::R, SpanKind::V, SpanKind::W};
    int worded = 0;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 1000; ++i) {
            const QString event = stored(1800 + i % 150, i % 12, 1 + i % 28);
            const QString reference = stored(1850 + i % 37, (i / 12) % 12, 1 + (i * 7) % 28);
            // The same span in every wording in turn.
            for (const SpanKind kind : kinds) {
                const auto remark = [&](AgeRemarks &r) { r.CheckEvent(u", ", event, reference, i % 2 == 0, kind); };
                RemarkWriter fresh;
                const QString text = kept.write(remark);
                ASSERT_EQ(text, fresh.write(remark)) << event.toStdString() << " / " << reference.toStdString();
                worded += text.isEmpty() ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(worded, 2 * 1000 * int(std::size(kinds)));
}
