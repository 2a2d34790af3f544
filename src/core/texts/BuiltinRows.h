#pragma once

#include <span>

namespace telvor {

// One built-in row of the keyed text table: key, text (a tag's display text), print flag and
// description (a tag's version code, a custom text's label, a log message's action sentence).
struct BuiltinTextRow {
    const char *key;
    const char *text;
    bool print;
    const char *description;
};

// A named group of built-in rows, in registration order.
struct BuiltinRowGroup {
    const char *name;
    std::span<const BuiltinTextRow> rows;
};

} // namespace telvor
