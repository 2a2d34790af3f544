#include "ParallelSectionSearch.h"

#include "report/ReportOutput.h"
#include "report/SectionList.h"

#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace telvor {

namespace {

// What the threads of one run share. Chunks are numbered in search order; a thread takes the next
// one and searches it to its end, its first match, or until a match in an earlier chunk makes it
// pointless.
struct SharedRun {
    std::atomic<int> nextChunk{0};
    std::atomic<int> matchChunk{INT_MAX}; // the earliest chunk with a match so far
    std::atomic<int> searched{0};         // sections searched, for progress
    std::atomic<bool> stop{false};
    std::mutex matchLock;
    int matchPosition = -1; // guarded by matchLock, with matchChunk's update
    qsizetype matchOffset = -1;
};

} // namespace

ParallelSectionSearch::ParallelSectionSearch(const SectionList &sections, SectionWriterSetMaker makeWriters,
                                             int threads, int chunkSize)
    : m_sections(sections), m_makeWriters(std::move(makeWriters)),
      m_threads(threads > 0 ? threads : std::max(1, QThread::idealThreadCount())), m_chunkSize(std::max(1, chunkSize))
{
}

SectionSearch::Result ParallelSectionSearch::run(const QString &needle, const FindOptions &options, int start,
                                                 const std::function<bool(int position)> &keepGoing)
{
    SectionSearch::Result result;
    const int step = options.down ? 1 : -1;
    const int count = m_sections.size();
    const int first = start + step;
    if (needle.isEmpty() || first < 0 || first >= count)
        return result;
    // The search order's n-th section is first + n·step.
    const int total = options.down ? count - first : first + 1;
    const int chunks = (total + m_chunkSize - 1) / m_chunkSize;
    if (keepGoing && !keepGoing(first)) {
        result.stopped = true;
        return result;
    }

    const int threads = std::min(m_threads, chunks);
    std::vector<SectionWriterSet> writers;
    writers.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i)
        writers.push_back(m_makeWriters());

    SharedRun shared;
    const auto search = [&](SectionWriterSet &set) {
        FindBufferTarget buffer;
        const ReportOutput::TargetScope scope = set.output->useTarget(buffer);
        // What the search writes is searched and forgotten: its location records go with it.
        const int locationsBefore = set.output->locations().size();
        for (;;) {
            const int chunk = shared.nextChunk.fetch_add(1);
            if (chunk >= chunks || chunk > shared.matchChunk.load() || shared.stop.load())
                return;
            const int end = std::min(total, (chunk + 1) * m_chunkSize);
            // Progress is counted once a chunk: a counter both threads write for every section
            // would pass its cache line between the processors at every step.
            const int begin = chunk * m_chunkSize;
            const auto countSearched =
                qScopeGuard([&] { shared.searched.fetch_add(end - begin, std::memory_order_relaxed); });
            for (int n = begin; n < end; ++n) {
                if (shared.stop.load(std::memory_order_relaxed) ||
                    shared.matchChunk.load(std::memory_order_relaxed) < chunk)
                    return;
                const int position = first + n * step;
                buffer.clear();
                set.writeSection(m_sections.at(position));
                set.output->locations().truncate(locationsBefore);
                const qsizetype at = FindInText(buffer.view(), needle, options);
                if (at >= 0) {
                    const std::lock_guard<std::mutex> lock(shared.matchLock);
                    if (chunk < shared.matchChunk.load()) {
                        shared.matchChunk.store(chunk);
                        shared.matchPosition = position;
                        shared.matchOffset = at;
                    }
                    break;
                }
            }
        }
    };

    // Threads of this run's own, joined before their writer sets go.
    std::mutex doneLock;
    std::condition_variable doneSignal;
    int running = threads;
    std::vector<std::thread> workers;
    workers.reserve(writers.size());
    for (SectionWriterSet &set : writers) {
        try {
            workers.emplace_back([&, own = &set] {
                search(*own);
                const std::lock_guard<std::mutex> lock(doneLock);
                --running;
                doneSignal.notify_one();
            });
        } catch (const std::system_error &) {
            // The system has no thread to spare: the threads that started do the work.
            const std::lock_guard<std::mutex> lock(doneLock);
            running -= int(writers.size() - workers.size());
            break;
        }
    }
    if (workers.empty()) {
        search(writers.front());
        running = 0;
    }
    for (;;) {
        std::unique_lock<std::mutex> lock(doneLock);
        if (doneSignal.wait_for(lock, std::chrono::milliseconds(PollIntervalMs), [&] { return running == 0; }))
            break;
        lock.unlock();
        if (!keepGoing || shared.stop.load())
            continue;
        const int reached = std::min(shared.searched.load(std::memory_order_relaxed), total - 1);
        if (!keepGoing(first + reached * step))
            shared.stop.store(true);
    }
    for (std::thread &worker : workers)
        worker.join();

    // After a stop an earlier chunk may be unsearched, so a match found later does not count.
    if (shared.stop.load()) {
        result.stopped = true;
    } else if (shared.matchPosition >= 0) {
        result.position = shared.matchPosition;
        result.offset = shared.matchOffset;
    }
    return result;
}

} // namespace telvor
