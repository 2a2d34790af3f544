#pragma once

#include "texts/TextSource.h"

namespace telvor {

// The built-in texts of the date words ("~DABT", "~DJAN", "~DSUN" …) and of the date problems
// ("~PDAYM" …), as a text source. For callers that have no keyed text table at hand; every other
// key answers as an unknown key does: the key itself, printed.
class DateDefaultTexts final : public TextSource {
public:
    QString customText(const QString &key) const override;
    QString defaultCustomText(const QString &key) const override;
    bool isCustomTextPrinted(const QString &key) const override;

    // One shared instance.
    static const DateDefaultTexts &instance();
};

} // namespace telvor
