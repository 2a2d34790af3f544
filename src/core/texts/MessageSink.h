#pragma once

#include <QString>

namespace telvor {

// Where the reader's checks send a keyed message about the line being read ("~MBLANK", "~MDATUSE" …).
// The log writer implements it; checks that run outside the reader take one too.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void logMessage(const QString &key, const QString &detail = QString()) = 0;
};

} // namespace telvor
