#pragma once

#include <QStringView>

#include <cstddef>

namespace telvor {

// The place of a key's hash in a table of 2^bits places, for the small tables in which writers keep
// what they made last (a later key taking an earlier one's place): the high bits of a multiplicative
// hash, since the low bits of addresses and of short texts' hashes say little.
constexpr size_t HashSlot(quint64 hash, int bits)
{
    return size_t((hash * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
}

// A hash of a short text's characters.
inline quint64 ShortTextHash(QStringView text)
{
    quint64 hash = quint64(text.size());
    for (const QChar c : text)
        hash = hash * 31 + c.unicode();
    return hash;
}

} // namespace telvor
