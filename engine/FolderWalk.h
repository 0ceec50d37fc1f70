#pragma once
// The one rule of every tree walk (listing, structure copy, the FTP folder tree, the estimate,
// synchronisation's comparison): a link to a folder is entered like a folder, unless it leads to
// a folder the walk is already inside, which would loop; such a link is skipped with a warning.

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

class FolderWalk {
public:
    // The walk starts inside `start`.
    explicit FolderWalk(const std::u16string& start);

    // Whether the walk goes into `folder`, a subfolder (isLink: a link to one) of the folder it is
    // in. A link whose target is the same folder (volume and file index) as one on the walk's
    // path is refused with "  Warning: folder link %s leads back into a folder it is in, skipped".
    // A true answer is matched by Leave once the folder is done.
    bool Enter(const std::u16string& folder, bool isLink);
    void Leave();

private:
    struct Step {
        std::u16string path;
        bool looked = false; // whether the identity was read (only once a link is met)
        bool known = false;
        DWORD volume = 0;
        ULONGLONG index = 0;
    };
    static void Identify(Step& step);

    std::vector<Step> steps;
};
