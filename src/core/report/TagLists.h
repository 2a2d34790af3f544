#pragma once

#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace telvor {

// A literal as a view whose length the compiler counts: a view made from a bare u"…" literal, and a
// string compared with one, measure the literal at run time, for every line written.
constexpr QStringView operator""_tag(const char16_t *text, std::size_t size)
{
    return QStringView(text, qsizetype(size));
}

// Whether tag is one of a short list of tags, as the person entry's writers ask of every event line.
inline bool isOneOf(QStringView tag, std::initializer_list<QStringView> tags)
{
    // Compared in place: tags are a few characters, fewer than a library comparison costs to call.
    return std::any_of(tags.begin(), tags.end(), [tag](QStringView candidate) {
        return candidate.size() == tag.size() && std::equal(candidate.begin(), candidate.end(), tag.begin());
    });
}

} // namespace telvor
