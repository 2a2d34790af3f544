#pragma once

#include "texts/TextSource.h"

namespace telvor {

// The built-in texts of the date words ("~DABT", "~DJAN", "~DSUN" …) and of the date problems
// ("~PDAYM" …), as a text source. For callers that have no keyed text table at hand; every other
// key answers as an unknown key does: the key itself, printed.
class DateDefaultTexts final : public TextSource {
public:
    QString customText(QStringView key) const override;
    QString defaultCustomText(QStringView key) const override;
    bool isCustomTextPrinted(QStringView key) const override;

    // One shared instance.
    static const DateDefaultTexts &instance();
};

} // namespace telvor
