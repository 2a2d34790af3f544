#pragma once

#include "OutputTarget.h"

#include <QChar>
#include <QString>

namespace telvor {

// The index of an item's location record (LocationList); every item written carries one.
using LocationTag = int;

// One target of the report's output operations. ReportOutput is the only caller: it has already
// dropped what the view mode hides, decided whether punctuation is due and formed the generation
// label, so a sink only says what each operation means for its target.
class ReportSink {
public:
    virtual ~ReportSink() = default;

    virtual OutputTarget target() const = 0;
    // Whether the tags of the items mean anything to the target. A target that only keeps text
    // (find) spares the writers the location records, which are made by the million.
    virtual bool usesLocations() const { return true; }

    // A text item. paragraph −1 continues the current paragraph; any other value starts a new
    // paragraph in that paragraph style (an empty text then is an empty paragraph). Never called
    // with an empty text and −1.
    virtual void addText(const QString &text, int style, int paragraph, LocationTag tag) = 0;
    // The end of a section made visible.
    virtual void addSeparator(LocationTag tag) = 0;
    // Whether the last thing written is text (not nothing yet, a line or a table); when it is, last
    // is its last character, or a null QChar for an empty text.
    virtual bool lastText(QChar &last) const = 0;
    // Ends the last text with c; only called when lastText() is true and last is no punctuation mark.
    virtual void addPunctuation(QChar c) = 0;
    // Appends text to the last text written; does nothing when the last thing written has no text.
    virtual void appendToLastItem(const QString &text) = 0;
    // A full-width rule between generations: the label (empty for none), a line and the text.
    virtual void addGenerationRule(const QString &label, const QString &text, LocationTag tag) = 0;
};

} // namespace telvor
