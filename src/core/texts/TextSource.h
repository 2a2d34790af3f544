#pragma once

#include <QString>

namespace telvor {

// Read access to the keyed text table: the text in force for a key (the key itself when unknown)
// and its print flag (true when unknown). Code that only reads texts depends on this, not on the table.
class TextSource {
public:
    virtual ~TextSource() = default;
    virtual QString customText(const QString &key) const = 0;
    virtual QString defaultCustomText(const QString &key) const = 0;
    virtual bool isCustomTextPrinted(const QString &key) const = 0;
};

} // namespace telvor
