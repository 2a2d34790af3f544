#pragma once

#include "ReportPiece.h"

#include <QString>

#include <functional>
#include <memory>

namespace telvor {

class SectionList;

// Makes the pieces of one thread: writes sections, each given with its position in the report, and
// turns what they wrote into the bytes of a piece. A maker whose bytes grow past PieceBytes in the
// middle of its sections (a very large section) calls spillOver(), which may take them at once.
class SectionPieceMaker {
public:
    // About the bytes a piece should hold before it is handed on.
    static constexpr qint64 PieceBytes = qint64(1) << 20;

    virtual ~SectionPieceMaker() = default;
    virtual void writeSection(int position, const QString &sectionId) = 0;
    // The piece of the sections written since the last one, whatever they opened closed (whole), or
    // only the bytes written so far, in the middle of a section; the next piece starts empty.
    virtual ReportPiece takePiece(bool whole = true) = 0;

    // Set by the writing: what to call when the bytes grow large.
    void setSpillOver(std::function<void(SectionPieceMaker &)> spill) { m_spill = std::move(spill); }

protected:
    void spillOver()
    {
        if (m_spill)
            m_spill(*this);
    }

private:
    std::function<void(SectionPieceMaker &)> m_spill;
};

// Makes one thread's piece maker; called on the thread that writes the report, before any writing.
using SectionPieceMakerFactory = std::function<std::unique_ptr<SectionPieceMaker>()>;

struct SectionPiecesResult {
    bool complete = false; // every section was written and taken
    bool stopped = false;  // keepGoing said stop
};

// Writes every section of the list once, in pieces of at most chunkSize consecutive sections (fewer
// where the sections are large): threads (0: as many as the processor runs at once, the calling
// thread one of them) each take the next chunk and make its piece with a maker of their own, and the
// calling thread hands the pieces to take in report order as they are done. keepGoing is asked on the calling thread only: before each section
// it writes, before each piece it takes and every few milliseconds while it waits. Threads run only
// a few chunks ahead of take, and a chunk whose bytes grow large waits until it is the next to be
// taken and hands them on in parts, so the memory does not grow with the report or its largest
// section. take is called for one piece at a time, mostly on the calling thread, for the parts of a
// large section on the thread that writes it. False from take ends the writing.
//
// Whatever the makers read (the model, the texts, the outline) must not change while this runs and
// must be safe to read from several threads at once.
SectionPiecesResult WriteSectionsInPieces(const SectionList &sections, const SectionPieceMakerFactory &makeMaker,
                                          const std::function<bool(ReportPiece &piece)> &take,
                                          const std::function<bool()> &keepGoing = {}, int threads = 0,
                                          int chunkSize = 64);

} // namespace telvor
