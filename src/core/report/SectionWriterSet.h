#pragma once

#include "ReportOutput.h"

#include <QString>

#include <functional>
#include <memory>

namespace telvor {

// Writes one section of the report by its id, through the output's active target (the report's
// section dispatch).
using SectionWriterFunction = std::function<void(const QString &sectionId)>;

// The writers of one thread: an output of its own and a writer of the report's sections through it.
// The writer is declared last, so that it goes before the output it writes through.
struct SectionWriterSet {
    std::shared_ptr<ReportOutput> output;
    SectionWriterFunction writeSection;
};

// Makes one thread's writer set; called on the thread that starts the work, before any writing.
using SectionWriterSetMaker = std::function<SectionWriterSet()>;

} // namespace telvor
