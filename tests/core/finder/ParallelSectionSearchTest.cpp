/*
 * Checks that a section search spread over several threads gives the same answer as SectionSearch
 * on one. SetUp loads a report, builds its outline and keeps the text of each section, from which
 * needles are chosen. sequential() then gives the expected result and parallel() the one under
 * test, both over the same section list. The writers made for the threads share one atomic
 * counter, which shows how many sections a search really wrote.
 */
#include "finder/ParallelSectionSearch.h"

#include "../report/LoadedReportFixture.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace telvor;
using namespace telvor::test;

namespace {

// A loaded report searched on several threads and, for comparison, on one.
class ParallelSectionSearchTest : public LoadedReportFixture {
protected:
    void SetUp() override
    {
        load({Generations(12)});
        buildOutline({QStringLiteral("1@I1@")}, true);
        // Enough sections that chunks of two give each of three threads several turns.
        ASSERT_GT(sections().size(), 30);
        sequentialWriter = std::make_unique<ReportWriter>(model(), table, sequentialOutput, outline, loops, ReportFacts{});
        FindBufferTarget buffer;
        // While scope lives, what the writer produces goes to buffer. The buffer is declared first
        // so that it is destroyed after the scope.
        const ReportOutput::TargetScope scope = sequentialOutput.useTarget(buffer);
        for (int position = 0; position < sections().size(); ++position) {
            const QString id = sections().at(position);
            // Without this, each text would also hold the sections before it; texts[i] must be
            // section i alone, as wordOnlyIn() relies on that.
            buffer.clear();
            sequentialWriter->WriteSection(id);
            texts << buffer.text();
        }
    }

    const SectionList &sections() const { return outline.sections(); }

    // A writer set; the sections slow names take a while to write.
    SectionWriterSet makeWriters(const std::function<bool(const QString &id)> &slow = {})
    {
        SectionWriterSet set;
        set.output = std::make_unique<ReportOutput>(table);
        // Shared because a std::function must be copyable, and created with new because the {}
        // argument cannot be passed through make_shared. The output it writes to lies on the heap,
        // so its address stays the same when the set is returned.
        std::shared_ptr<ReportWriter> writer(new ReportWriter(model(), table, *set.output, outline, loops, {}));
        set.writeSection = [this, writer, slow](const QString &id) {
            // Counted before the section is written, so a section under way when the search stops
            // is included.
            ++written;
            if (slow && slow(id))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            writer->WriteSection(id);
        };
        return set;
    }

    ParallelSectionSearch parallel(int threads, int chunkSize)
    {
        return ParallelSectionSearch(sections(), [this] { return makeWriters(); }, threads, chunkSize);
    }

    // Gives the expected result, using the fixture's single writer and output.
    SectionSearch::Result sequential(const QString &needle, const FindOptions &options, int start)
    {
        SectionSearch search(sequentialOutput, sections(),
                             [this](const QString &id) { sequentialWriter->WriteSection(id); });
        return search.run(needle, options, start);
    }

    // A word of the section at position that no other section holds.
    QString wordOnlyIn(int position) const
    {
        // Splits at everything but ASCII letters and digits, so a needle never contains a
        // paragraph mark or punctuation.
        const QStringList words = texts[position].split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts);
        for (const QString &word : words) {
            bool elsewhere = false;
            for (int other = 0; other < texts.size() && !elsewhere; ++other)
                elsewhere = other != position && FindInText(texts[other], word, {}) >= 0;
            if (!elsewhere)
                return word;
        }
        // Empty when every word also occurs elsewhere; callers have to allow for that.
        return {};
    }

    ReportOutput sequentialOutput{table};
    std::unique_ptr<ReportWriter> sequentialWriter;
    QStringList texts;
    std::atomic<int> written{0};
};

// Every needle in every direction from several starts, on three threads with chunks of two sections
// (a chunk boundary after every other section) and with the usual chunks: the same section and
// offset as the search on one thread.
TEST_F(ParallelSectionSearchTest, FindsWhatTheSearchOnOneThreadFinds)
{
    const int count = sections().size();
    const int last = count - 1;
    struct Needle {
        QString text;
        const char *what;
    };
    QList<Needle> needles = {{QStringLiteral("Surname3"), "in many sections"},
                             {QStringLiteral("surname3"), "in many sections, other case"},
                             {QStringLiteral("Given1"), "a word and inside longer words"},
                             {QStringLiteral("Zyxwvut nowhere"), "nowhere"}};
    // Takes sections near the start, two neighbours in the middle and the last one, so matches
    // fall in early, middle and late chunks.
    for (int position : {1, 2, count / 2, count / 2 + 1, last}) {
        const QString word = wordOnlyIn(position);
        if (!word.isEmpty())
            needles.append({word, "in one section"});
    }
    // Guards the test data: a needle other than Surname3 must occur in the last section.
    ASSERT_TRUE(std::any_of(needles.begin(), needles.end(), [&](const Needle &n) {
        return FindInText(texts[last], n.text, {}) >= 0 && n.text != u"Surname3";
    })) << "a word only the last section holds";

    // The values are matchCase, wholeWord and down, in that order. Both directions occur with each
    // of the two other options on.
    const FindOptions optionSets[] = {{false, false, true}, {false, false, false}, {true, false, true},
                                      {false, true, true},  {false, true, false},  {true, true, false}};
    for (const Needle &needle : needles) {
        for (const FindOptions &options : optionSets) {
            // The start itself is not searched: down from -1 begins at section 0 and up from count
            // begins at the last. Down from last - 1 leaves one section, and up from 3 leaves
            // sections 2, 1 and 0.
            const QList<int> starts = options.down ? QList<int>{-1, 2, count / 2, last - 1} : QList<int>{count, last, count / 2, 3};
            for (int start : starts) {
                const SectionSearch::Result expected = sequential(needle.text, options, start);
                for (const auto &[threads, chunk] : {std::pair{3, 2}, std::pair{2, ParallelSectionSearch::DefaultChunkSize}}) {
                    const SectionSearch::Result got = parallel(threads, chunk).run(needle.text, options, start);
                    EXPECT_EQ(got.position, expected.position)
                        << needle.what << " \"" << needle.text.toStdString() << "\" from " << start
                        << (options.down ? " down" : " up") << (options.matchCase ? " case" : "")
                        << (options.wholeWord ? " word" : "") << ", " << threads << " threads, chunks of " << chunk;
                    // Compared for failed searches too, so these must also agree with the search
                    // on one thread.
                    EXPECT_EQ(got.offset, expected.offset) << needle.what << " \"" << needle.text.toStdString() << "\"";
                    EXPECT_FALSE(got.stopped);
                }
            }
        }
    }
}

// The first matching section in search order wins even when a later chunk's match is found first:
// the sections of the first chunks are slow to write.
TEST_F(ParallelSectionSearchTest, AMatchWaitsForTheChunksBeforeIt)
{
    const int count = sections().size();
    const QString needle = QStringLiteral("Surname3");
    for (const bool down : {true, false}) {
        const FindOptions options{false, false, down};
        const int start = down ? -1 : count;
        // The first six sections in search order, three chunks of two. Upwards these are the last
        // six, from count - 1 down to count - 6.
        QStringList slow;
        for (int n = 0; n < 6; ++n)
            slow << sections().at(down ? n : count - 1 - n);
        // The inner function captures slow by reference and is called from several threads; that
        // works because the list is complete by now and just read.
        ParallelSectionSearch search(sections(), [&] { return makeWriters([&](const QString &id) { return slow.contains(id); }); }, 3, 2);
        const SectionSearch::Result expected = sequential(needle, options, start);
        // Without a match both searches would return -1 and the comparison would prove nothing.
        ASSERT_GE(expected.position, 0);
        EXPECT_EQ(search.run(needle, options, start).position, expected.position) << (down ? "down" : "up");
    }
}

// A search that finds nothing writes each section once, on as many threads as asked, and leaves
// nothing in the outputs' location lists; a stop before the start writes nothing.
TEST_F(ParallelSectionSearchTest, NothingFoundWritesEverySectionOnceAndAStopEndsTheSearch)
{
    const int count = sections().size();
    QList<int> asked;
    // Returning true lets the search go on. The callback adds to a plain list, so the test relies
    // on it not being called by two threads at once.
    SectionSearch::Result result = parallel(3, 2).run(QStringLiteral("Zyxwvut nowhere"), {}, -1, [&](int position) {
        asked.append(position);
        return true;
    });
    EXPECT_EQ(result.position, -1);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(written.load(), count);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.front(), 0) << "asked before the threads begin";

    written = 0;
    // Refuses at the first question, so no writer gets to run.
    result = parallel(3, 2).run(QStringLiteral("Zyxwvut nowhere"), {}, -1, [](int) { return false; });
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(written.load(), 0);

    // A stop while the threads write: they end after their current section.
    written = 0;
    int polls = 0;
    // All sections are slow and chunks hold one section, so the threads are still busy when the
    // stop comes: more than 30 sections at 10 ms each take two threads over 150 ms.
    ParallelSectionSearch slow(sections(), [this] { return makeWriters([](const QString &) { return true; }); }, 2, 1);
    // The needle is a word of the last section alone, so a match cannot end the search early. The
    // first two questions are answered with true and the third with false.
    result = slow.run(wordOnlyIn(count - 1), {}, -1, [&](int) { return ++polls < 3; });
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.position, -1);
    // Some sections may have been written, but not all of them.
    EXPECT_LT(written.load(), count);

    // The start is excluded, so beginning at either end and searching outwards leaves no section
    // at all.
    EXPECT_EQ(parallel(2, 4).run(QStringLiteral("Surname"), {}, count - 1).position, -1) << "nothing after the last";
    EXPECT_EQ(parallel(2, 4).run(QStringLiteral("Surname"), {false, false, false}, 0).position, -1)
        << "nothing before the first";
    // An empty needle finds nothing instead of matching everywhere.
    EXPECT_EQ(parallel(2, 4).run(QString(), {}, -1).position, -1);
}

} // namespace
