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
// How many pieces each thread may make ahead of the file.
constexpr int PiecesAheadPerThread = 4;

// What the threads of one run share. Chunks are numbered in report order as they are taken; the last
// piece of a chunk waits in the slot chunk % slots until the calling thread takes it, and a thread
// takes a chunk only when its slot is free. taken counts the chunks whose pieces are all written.
struct SharedRun {
    explicit SharedRun(int slotCount) : pieces(size_t(slotCount)), filled(size_t(slotCount), false) {}

    std::mutex lock;
    std::condition_variable pieceReady; // a piece was put in its slot
    std::condition_variable progress;   // a chunk was taken, or the run ends
    std::vector<ReportPiece> pieces;
    std::vector<bool> filled;
    int nextSection = 0; // the first section of the next chunk
    int nextChunk = 0;   // the number of the next chunk
    int taken = 0;
    bool failed = false;  // take said no
    bool stopped = false; // keepGoing said stop
    std::atomic<bool> stop{false};
};

// A chunk of sections.
struct Chunk {
    int number = -1;
    int first = 0;
    int end = 0;
};

// The sections a thread takes next: as many as made about PieceBytes last time, at most most.
int nextChunkSize(const ReportPiece &piece, int sections, int most)
{
    const qint64 bytes = std::max<qint64>(1, piece.plainSize >= 0 ? piece.plainSize : piece.bytes.size());
    return int(std::clamp<qint64>(SectionPieceMaker::PieceBytes * sections / bytes, 1, most));
}

} // namespace

SectionPiecesResult WriteSectionsInPieces(const SectionList &sections, const SectionPieceMakerFactory &makeMaker,
                                          const std::function<bool(ReportPiece &)> &take,
                                          const std::function<bool()> &keepGoing, int threads, int chunkSize)
{
    chunkSize = std::max(1, chunkSize);
    const int count = sections.size();
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount());
    threads = std::min(threads, std::max(1, (count + chunkSize - 1) / chunkSize));

    // The calling thread makes pieces too, with the first maker: it writes what is due between them.
    std::vector<std::unique_ptr<SectionPieceMaker>> makers;
    makers.reserve(size_t(threads));
    for (int i = 0; i < threads; ++i)
        makers.push_back(makeMaker());
    std::vector<Chunk> current(makers.size()); // each maker's chunk

    const int slots = threads * PiecesAheadPerThread;
    SharedRun shared(slots);
    using Lock = std::unique_lock<std::mutex>;
    const auto endRun = [&shared] {
        shared.stop.store(true);
        shared.progress.notify_all();
        shared.pieceReady.notify_all();
    };
    // Hands a piece to take, the lock let go meanwhile; false ends the run.
    const auto hand = [&](Lock &lock, ReportPiece &piece) {
        lock.unlock();
        const bool handed = take(piece);
        lock.lock();
        if (!handed) {
            shared.failed = true;
            endRun();
        }
        return handed;
    };
    // On the calling thread: asks keepGoing with the lock let go; false ends the run.
    const auto stillGoing = [&](Lock &lock) {
        if (!keepGoing)
            return true;
        lock.unlock();
        const bool going = keepGoing();
        lock.lock();
        if (!going) {
            shared.stopped = true;
            endRun();
        }
        return going;
    };
    // On the calling thread: takes the next chunk's last piece if it is there; false if not.
    const auto takeNext = [&](Lock &lock) {
        const size_t slot = size_t(shared.taken % slots);
        if (!shared.filled[slot])
            return false;
        ReportPiece piece = std::move(shared.pieces[slot]);
        shared.pieces[slot] = ReportPiece();
        shared.filled[slot] = false;
        if (stillGoing(lock) && hand(lock, piece)) {
            ++shared.taken;
            shared.progress.notify_all();
        }
        return true;
    };
    const auto takeChunk = [&](size_t maker, int size) {
        // A section that may be long makes a chunk of its own.
        const int first = shared.nextSection;
        const int mayBeLong = sections.nextMayBeLong(first);
        const int end = mayBeLong == first ? first + 1 : std::min({count, first + size, mayBeLong});
        current[maker] = {shared.nextChunk++, first, end};
        shared.nextSection = current[maker].end;
    };
    const auto canTakeChunk = [&] { return shared.nextSection < count && shared.nextChunk < shared.taken + slots; };

    // A maker's bytes grew large: once its chunk is the next to be taken, they go to take at once.
    for (size_t i = 0; i < makers.size(); ++i) {
        makers[i]->setSpillOver([&, i](SectionPieceMaker &maker) {
            Lock lock(shared.lock);
            while (shared.taken != current[i].number && !shared.stop.load()) {
                if (i != 0) {
                    shared.progress.wait(lock);
                } else if (!takeNext(lock) && shared.pieceReady.wait_for(lock, PollInterval) == std::cv_status::timeout) {
                    stillGoing(lock);
                }
            }
            if (shared.stop.load())
                return; // the run ends: the bytes are dropped with the maker
            ReportPiece piece = maker.takePiece(false);
            hand(lock, piece);
        });
    }

    // Makes the last piece of a maker's chunk and puts it in its slot; false when proceed said stop
    // first. Gives the size of the maker's next chunk in size.
    const auto makeChunk = [&](size_t maker, int &size, const auto &proceed) {
        const Chunk chunk = current[maker];
        for (int position = chunk.first; position < chunk.end; ++position) {
            if (!proceed())
                return false;
            makers[maker]->writeSection(position, sections.at(position));
        }
        ReportPiece piece = makers[maker]->takePiece();
        size = nextChunkSize(piece, chunk.end - chunk.first, chunkSize);
        const std::lock_guard<std::mutex> lock(shared.lock);
        shared.pieces[size_t(chunk.number % slots)] = std::move(piece);
        shared.filled[size_t(chunk.number % slots)] = true;
        shared.pieceReady.notify_all();
        return true;
    };
    const auto work = [&](size_t maker) {
        const auto proceed = [&shared] { return !shared.stop.load(std::memory_order_relaxed); };
        int size = chunkSize;
        for (;;) {
            {
                Lock lock(shared.lock);
                shared.progress.wait(lock, [&] { return shared.stop.load() || shared.nextSection >= count || canTakeChunk(); });
                if (shared.stop.load() || shared.nextSection >= count)
                    return;
                takeChunk(maker, size);
            }
            if (!makeChunk(maker, size, proceed))
                return;
        }
    };

    std::vector<std::thread> workers;
    workers.reserve(makers.size() - 1);
    for (size_t i = 1; i < makers.size(); ++i) {
        try {
            workers.emplace_back([&work, i] { work(i); });
        } catch (const std::system_error &) {
            break; // the system has no thread to spare: the threads that started do the work
        }
    }

    int size = chunkSize;
    const auto proceed = [&] { return !keepGoing || keepGoing(); };
    Lock lock(shared.lock);
    while (!shared.stop.load() && (shared.nextSection < count || shared.taken < shared.nextChunk)) {
        if (takeNext(lock))
            continue;
        if (canTakeChunk()) {
            takeChunk(0, size);
            lock.unlock();
            const bool made = makeChunk(0, size, proceed);
            lock.lock();
            if (!made) {
                shared.stopped = true;
                endRun();
            }
        } else if (shared.pieceReady.wait_for(lock, PollInterval) == std::cv_status::timeout) {
            stillGoing(lock);
        }
    }
    endRun();
    SectionPiecesResult result;
    result.stopped = shared.stopped;
    result.complete = !shared.failed && !shared.stopped;
    lock.unlock();
    for (std::thread &worker : workers)
        worker.join();
    return result;
}

} // namespace telvor
