#pragma once
// The shell's records and interfaces by name, for headers that only pass them around.
//
// How the library is built (on platform/controls and platform/user):
// - ItemIdLists.h      id lists, our size-prefixed records from the desktop down; ShellMemory.h the
//                      task allocator they come from, which knows each block's size.
// - SystemImageList.h  the two shared image lists of shell icons (ShellIconPainter draws them) and
//                      SHGetFileInfoW.
// - BrowseForFolder.h  the folder browser; CommonDialogs.h the open-file dialog. Both are dialogs
//                      built in memory by DialogTemplateWriter and run by the user layer's modal loop.

struct OPENFILENAMEW;
struct BROWSEINFOW;
struct ITEMIDLIST;
struct SHITEMID;
struct SHFILEINFOW;
struct IMalloc;
