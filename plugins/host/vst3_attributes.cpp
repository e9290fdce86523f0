/*
 * Stores a VST3 plug-in's typed attributes and carries its host messages. AttributeList keeps one
 * value per id in a map under one mutex: setters check their arguments and pass a Value to store,
 * which replaces whatever the id held before, of any kind. Getters find the id without building a
 * key string and answer kResultFalse when it is absent or holds another kind. HostMessage locks
 * only its optional id; its list is made along with it.
 */
#include "plugins/host/vst3_attributes.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace morvalet::plugin_host::vst3 {

Reference<AttributeList> AttributeList::make() { return Reference<AttributeList>::adopt(new AttributeList()); }

tresult AttributeList::queryInterface(const TUID iid, void** obj) {
    // A null iid is refused before any comparison; FUnknown is answered with the IAttributeList
    // table, so both queries yield the same pointer.
    const bool offered = iid && (same_uid(iid, FUnknown_iid) || same_uid(iid, IAttributeList_iid));
    return answer_query(offered ? static_cast<IAttributeList*>(this) : nullptr, obj);
}

tresult AttributeList::store(AttrID id, Value value) {
    std::lock_guard guard(lock_);
    // insert_or_assign keeps one entry per id: a value of another kind replaces the old one, as
    // setFloat over an int does.
    values_.insert_or_assign(std::string(id), std::move(value));
    return kResultOk;
}

tresult AttributeList::setInt(AttrID id, std::int64_t value) {
    if (!id) return kInvalidArgument;
    return store(id, value);
}

tresult AttributeList::getInt(AttrID id, std::int64_t& value) {
    // The reference may come from a plug-in as a null pointer, so it is checked before the lock is
    // taken or the value written.
    if (!id || is_null_reference(value)) return kInvalidArgument;
    std::lock_guard guard(lock_);
    const auto found = values_.find(std::string_view(id));
    if (found == values_.end() || !std::holds_alternative<std::int64_t>(found->second)) return kResultFalse;
    value = std::get<std::int64_t>(found->second);
    return kResultOk;
}

tresult AttributeList::setFloat(AttrID id, double value) {
    if (!id) return kInvalidArgument;
    return store(id, value);
}

tresult AttributeList::getFloat(AttrID id, double& value) {
    if (!id || is_null_reference(value)) return kInvalidArgument;
    std::lock_guard guard(lock_);
    const auto found = values_.find(std::string_view(id));
    if (found == values_.end() || !std::holds_alternative<double>(found->second)) return kResultFalse;
    value = std::get<double>(found->second);
    return kResultOk;
}

tresult AttributeList::setString(AttrID id, const TChar* string) {
    if (!id || !string) return kInvalidArgument;
    return store(id, std::u16string(string));
}

tresult AttributeList::getString(AttrID id, TChar* string, std::uint32_t size_in_bytes) {
    if (!id || !string || size_in_bytes < 2) return kInvalidArgument;
    std::lock_guard guard(lock_);
    const auto found = values_.find(std::string_view(id));
    if (found == values_.end() || !std::holds_alternative<std::u16string>(found->second)) return kResultFalse;
    const std::u16string& stored = std::get<std::u16string>(found->second);
    // Only as many characters fit as leave room for the terminator. A 6-byte buffer takes 6 / 2 -
    // 1 = 2, so "Gain" comes back as "Ga"; an odd byte count rounds down.
    const std::size_t count = std::min<std::size_t>(stored.size(), size_in_bytes / 2 - 1);
    std::memcpy(string, stored.data(), count * sizeof(TChar));
    string[count] = 0;
    return kResultOk;
}

tresult AttributeList::setBinary(AttrID id, const void* data, std::uint32_t size_in_bytes) {
    // A null pointer is accepted only with a size of 0, and then an empty vector is stored.
    if (!id || (!data && size_in_bytes > 0)) return kInvalidArgument;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return store(id, std::vector<std::uint8_t>(bytes, bytes + (data ? size_in_bytes : 0)));
}

tresult AttributeList::getBinary(AttrID id, const void*& data, std::uint32_t& size_in_bytes) {
    if (!id || is_null_reference(data) || is_null_reference(size_in_bytes)) return kInvalidArgument;
    std::lock_guard guard(lock_);
    const auto found = values_.find(std::string_view(id));
    if (found == values_.end() || !std::holds_alternative<std::vector<std::uint8_t>>(found->second))
        return kResultFalse;
    const auto& stored = std::get<std::vector<std::uint8_t>>(found->second);
    // The pointer refers into the list's own copy, so it stays good only until this id is set
    // again or the list is freed.
    data = stored.data();
    size_in_bytes = stored.size() > std::numeric_limits<std::uint32_t>::max()
                        ? std::numeric_limits<std::uint32_t>::max()
                        : static_cast<std::uint32_t>(stored.size());
    return kResultOk;
}

Reference<HostMessage> HostMessage::make() { return Reference<HostMessage>::adopt(new HostMessage()); }

tresult HostMessage::queryInterface(const TUID iid, void** obj) {
    const bool offered = iid && (same_uid(iid, FUnknown_iid) || same_uid(iid, IMessage_iid));
    return answer_query(offered ? static_cast<IMessage*>(this) : nullptr, obj);
}

FIDString HostMessage::getMessageID() {
    std::lock_guard guard(lock_);
    // The returned pointer refers into id_, so a later setMessageID can invalidate it; the lock
    // covers only this read.
    return id_ ? id_->c_str() : nullptr;
}

void HostMessage::setMessageID(FIDString id) {
    std::lock_guard guard(lock_);
    if (id) {
        id_ = std::string(id);
    } else {
        id_.reset();
    }
}

}  // namespace morvalet::plugin_host::vst3
