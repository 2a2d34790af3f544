#pragma once

#include "MessageSink.h"

#include <QStringView>

namespace telvor {

// The reader's messages concern the line being read: it names that line before its checks run.
class ReaderLog : public MessageSink {
public:
    virtual void setCurrentLine(qint64 number, QStringView text) = 0;
};

} // namespace telvor
