#pragma once

#include "ReportPiece.h"

#include <QString>

#include <functional>
#include <memory>

namespace telvor {

class SectionList;

// Makes the pieces of one thread: writes sections, each given with its position in the report, and
// turns what they wrote into the bytes of a piece.
class SectionPieceMaker {
public:
    virtual ~SectionPieceMaker() = default;
    virtual void writeSection(int position, const QString &sectionId) = 0;
    // The piece of the sections written since the last one; the next piece starts empty.
    virtual ReportPiece takePiece() = 0;
};

// Makes one thread's piece maker; called on the thread that writes the report, before any writing.
using SectionPieceMakerFactory = std::function<std::unique_ptr<SectionPieceMaker>()>;

struct SectionPiecesResult {
    bool complete = false; // every section was written and taken
    bool stopped = false;  // keepGoing said stop
};

// Writes every section of the list once, in order of the file, in pieces of chunkSize consecutive
// sections: threads (0: as many as the processor runs at once) each take the next chunk and make its
// piece with a maker of their own, while the calling thread hands the pieces to take in report order
// and asks keepGoing between them and every few milliseconds while it waits. Threads run only a few
// chunks ahead of take, so the memory does not grow with the report. With one thread the calling
// thread does it all, asking keepGoing before every section. False from take ends the writing.
//
// Whatever the makers read (the model, the texts, the outline) must not change while this runs and
// must be safe to read from several threads at once.
SectionPiecesResult WriteSectionsInPieces(const SectionList &sections, const SectionPieceMakerFactory &makeMaker,
                                          const std::function<bool(ReportPiece &piece)> &take,
                                          const std::function<bool()> &keepGoing = {}, int threads = 0,
                                          int chunkSize = 64);

} // namespace telvor
