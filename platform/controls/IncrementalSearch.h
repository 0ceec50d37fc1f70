#pragma once
// Typing in a tree or list view: the letters typed in quick succession make a prefix, and the
// next item whose label begins with it (in any case) becomes the selected one. A pause starts a
// new prefix; the same letter typed again steps on to the next item beginning with it.

#include <functional>
#include <string>

#include "platform/base/WinTypes.h"

namespace platform::ui {

class IncrementalSearch {
public:
    // The item to select after the character typed at `now` (milliseconds), among `count` items
    // labelled by `label`, `current` being the selected one (-1 for none); -1 when none matches.
    // Control characters end the search and match nothing.
    int Type(char16_t character, DWORD now, int count, int current, const std::function<std::u16string(int)>& label);

private:
    std::u16string typed_;
    DWORD last_ = 0;
};

} // namespace platform::ui
