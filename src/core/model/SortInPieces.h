#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace telvor {

// A stable sort of [first, last) made of runs of `piece` elements and merges that call keepGoing
// after every `piece` elements placed, so that a sort of millions (or of thousands compared through a
// collator) never keeps window events and Stop waiting long. The order is that of one stable sort.
// False when keepGoing said stop; the range is then in no useful order.
template <class Iterator, class Less, class KeepGoing>
bool StableSortInPieces(Iterator first, Iterator last, Less less, std::ptrdiff_t piece, const KeepGoing &keepGoing)
{
    const std::ptrdiff_t count = last - first;
    for (std::ptrdiff_t start = 0; start < count; start += piece) {
        std::stable_sort(first + start, first + std::min(count, start + piece), less);
        if (!keepGoing())
            return false;
    }
    if (count <= piece)
        return true;
    std::vector<typename std::iterator_traits<Iterator>::value_type> merged;
    merged.reserve(std::size_t(count));
    std::ptrdiff_t placed = 0;
    for (std::ptrdiff_t width = piece; width < count; width *= 2) {
        merged.clear();
        for (std::ptrdiff_t left = 0; left < count; left += 2 * width) {
            const std::ptrdiff_t middle = std::min(count, left + width);
            const std::ptrdiff_t right = std::min(count, left + 2 * width);
            std::ptrdiff_t a = left, b = middle;
            while (a < middle || b < right) {
                // Equal elements keep their order: the left run's first.
                if (b == right || (a < middle && !less(first[b], first[a])))
                    merged.push_back(std::move(first[a++]));
                else
                    merged.push_back(std::move(first[b++]));
                if (++placed % piece == 0 && !keepGoing())
                    return false;
            }
        }
        std::move(merged.begin(), merged.end(), first);
    }
    return true;
}

} // namespace telvor
