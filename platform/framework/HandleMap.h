#pragma once
// A thread's map from handles to the framework objects that wrap them. Permanent entries belong
// to objects the program made and attached; temporary ones are made on demand by FromHandle for
// handles nobody attached, and live until the thread's main loop goes idle (or the thread ends).

#include <unordered_map>
#include <vector>

namespace platform {

template <class Object, class Handle, Handle Object::*Member>
class HandleMap {
public:
    HandleMap() = default;
    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;
    ~HandleMap() { DeleteTemporaries(); }

    Object* LookupPermanent(Handle handle) const
    {
        auto found = m_permanent.find(handle);
        return found == m_permanent.end() ? nullptr : found->second;
    }
    Object* LookupTemporary(Handle handle) const
    {
        auto found = m_temporary.find(handle);
        return found == m_temporary.end() ? nullptr : found->second;
    }
    // The permanent object, else a temporary one (made now when there is none); null for null.
    Object* FromHandle(Handle handle)
    {
        if (!handle)
            return nullptr;
        if (Object* object = LookupPermanent(handle))
            return object;
        if (Object* object = LookupTemporary(handle))
            return object;
        auto* made = new Object;
        made->*Member = handle;
        m_temporary[handle] = made;
        return made;
    }
    void SetPermanent(Handle handle, Object* object)
    {
        m_permanent[handle] = object;
        // A temporary wrapper of the same handle would otherwise keep answering for it.
        auto temporary = m_temporary.find(handle);
        if (temporary != m_temporary.end()) {
            temporary->second->*Member = Handle{};
            delete temporary->second;
            m_temporary.erase(temporary);
        }
    }
    // Binds an object to a handle no other object holds; false when either is taken.
    bool Attach(Object* object, Handle handle)
    {
        if (!handle || object->*Member || LookupPermanent(handle))
            return false;
        object->*Member = handle;
        SetPermanent(handle, object);
        return true;
    }
    Handle Detach(Object* object)
    {
        Handle handle = object->*Member;
        if (handle && LookupPermanent(handle) == object)
            RemoveHandle(handle);
        object->*Member = Handle{};
        return handle;
    }
    void RemoveHandle(Handle handle)
    {
        m_permanent.erase(handle);
        auto temporary = m_temporary.find(handle);
        if (temporary != m_temporary.end()) {
            temporary->second->*Member = Handle{};
            delete temporary->second;
            m_temporary.erase(temporary);
        }
    }
    void DeleteTemporaries()
    {
        // A destructor may reach back into the map, so the entries leave it first.
        std::vector<Object*> objects;
        for (auto& [handle, object] : m_temporary)
            objects.push_back(object);
        m_temporary.clear();
        for (Object* object : objects) {
            object->*Member = Handle{};
            delete object;
        }
    }
    std::size_t TemporaryCount() const { return m_temporary.size(); }
    template <class Visit>
    void ForEachPermanent(Visit visit) const
    {
        std::vector<std::pair<Handle, Object*>> copy(m_permanent.begin(), m_permanent.end());
        for (auto& [handle, object] : copy)
            visit(handle, object);
    }

private:
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, Object*> m_temporary;
};

} // namespace platform
