#pragma once

#include <QStringList>

namespace telvor {

// The message keys to log for a tag whose description (version code) is `code`, in an input whose
// GEDCOM version (value of HEAD.GEDC.VERS, empty while unknown) is `gedcomVersion`. Versions compare
// as strings (ordinal), so "5.5" < "5.5.1" < "5.6". Each key is logged with the tag in double quotes
// as detail. The caller skips tags that begin with "_" or lie under an open user-tag prefix.
//   FTW TEXT mode: any non-empty code gives ~MINVTAG.
//   "XXX" (not standard): ~MINVTAG, whatever the version.
//   With a known version: R53 ~MREM53 from "5.3"; R54 ~MREM54 from "5.4"; A54 ~MADD54 before "5.4";
//   A54R55 ~MADD54 before "5.4", ~MREM55 from "5.5"; A54R551 ~MADD54 before "5.4", ~MREM551 from
//   "5.5.1"; A55 ~MADD55 before "5.5"; A551 ~MADD551 before "5.5.1"; R21 ~MREM21 after "2.1";
//   G1 nothing in GEDCOM 1 mode, else ~MINVTAG; any other non-empty code ~MINVTAG.
QStringList tagVersionMessages(const QString &code, const QString &gedcomVersion, bool gedcom1Mode,
                               bool ftwTextMode = false);

} // namespace telvor
