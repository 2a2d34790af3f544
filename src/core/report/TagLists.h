#pragma once

#include <QStringView>

#include <algorithm>
#include <initializer_list>

namespace telvor {

// Whether tag is one of a short list of tags, as the person entry's writers ask of every event line.
inline bool isOneOf(QStringView tag, std::initializer_list<QStringView> tags)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

} // namespace telvor
