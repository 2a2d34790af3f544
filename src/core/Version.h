#pragma once

#include <QString>

namespace telvor {

// What the first line of every log and the About box name: "Telvor " + edition + " version: " + version.
QString editionText();
QString versionText();

} // namespace telvor
