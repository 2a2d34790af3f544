#pragma once

#include "texts/MessageSink.h"

#include <QStringList>

namespace telvor::test {

// Keeps every message as "key" or "key: detail", in order.
class MessageRecorder : public MessageSink {
public:
    void logMessage(const QString &key, const QString &detail = QString()) override
    {
        messages << (detail.isEmpty() ? key : key + QStringLiteral(": ") + detail);
    }
    QStringList messages;
};

} // namespace telvor::test
