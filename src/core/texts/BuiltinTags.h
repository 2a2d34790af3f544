#pragma once

#include "BuiltinRows.h"

namespace telvor {

// The built-in tag rows in registration order: standard tags, header tags, submitter and
// submission tags, known non-standard tags, known user-defined tags, GEDCOM 1 tags. CT and DE
// appear twice among the GEDCOM 1 tags; the second row gives their default text.
std::span<const BuiltinRowGroup> builtinTagGroups();

} // namespace telvor
