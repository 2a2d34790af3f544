#pragma once

#include "SectionSearch.h"
#include "report/ReportOutput.h"
#include "report/SectionWriterSet.h"

#include <functional>
#include <memory>

namespace telvor {

class SectionList;

// Searches the report as SectionSearch does, and finds what it finds, but writes the sections on
// several threads: each thread writes with a writer set of its own and takes the next chunk of
// sections in search order. A match counts only once every chunk before it has been searched, so
// the first match in search order wins. The calling thread only waits, asking keepGoing every
// few milliseconds (window events, progress) and stopping the threads when it says stop.
//
// Ownership: the search refers to the section list, which must stay as it is while it runs; the
// writer sets are made for each run and dropped after it. Whatever the writers read (the model, the
// texts, the outline) must not change during a run and must be safe to read from several threads:
// the model's shared indexes are settled before the run (ReportAssembly::threadWriterSet).
class ParallelSectionSearch {
public:
    // threads 0: as many as the processor runs at once. chunkSize: sections a thread takes at a time.
    ParallelSectionSearch(const SectionList &sections, SectionWriterSetMaker makeWriters, int threads = 0,
                          int chunkSize = DefaultChunkSize);

    static constexpr int DefaultChunkSize = 64;
    // How often (in milliseconds) keepGoing is asked while the threads work.
    static constexpr int PollIntervalMs = 20;

    int threadCount() const { return m_threads; }

    // Searches the sections after `start` (down) or before it (up), `start` excluded. keepGoing is
    // asked before the threads begin and then every PollIntervalMs, with the position of the section
    // the search has about reached; when it says stop, the threads end after their current section.
    SectionSearch::Result run(const QString &needle, const FindOptions &options, int start,
                              const std::function<bool(int position)> &keepGoing = {});

private:
    const SectionList &m_sections;
    SectionWriterSetMaker m_makeWriters;
    int m_threads;
    int m_chunkSize;
};

} // namespace telvor
