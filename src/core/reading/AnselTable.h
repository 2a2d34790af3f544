#pragma once

#include <QtGlobal>

namespace telvor {

// ANSEL, the 8-bit character set of older GEDCOM files (ANSI/NISO Z39.47 with the GEDCOM additions).
// Codes below A0 are ASCII (and C1 controls); A0–DF are characters; E0–FF are combining marks, written
// before the letter they sit on, where Unicode writes them after it.

// The Unicode character of a code from A0 to FF, or 0 when the code has none (A0, AF, BB, C7–CC, D0–DF,
// FD, FF) or lies outside that range.
char16_t anselCharacter(quint8 code);

constexpr bool isAnselCombiningMark(quint8 code) { return code >= 0xE0; }

} // namespace telvor
