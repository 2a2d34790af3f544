#pragma once

#include "ParsedLine.h"

namespace telvor {

// Receives what the reader accepted from one input, in order. The record builder implements it.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    // The first line of the input was seen: the input's header structure exists from here on.
    virtual void headerStarted() {}
    // One accepted line with its normalised tag, after all checks of the line.
    virtual void line(const ParsedLine &line) = 0;
    // The input was read to its end (not called when reading was stopped).
    virtual void inputFinished() {}
    // Reading was stopped before the end of the input; what was read so far is kept.
    virtual void inputStopped() {}
};

} // namespace telvor
