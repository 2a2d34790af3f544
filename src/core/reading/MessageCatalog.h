#pragma once

#include <QString>

namespace telvor {

// What the log needs of the keyed text table for a message key ("~MBLANK"): its text in force, its
// action sentence, and the message's running count over the whole load.
class MessageCatalog {
public:
    virtual ~MessageCatalog() = default;
    // False for a key the table does not know: such a message is not written.
    virtual bool findMessage(const QString &key, QString *text, QString *action) const = 0;
    // Adds one to the key's load-wide count and returns the new count.
    virtual int countMessage(const QString &key) = 0;
    // The print flag of "~XLOGMAX": at most 100 messages of each key are listed.
    virtual bool messageCapOn() const = 0;
};

} // namespace telvor
