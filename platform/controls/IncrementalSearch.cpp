#include "platform/controls/IncrementalSearch.h"

#include "platform/base/WideCrt.h"
#include "platform/user/Input.h"

namespace platform::ui {
namespace {

bool BeginsWith(const std::u16string& label, const std::u16string& prefix)
{
    if (label.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (towlower(label[i]) != towlower(prefix[i]))
            return false;
    return true;
}

} // namespace

int IncrementalSearch::Type(char16_t character, DWORD now, int count, int current, const std::function<std::u16string(int)>& label)
{
    // Twice the double-click time, as the common controls wait.
    const DWORD pause = 2 * GetDoubleClickTime();
    if (character < u' ' || (character == u' ' && typed_.empty())) {
        typed_.clear();
        return -1;
    }
    if (typed_.empty() || now - last_ > pause)
        typed_.clear();
    last_ = now;
    typed_ += character;
    if (count <= 0)
        return -1;
    // One letter, or the same letter again and again, steps past the current item; a longer
    // prefix may still be the current item's.
    bool sameLetter = typed_.find_first_not_of(typed_[0]) == std::u16string::npos;
    std::u16string prefix = sameLetter ? typed_.substr(0, 1) : typed_;
    int start = current < 0 ? 0 : (sameLetter ? current + 1 : current);
    for (int i = 0; i < count; ++i) {
        int index = (start + i) % count;
        if (BeginsWith(label(index), prefix))
            return index;
    }
    return -1;
}

} // namespace platform::ui
