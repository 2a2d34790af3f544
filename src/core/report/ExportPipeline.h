#pragma once

#include "ExportWriter.h"
#include "WorkArea.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace telvor {

// Hands the parts of a report to a format writer that writes them on a thread of its own, so that
// turning one part into the file's format (escaping, encoding, compressing, writing) overlaps with
// writing the sections of the next. At most a few parts wait, so memory stays that of a few parts.
//
// The links of a part are resolved to section positions before it is handed over: the location
// records they refer to are dropped as soon as their section is written. The writer is used only by
// the pipeline's thread from start() to finish(); its begin() and commit() run before and after.
class ExportPipeline {
public:
    // resolve gives the section position of a location tag while its records still exist.
    ExportPipeline(ExportWriter &writer, SectionLinkPositions resolve);
    ~ExportPipeline();
    ExportPipeline(const ExportPipeline &) = delete;
    ExportPipeline &operator=(const ExportPipeline &) = delete;

    // What the writer asks for the links of the part it is writing (its ExportDocumentInfo's
    // sectionLinks): the position resolved when the part was handed over.
    SectionLinkPositions writerLinks();

    void start();
    // Copies a part with its resolved links for the writer, waiting while the queue is full. False
    // once the writer has failed: nothing more need be handed.
    bool hand(const WorkArea &part);
    // Waits until every part handed over is written and stops the thread; false when a write failed.
    bool finish();

private:
    struct Part {
        WorkArea area;          // link items carry the index of their position as their tag
        std::vector<int> positions; // section positions of the links; −1 for none
    };

    bool pushFilling();
    void run();
    int positionOf(LocationTag tag) const;

    ExportWriter &m_writer;
    SectionLinkPositions m_resolve;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Part> m_queue;
    Part m_filling;            // sections gathered for the next hand-over (the caller's thread)
    std::vector<Part> m_spare; // written parts whose memory the next ones reuse
    bool m_closed = false;
    bool m_failed = false;
    const Part *m_current = nullptr; // the part being written (the writer's thread only)
};

} // namespace telvor
