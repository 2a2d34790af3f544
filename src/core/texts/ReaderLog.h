#pragma once

#include "MessageSink.h"

#include <QStringView>

namespace telvor {

class CharacterCheck;

// The reader's messages concern the line being read: it names that line before its checks run.
class ReaderLog : public MessageSink {
public:
    virtual void setCurrentLine(qint64 number, QStringView text) = 0;
    // Messages from checks that run after reading concern no line: they echo this subject instead,
    // until the next setCurrentLine.
    virtual void setSubject(const QString &subject) { Q_UNUSED(subject); }
    // Echoed lines are converted the way values are, once the header chose a character check.
    virtual void setEchoCheck(const CharacterCheck *check) { Q_UNUSED(check); }
};

} // namespace telvor
