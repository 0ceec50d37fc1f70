#pragma once
// Message maps: each class that handles commands has a static table of entries, chained to its
// base class's table; a lookup walks the chain once per (message, code, id) and keeps the answer
// in the class's cache.
//
// An entry names the message, the notification code, a range of ids, the handler's signature
// and the handler as a pointer to a member of CCmdTarget. The handler is stored with its own type
// erased and turned back into that type by its signature tag before it is called, so window
// messages with their own argument shapes can share the table.

#include <atomic>

#include "platform/base/WinTypes.h"
#include "platform/user/UserTypes.h"

class CCmdTarget;
class CCmdUI;

using AFX_PMSG = void (CCmdTarget::*)();

// Command notification codes, as OnCmdMsg receives them.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// The handler shapes; each entry's tag says which one its pointer really is.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSigCmd_v,     // void () of ON_COMMAND
    AfxSigCmd_RANGE, // void (UINT id) of ON_COMMAND_RANGE
    AfxSigCmdUI,     // void (CCmdUI*) of ON_UPDATE_COMMAND_UI and its range form
    AfxSigCmd_b,     // BOOL () of the _EX reflections of control notifications
    AfxSigNotify_v,  // void (NMHDR*, LRESULT*) of ON_NOTIFY and ON_NOTIFY_REFLECT
    AfxSigNotify_b,  // BOOL (NMHDR*, LRESULT*) of ON_NOTIFY_REFLECT_EX
    AfxSigNotify_RANGE, // void (UINT id, NMHDR*, LRESULT*) of ON_NOTIFY_RANGE
    AfxSigNotify_EX, // BOOL (UINT id, NMHDR*, LRESULT*) of ON_NOTIFY_EX and its range form
    AfxSigCmd_RANGE_EX, // BOOL (UINT id) of ON_COMMAND_EX
    // Window messages with their arguments cracked (WindowMessageMap.h).
    AfxSigWnd_First = 0x100,
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT_PTR nSig;
    AFX_PMSG pfn;
};

namespace platform {

// The answers of one class's lookups, shared by every thread that dispatches to the class. It
// needs no construction at run time, so a class's cache is ready whenever its map is.
class MessageMapCache {
public:
    constexpr MessageMapCache() = default;
    ~MessageMapCache();
    MessageMapCache(const MessageMapCache&) = delete;
    MessageMapCache& operator=(const MessageMapCache&) = delete;

    // True with the entry (null: no handler) when the answer is known.
    bool Find(UINT message, UINT code, UINT id, const AFX_MSGMAP_ENTRY*& entry);
    void Remember(UINT message, UINT code, UINT id, const AFX_MSGMAP_ENTRY* entry);

private:
    struct Answers;
    Answers& Table();

    std::atomic<Answers*> m_answers{nullptr}; // made by the first lookup, on any thread
};

} // namespace platform

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
    platform::MessageMapCache* pCache;
};

namespace platform {

// The type-erasing casts of handlers; a pointer to member converted to another member type and
// back is the pointer it was, which is all the tables rely on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <class Shape>
inline AFX_PMSG ToMessageHandler(Shape handler)
{
    return reinterpret_cast<AFX_PMSG>(handler);
}
template <class Shape>
inline Shape FromMessageHandler(AFX_PMSG handler)
{
    return reinterpret_cast<Shape>(handler);
}
#pragma GCC diagnostic pop

} // namespace platform

// What OnCmdMsg's pExtra points at for WM_NOTIFY and its reflection.
struct NMHDR;
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// An ON_REGISTERED_MESSAGE entry carries this message number; its nSig field holds the address of
// the variable that keeps the number RegisterWindowMessageW gave.
constexpr UINT AfxRegisteredMessageEntry = 0xC000;

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                 \
    {                                                                               \
        using ThisClass = theClass;                                                 \
        using TheBaseClass = baseClass;                                             \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                               \
    {0, 0, 0, 0, AfxSig_end, nullptr}};                                                 \
    static platform::MessageMapCache cache;                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, messageEntries, \
                                          &cache};                                      \
    return &messageMap;                                                                 \
    }

// Each handler is converted to the member type its tag names, which checks its shape here.
#define ON_COMMAND(id, memberFxn)                                                      \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id),   \
     static_cast<UINT>(id), AfxSigCmd_v,                                               \
     static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(memberFxn))},

#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                               \
    {WM_COMMAND, static_cast<UINT>(CN_COMMAND), static_cast<UINT>(id),          \
     static_cast<UINT>(idLast), AfxSigCmd_RANGE,                                              \
     platform::ToMessageHandler(static_cast<void (CCmdTarget::*)(UINT)>(                       \
         static_cast<void (ThisClass::*)(UINT)>(memberFxn)))},

#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                      \
    {WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), \
     static_cast<UINT>(idLast), AfxSigCmdUI,                                                  \
     platform::ToMessageHandler(static_cast<void (CCmdTarget::*)(CCmdUI*)>(                    \
         static_cast<void (ThisClass::*)(CCmdUI*)>(memberFxn)))},

#define ON_UPDATE_COMMAND_UI(id, memberFxn) ON_UPDATE_COMMAND_UI_RANGE(id, id, memberFxn)
