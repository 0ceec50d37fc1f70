#pragma once
// The task tree's ids, shared with the dialogs that put tasks into it or list a task's items: the
// values its items carry, its images (bitmap 130) and its context menu.

#include "platform/base/WinTypes.h"

// Slot indexes stay below ITEM_SUBITEM, which is why the task list is bounded to that many.
constexpr DWORD_PTR ITEM_SUBITEM = 0x3fff; // a line under a task
constexpr DWORD_PTR ITEM_GROUP = 0x4001;

constexpr UINT TreeImagesBitmapId = 130;
constexpr UINT TreeContextMenuId = 158;
// The toolbar whose button images the context menu's items show.
constexpr UINT TreeMenuImagesToolbarId = 139;

// Images of bitmap 130, 15 pixels square each.
enum TreeImage : int {
    ImageCopyTask = 0,
    ImageGroup = 1,
    ImageContact = 3,
    ImageAllContacts = 4,
    ImageRegistry = 5,
    ImageFile = 6,
    ImageFolder = 7, // only an item with this image can be explored
    ImageCompressTask = 8,
    ImageRestoreTask = 9,
    ImageSyncTask = 10,
};
constexpr int TreeImageCount = 11;
constexpr int TreeImageSize = 15;
