#pragma once

#include "BuiltinRows.h"

namespace telvor {

// The built-in custom text rows in registration order: contents ("~H"), extra info ("~X"),
// possible data problems ("~P"), relatives for life events ("$"), text to display (other "~"),
// log messages ("~M", text = message, description = action sentence).
std::span<const BuiltinRowGroup> builtinCustomTextGroups();

// The date words ("~D" keys), registered together with the tags, after them.
std::span<const BuiltinTextRow> builtinDateWords();

} // namespace telvor
