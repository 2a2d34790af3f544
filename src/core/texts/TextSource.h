#pragma once

#include <QString>
#include <QStringView>

namespace telvor {

// A key's text in force and print flag, found with one lookup.
struct TextEntry {
    QString text;
    bool printed = true;
};

// Read access to the keyed text table: the text in force for a key (the key itself when unknown)
// and its print flag (true when unknown). Code that only reads texts depends on this, not on the table.
class TextSource {
public:
    virtual ~TextSource() = default;
    virtual QString customText(QStringView key) const = 0;
    virtual QString defaultCustomText(QStringView key) const = 0;
    virtual bool isCustomTextPrinted(QStringView key) const = 0;
    // The text and print flag together; by default with two lookups.
    virtual TextEntry textEntry(QStringView key) const { return {customText(key), isCustomTextPrinted(key)}; }
};

} // namespace telvor
