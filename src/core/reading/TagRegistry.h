#pragma once

#include "texts/TagInfo.h"

#include <QString>
#include <QStringView>

namespace telvor {

class TextSource;

// What the reader needs of the tag table: counting each use of a tag and telling what the table knows
// of it. The keyed text table implements it. Tags arrive as views into the input's text: an
// implementation that keeps one copies it.
class TagRegistry {
public:
    using Use = TagUse;

    virtual ~TagRegistry() = default;
    // Counts one use of the tag; a tag the table lacks is added (display text: the tag without a
    // leading "_" or "HEAD." prefix). Returns the entry's description: empty or a version code
    // ("A55", "R53" …) for a known tag, "XXX" for a tag the table did not know.
    // The returned text stays valid while the table lives.
    virtual const QString &countTag(QStringView tag, Use use) = 0;
    // The description of a tag without counting it; `known` tells whether the table has it.
    virtual QString describeTag(QStringView tag, bool *known) const = 0;
    // The text of a custom text key, for the few texts the reader puts into the data ("~NORTYPE").
    virtual QString customText(const QString &key) const = 0;
    // The whole text table, for checks that look texts up themselves (the date problems' texts).
    virtual const TextSource &textSource() const = 0;
};

} // namespace telvor
