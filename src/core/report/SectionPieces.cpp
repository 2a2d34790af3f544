#include "SectionPieces.h"

#include "SectionList.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace telvor {

namespace {

// How often the calling thread asks keepGoing while it waits for a piece.
constexpr auto PollInterval = std::chrono::milliseconds(20);
// How many chunks each thread may run ahead of the file.
constexpr int ChunksAheadPerThread = 4;

SectionPiecesResult writeOnThisThread(const SectionList &sections, SectionPieceMaker &maker,
                                      const std::function<bool(ReportPiece &)> &take,
                                      const std::function<bool()> &keepGoing, int chunkSize)
{
    SectionPiecesResult result;
    const int count = sections.size();
    for (int first = 0; first < count; first += chunkSize) {
        const int end = std::min(count, first + chunkSize);
        for (int position = first; position < end; ++position) {
            if (keepGoing && !keepGoing()) {
                result.stopped = true;
                return result;
            }
            maker.writeSection(position, sections.at(position));
        }
        ReportPiece piece = maker.takePiece();
        if (!take(piece))
            return result;
    }
    result.complete = true;
    return result;
}

// What the threads of one run share. A piece waits in the slot of its chunk (chunk % slots) until the
// calling thread takes it; a thread starts a chunk only when its slot is free.
struct SharedRun {
    explicit SharedRun(int slotCount) : pieces(size_t(slotCount)), filled(size_t(slotCount), false) {}

    std::mutex lock;
    std::condition_variable pieceReady;
    std::condition_variable slotFree;
    std::vector<ReportPiece> pieces;
    std::vector<bool> filled;
    int nextChunk = 0; // the next chunk a thread takes
    int taken = 0;     // chunks the calling thread has taken
    int running = 0;   // threads still working
    std::atomic<bool> stop{false};
};

} // namespace

SectionPiecesResult WriteSectionsInPieces(const SectionList &sections, const SectionPieceMakerFactory &makeMaker,
                                          const std::function<bool(ReportPiece &)> &take,
                                          const std::function<bool()> &keepGoing, int threads, int chunkSize)
{
    chunkSize = std::max(1, chunkSize);
    const int count = sections.size();
    const int chunks = (count + chunkSize - 1) / chunkSize;
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    threads = std::min(threads, std::max(1, chunks));
    if (threads == 1) {
        const std::unique_ptr<SectionPieceMaker> maker = makeMaker();
        return writeOnThisThread(sections, *maker, take, keepGoing, chunkSize);
    }

    std::vector<std::unique_ptr<SectionPieceMaker>> makers;
    makers.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i)
        makers.push_back(makeMaker());

    const int slots = threads * ChunksAheadPerThread;
    SharedRun shared(slots);
    const auto work = [&](SectionPieceMaker &maker) {
        for (;;) {
            int chunk = 0;
            {
                std::unique_lock<std::mutex> lock(shared.lock);
                shared.slotFree.wait(lock, [&] {
                    return shared.stop.load() || shared.nextChunk >= chunks || shared.nextChunk < shared.taken + slots;
                });
                if (shared.stop.load() || shared.nextChunk >= chunks)
                    return;
                chunk = shared.nextChunk++;
            }
            const int end = std::min(count, (chunk + 1) * chunkSize);
            for (int position = chunk * chunkSize; position < end; ++position) {
                if (shared.stop.load(std::memory_order_relaxed))
                    return;
                maker.writeSection(position, sections.at(position));
            }
            ReportPiece piece = maker.takePiece();
            const std::lock_guard<std::mutex> lock(shared.lock);
            shared.pieces[size_t(chunk % slots)] = std::move(piece);
            shared.filled[size_t(chunk % slots)] = true;
            shared.pieceReady.notify_all();
        }
    };

    std::vector<std::thread> workers;
    workers.reserve(makers.size());
    shared.running = threads;
    for (const std::unique_ptr<SectionPieceMaker> &maker : makers) {
        try {
            workers.emplace_back([&work, &shared, own = maker.get()] {
                work(*own);
                const std::lock_guard<std::mutex> lock(shared.lock);
                --shared.running;
                shared.pieceReady.notify_all();
            });
        } catch (const std::system_error &) {
            // The system has no thread to spare: the threads that started do the work.
            const std::lock_guard<std::mutex> lock(shared.lock);
            shared.running -= int(makers.size() - workers.size());
            break;
        }
    }
    if (workers.empty())
        return writeOnThisThread(sections, *makers.front(), take, keepGoing, chunkSize);

    SectionPiecesResult result;
    bool failed = false;
    for (int chunk = 0; chunk < chunks && !failed && !result.stopped; ++chunk) {
        const size_t slot = size_t(chunk % slots);
        ReportPiece piece;
        {
            std::unique_lock<std::mutex> lock(shared.lock);
            while (!shared.filled[slot] && shared.running > 0) {
                if (shared.pieceReady.wait_for(lock, PollInterval) == std::cv_status::timeout && keepGoing) {
                    lock.unlock();
                    result.stopped = !keepGoing();
                    lock.lock();
                    if (result.stopped)
                        break;
                }
            }
            if (result.stopped)
                break;
            if (!shared.filled[slot]) { // every thread has ended without it: cannot happen without a stop
                failed = true;
                break;
            }
            piece = std::move(shared.pieces[slot]);
            shared.pieces[slot] = ReportPiece();
            shared.filled[slot] = false;
            shared.taken = chunk + 1;
            shared.slotFree.notify_all();
        }
        if (keepGoing && !keepGoing())
            result.stopped = true;
        else if (!take(piece))
            failed = true;
    }
    {
        const std::lock_guard<std::mutex> lock(shared.lock);
        shared.stop.store(true);
        shared.slotFree.notify_all();
    }
    for (std::thread &worker : workers)
        worker.join();
    result.complete = !failed && !result.stopped;
    return result;
}

} // namespace telvor
