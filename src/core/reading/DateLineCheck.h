#pragma once

#include <QList>
#include <QString>

namespace telvor {

class TextSource;

// What the reader does with the value of a DATE line (and of BD, DD, MD, DB, DE in GEDCOM 1 mode):
// the messages to log against the line, the value to keep and the tag the line ends up with.
struct DateLineOutcome {
    struct Message {
        QString key;    // "~MDATL35", "~MDATL90", "~MPAFDATE", "~MDATUSE", "~MDATINV"
        QString detail;
        bool operator==(const Message &) const = default;
    };

    QList<Message> messages;
    QString value;
    QString tag;
};

// The reading state a DATE line depends on.
struct DateLineContext {
    QString gedcomVersion; // HEAD.GEDC.VERS as read, empty until seen
    bool gedcom1Mode = false;
    bool gedcom20Mode = false;
};

// A value readCommonDate reads gets no message and keeps its tag, whatever the context: the reader
// takes its key without asking here.
// Checks and converts one date line value. `texts` gives the default texts of problem keys, which
// are the details of "~MDATINV".
DateLineOutcome checkDateLine(const QString &tag, const QString &value, const DateLineContext &context,
                              const TextSource &texts);

} // namespace telvor
