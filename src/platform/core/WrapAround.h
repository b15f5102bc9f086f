#pragma once
// Stepping through a choice list wraps around at both ends.
#include <vector>

namespace ds {

// The element `step` places from position `index`, wrapping around; none for an empty list (there
// is nothing to step to).
template <class T> const T* wrapAround(const std::vector<T>& list, int index, int step) {
    const int n = static_cast<int>(list.size());
    if (n == 0) return nullptr;
    int j = (index + step) % n;
    if (j < 0) j += n;
    return &list[static_cast<size_t>(j)];
}

// Position of item in the list, 0 when it is absent or none: stepping then starts from the first.
template <class T, class P> int positionIn(const std::vector<T>& list, const P* item) {
    if (!item) return 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == item) return static_cast<int>(i);
    return 0;
}

} // namespace ds
