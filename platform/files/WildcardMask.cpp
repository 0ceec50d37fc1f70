/*
 * Matches file names against Windows masks using a case-insensitive glob that backtracks only to
 * the latest '*'. On top of the glob it adds the special cases for "*", "*.*" and masks ending in
 * '.' or ".*". HasWildcards lets callers skip matching for plain names.
 */
#include "platform/files/WildcardMask.h"

#include "platform/files/CaseFolding.h"

namespace platform {

namespace {

// On a mismatch the latest star takes one more character. For name "ab.c" and mask "*.c", the star
// first takes nothing and fails at 'a'. It then takes "a" and fails at 'b', then takes "ab", after
// which ".c" matches.
bool Glob(std::u16string_view name, std::u16string_view mask)
{
    std::size_t n = 0, m = 0;
    std::size_t starMask = std::u16string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == u'?' || UpperCaseOf(mask[m]) == UpperCaseOf(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::u16string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the mask match the empty rest of the name.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

} // namespace

bool HasWildcards(std::u16string_view mask) { return mask.find_first_of(u"*?") != std::u16string_view::npos; }

bool MatchesWindowsMask(std::u16string_view name, std::u16string_view mask)
{
    if (mask == u"*" || mask == u"*.*")
        return true;
    if (Glob(name, mask))
        return true;
    bool nameHasDot = name.find(u'.') != std::u16string_view::npos;
    // Mask "a.*" against name "a" fails the plain glob, which needs a dot, so it is retried as
    // "a".
    if (mask.size() > 2 && mask.ends_with(u".*") && !nameHasDot)
        return Glob(name, mask.substr(0, mask.size() - 2));
    if (mask.size() > 1 && mask.back() == u'.' && !nameHasDot)
        return Glob(name, mask.substr(0, mask.size() - 1));
    return false;
}

} // namespace platform
