#pragma once

#include <QString>

namespace telvor {

// What the first line of every log and the About box name: "Telvor " + edition + " version: " + version.
QString editionText();
QString versionText();
// The build's word size as the report's trailer names it: "64-bit" or "32-bit".
QString platformText();
// The day the program was built: "5 Mar 2024".
QString buildDateText();
// The program's web site, named in the report's trailer.
QString webSiteText();

} // namespace telvor
