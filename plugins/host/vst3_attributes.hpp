/*
 * Each host object here inherits its interface and HostObject, which keeps the one reference
 * count, and addRef and release forward to that count. Constructors and destructors are private,
 * so objects come only from make. The HostObject friend lets drop_reference delete the object when
 * its count reaches 0.
 */
#pragma once
// The attribute lists and messages a VST3 plug-in makes through its host,
// to pass between its component and its controller.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plugins/host/vst3_host_object.hpp"
#include "plugins/host/vst3_reference.hpp"

namespace morvalet::plugin_host::vst3 {

class AttributeList final : public IAttributeList, public HostObject<AttributeList> {
public:
    static Reference<AttributeList> make();

    tresult queryInterface(const TUID iid, void** obj) override;
    std::uint32_t addRef() override { return add_reference(); }
    std::uint32_t release() override { return drop_reference(); }

    tresult setInt(AttrID id, std::int64_t value) override;
    tresult getInt(AttrID id, std::int64_t& value) override;
    tresult setFloat(AttrID id, double value) override;
    tresult getFloat(AttrID id, double& value) override;
    tresult setString(AttrID id, const TChar* string) override;
    tresult getString(AttrID id, TChar* string, std::uint32_t size_in_bytes) override;
    tresult setBinary(AttrID id, const void* data, std::uint32_t size_in_bytes) override;
    tresult getBinary(AttrID id, const void*& data, std::uint32_t& size_in_bytes) override;

private:
    friend class HostObject<AttributeList>;
    AttributeList() = default;
    ~AttributeList() = default;

    // A string is kept without its terminating 0, which getString adds.
    using Value = std::variant<std::int64_t, double, std::u16string, std::vector<std::uint8_t>>;
    tresult store(AttrID id, Value value);

    // One mutex guards the whole map and is held across each lookup and copy.
    std::mutex lock_;
    // The transparent std::less<> lets the getters find an AttrID as a string_view without
    // allocating a std::string key.
    std::map<std::string, Value, std::less<>> values_;
};

class HostMessage final : public IMessage, public HostObject<HostMessage> {
public:
    // A message with an empty list and no id.
    static Reference<HostMessage> make();

    tresult queryInterface(const TUID iid, void** obj) override;
    std::uint32_t addRef() override { return add_reference(); }
    std::uint32_t release() override { return drop_reference(); }

    FIDString getMessageID() override;
    void setMessageID(FIDString id) override;
    // No reference is added: the pointer is good while the message lives, since the message holds
    // the list.
    IAttributeList* getAttributes() override { return attributes_.get(); }

private:
    friend class HostObject<HostMessage>;
    HostMessage() = default;
    ~HostMessage() = default;

    Reference<AttributeList> attributes_ = AttributeList::make();
    std::mutex lock_;
    std::optional<std::string> id_;
};

}  // namespace morvalet::plugin_host::vst3
