#pragma once

#include <QStringView>

#include <cstddef>

namespace telvor {

// Equality with a literal, inline: the reader compares every tag with a few fixed words, and a call
// into the library for each would cost more than the comparison.
template <size_t N>
inline bool is(QStringView a, const char16_t (&b)[N])
{
    if (a.size() != qsizetype(N - 1))
        return false;
    const char16_t *d = a.utf16();
    for (size_t i = 0; i < N - 1; ++i)
        if (d[i] != b[i])
            return false;
    return true;
}

} // namespace telvor
