#pragma once

#include <QRandomGenerator>
#include <QStringView>

#include <cstddef>
#include <cstring>

namespace telvor {

// The place of a key's hash in a table of 2^bits places, for the small tables in which writers keep
// what they made last (a later key taking an earlier one's place): the high bits of a multiplicative
// hash, since the low bits of addresses and of short texts' hashes say little.
constexpr size_t HashSlot(quint64 hash, int bits)
{
    return size_t((hash * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
}

// A short multiply-and-mix hash over eight bytes at a time: keys are short, and a general string
// hash costs more than the lookup it serves. The seed differs from run to run, so that no file can
// be made to put its keys into one chain; no order depends on it.
inline size_t ShortKeyHash(QStringView key)
{
    static const quint64 seed = QRandomGenerator::system()->generate64();
    const char *bytes = reinterpret_cast<const char *>(key.utf16());
    size_t left = size_t(key.size()) * sizeof(char16_t);
    quint64 h = seed ^ (left * 0x9E3779B97F4A7C15ull);
    for (; left >= 8; left -= 8, bytes += 8) {
        quint64 word;
        std::memcpy(&word, bytes, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    quint64 tail = 0;
    if (left)
        std::memcpy(&tail, bytes, left);
    h = (h ^ tail) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return size_t(h ^ (h >> 32));
}

} // namespace telvor
