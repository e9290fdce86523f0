/*
 * Declares, in plain C++, the binary interface a host and its plug-ins share on Linux x86-64:
 * integer aliases, result codes, reference-counted interfaces laid out as tables of pure virtual
 * methods, the plain structures passed through them, and the 16-byte interface ids. make_uid
 * builds each id at compile time from four 32-bit words, and same_uid compares a received 16-byte
 * buffer against one of them, so code answering queryInterface or createInstance can dispatch on
 * the bytes. Everything is header-only and constexpr or inline, so every including file sees
 * identical definitions. The layout_checks namespace at the end stops the build if any id, size,
 * offset or constant differs from the figures written there.
 */
#pragma once
// The VST3 interface on Linux x86-64 as this project declares it, shared by
// the host and the test plug-ins. Every layout, method order, identifier and
// constant is checked below against the measured binary interface, so a
// correction is one edit here. Interfaces are classes of pure virtual
// methods without a virtual destructor: slot 0 of each table is
// queryInterface, and the methods follow in the published order.
#include <cstddef>
#include <cstdint>

namespace morvalet::plugin_host::vst3 {

using tresult = std::int32_t;
using char8 = char;
using char16 = char16_t;
using TChar = char16;
using String128 = char16[128];
using TUID = char[16];
using FIDString = const char8*;
using TBool = std::uint8_t;
using TSize = std::int64_t;
using ParamID = std::uint32_t;
using ParamValue = double;
using SampleRate = double;
using Sample32 = float;
using TSamples = std::int64_t;
using TQuarterNotes = double;
using UnitID = std::int32_t;
using CtrlNumber = std::int16_t;
using MediaType = std::int32_t;
using BusDirection = std::int32_t;
using BusType = std::int32_t;
using IoMode = std::int32_t;
using SpeakerArrangement = std::uint64_t;
using FileDescriptor = int;
using TimerInterval = std::uint64_t;
using ScaleFactor = float;

// Result codes of the non-COM build that Linux uses.
inline constexpr tresult kNoInterface = -1;
// Success is zero and kResultTrue has that same value, so a yes/no query that answers kResultTrue
// cannot be told apart from plain success; kResultFalse (1) is the negative answer.
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = kResultOk;
inline constexpr tresult kResultFalse = 1;
// Failures are small positive numbers and only kNoInterface is negative, so a caller has to
// compare against kResultOk rather than test the sign.
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;

// An interface or class id: four 32-bit words, each stored most significant
// byte first, so the bytes read like the written hex digits. Compared as 16
// bytes in that order.
struct Uid {
    // Alignment 1 and exactly 16 bytes let a Uid be compared with, or viewed as, a TUID byte for
    // byte, as layout_checks confirms.
    unsigned char bytes[16];
};

// Shifts each word right by 24, 16, 8 and 0 bits in turn and keeps the low byte, so
// make_uid(0x12345678, 0, 0, 0x9ABCDEF0) yields 12 34 56 78, then eight zero bytes, then 9A BC DE
// F0.
constexpr Uid make_uid(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Zero-initialised because a constexpr function before C++20 may not declare an uninitialised
    // variable; the loop then overwrites all 16 bytes.
    Uid uid{};
    const std::uint32_t words[4] = {a, b, c, d};
    for (int w = 0; w < 4; ++w) {
        // Byte w*4+k takes bits 31..24 of word w when k is 0 and bits 7..0 when k is 3; for
        // 0x12345678 with k = 1 the shift leaves 0x1234 and the cast keeps 0x34.
        for (int k = 0; k < 4; ++k) uid.bytes[w * 4 + k] = static_cast<unsigned char>(words[w] >> (24 - 8 * k));
    }
    return uid;
}

// Takes a raw pointer so a TUID, an FIDString or any other buffer can be passed; the caller must
// supply at least 16 readable bytes, since no length or null check is made. Returns false at the
// first differing byte and true only when all 16 match.
constexpr bool same_uid(const void* bytes, const Uid& uid) {
    const auto* given = static_cast<const unsigned char*>(bytes);
    for (int i = 0; i < 16; ++i) {
        if (given[i] != uid.bytes[i]) return false;
    }
    return true;
}

// Lets an id be passed where the interface expects FIDString; the pointer is valid only while the
// Uid lives, and the 16 bytes have no terminator and may contain zeros, so string functions must
// not be used on them.
inline const char* uid_bytes(const Uid& uid) { return reinterpret_cast<const char*>(uid.bytes); }

// ---- Interfaces, in the published slot order.

class FUnknown {
public:
    // No virtual destructor is declared, so deleting an object through any of these interface
    // types is undefined; an object's lifetime has to be managed through addRef and release.
    virtual tresult queryInterface(const TUID iid, void** obj) = 0;
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;
};

// Declared ahead because the interfaces below use them only by pointer or reference; the full
// definitions come after the ids.
struct PFactoryInfo;
struct PClassInfo;
struct PClassInfo2;
struct BusInfo;
struct RoutingInfo;
struct ProcessSetup;
struct ProcessData;
struct ParameterInfo;
struct Event;
struct ViewRect;
class IBStream;
class IComponentHandler;
class IPlugView;
class IPlugFrame;
class IMessage;
class IAttributeList;
class IParamValueQueue;

// Adds slots 3 and 4 after the three FUnknown slots; IComponent and IEditController both derive
// from it, so initialize and terminate sit at the same slots in both tables.
class IPluginBase : public FUnknown {
public:
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;
};

// Slots 3 to 6. Class indices run from 0 to countClasses() - 1, and createInstance takes a class
// id from getClassInfo together with the id of the interface wanted back through obj.
class IPluginFactory : public FUnknown {
public:
    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual std::int32_t countClasses() = 0;
    virtual tresult getClassInfo(std::int32_t index, PClassInfo* info) = 0;
    // Both ids are declared as text but carry 16 bytes each.
    virtual tresult createInstance(FIDString cid, FIDString iid, void** obj) = 0;
};

// Appends one slot after createInstance; it fills the larger PClassInfo2 for the same class
// indices.
class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult getClassInfo2(std::int32_t index, PClassInfo2* info) = 0;
};

// Its own methods start at slot 5. Declaration order fixes the table, so inserting or reordering a
// method here would send every later call to the wrong function in a plug-in built separately.
class IComponent : public IPluginBase {
public:
    // Fills a caller-owned 16-byte buffer; the result is raw id bytes, not a terminated string.
    virtual tresult getControllerClassId(TUID class_id) = 0;
    virtual tresult setIoMode(IoMode mode) = 0;
    virtual std::int32_t getBusCount(MediaType type, BusDirection dir) = 0;
    virtual tresult getBusInfo(MediaType type, BusDirection dir, std::int32_t index, BusInfo& bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo& in_info, RoutingInfo& out_info) = 0;
    virtual tresult activateBus(MediaType type, BusDirection dir, std::int32_t index, TBool state) = 0;
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
};

// Derives straight from FUnknown rather than IPluginBase, so a C++ class implementing both
// IComponent and IAudioProcessor holds two table pointers, and a pointer handed out for one
// interface is not the same address as the other.
class IAudioProcessor : public FUnknown {
public:
    virtual tresult setBusArrangements(SpeakerArrangement* inputs, std::int32_t num_ins,
                                       SpeakerArrangement* outputs, std::int32_t num_outs) = 0;
    virtual tresult getBusArrangement(BusDirection dir, std::int32_t index, SpeakerArrangement& arr) = 0;
    // symbolic_sample_size takes the kSample32 or kSample64 values defined with ProcessSetup.
    virtual tresult canProcessSampleSize(std::int32_t symbolic_sample_size) = 0;
    virtual std::uint32_t getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup& setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    virtual tresult process(ProcessData& data) = 0;
    // kNoTail and kInfiniteTail below are the two named values for this 32-bit result.
    virtual std::uint32_t getTailSamples() = 0;
};

// Slots 5 to 17 in declaration order: setComponentState is 5 and createView is the last at 17.
class IEditController : public IPluginBase {
public:
    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    virtual std::int32_t getParameterCount() = 0;
    virtual tresult getParameterInfo(std::int32_t param_index, ParameterInfo& info) = 0;
    // A String128 parameter decays to char16_t*, so the callee writes up to 128 UTF-16 units into
    // a buffer the caller owns.
    virtual tresult getParamStringByValue(ParamID id, ParamValue value_normalized, String128 string) = 0;
    virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& value_normalized) = 0;
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue value_normalized) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plain_value) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    // name is a terminated char string such as kViewTypeEditor below.
    virtual IPlugView* createView(FIDString name) = 0;
};

class IConnectionPoint : public FUnknown {
public:
    virtual tresult connect(IConnectionPoint* other) = 0;
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;
};

class IMidiMapping : public FUnknown {
public:
    // midi_controller_number can exceed the 0 to 127 MIDI controller range: kAfterTouch (128) and
    // kPitchBend (129) below sit past it, which is why CtrlNumber is 16 bits rather than a byte.
    virtual tresult getMidiControllerAssignment(std::int32_t bus_index, std::int16_t channel,
                                                CtrlNumber midi_controller_number, ParamID& id) = 0;
};

// attached receives the parent as void*, its kind named by the type string, for example
// kPlatformTypeX11EmbedWindowID below, which is also what isPlatformTypeSupported takes; getSize,
// onSize and checkSizeConstraint pass ViewRect by pointer.
class IPlugView : public FUnknown {
public:
    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, std::int16_t key_code, std::int16_t modifiers) = 0;
    virtual tresult onKeyUp(char16 key, std::int16_t key_code, std::int16_t modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* new_size) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    virtual tresult canResize() = 0;
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
};

class IPlugViewContentScaleSupport : public FUnknown {
public:
    virtual tresult setContentScaleFactor(ScaleFactor factor) = 0;
};

class IHostApplication : public FUnknown {
public:
    // name decays to a char16_t pointer, so the callee fills at most 128 UTF-16 units.
    virtual tresult getName(String128 name) = 0;
    // Unlike the factory's createInstance, both ids here decay to non-const char*, so the const
    // char* from uid_bytes needs a const_cast before it can be passed.
    virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;
};

class IComponentHandler : public FUnknown {
public:
    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue value_normalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    // flags is a bitwise OR of RestartFlags below; kParamValuesChanged | kLatencyChanged, for
    // instance, gives 4 | 8 = 12.
    virtual tresult restartComponent(std::int32_t flags) = 0;
};

class IBStream : public FUnknown {
public:
    // Values for seek's mode; the unnamed enum has an int32 base, so they pass directly as the
    // int32 parameter.
    enum : std::int32_t { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };
    // Byte counts are 32-bit, so one read or write can ask for at most 2147483647 bytes, while
    // seek and tell use 64-bit positions.
    virtual tresult read(void* buffer, std::int32_t num_bytes, std::int32_t* num_bytes_read) = 0;
    virtual tresult write(void* buffer, std::int32_t num_bytes, std::int32_t* num_bytes_written) = 0;
    virtual tresult seek(std::int64_t pos, std::int32_t mode, std::int64_t* result) = 0;
    virtual tresult tell(std::int64_t* pos) = 0;
};

using AttrID = const char*;

// Keys are terminated char strings. getString's size counts bytes, not UTF-16 units, so a
// String128 buffer is passed with 256, its sizeof.
class IAttributeList : public FUnknown {
public:
    virtual tresult setInt(AttrID id, std::int64_t value) = 0;
    virtual tresult getInt(AttrID id, std::int64_t& value) = 0;
    virtual tresult setFloat(AttrID id, double value) = 0;
    virtual tresult getFloat(AttrID id, double& value) = 0;
    virtual tresult setString(AttrID id, const TChar* string) = 0;
    virtual tresult getString(AttrID id, TChar* string, std::uint32_t size_in_bytes) = 0;
    virtual tresult setBinary(AttrID id, const void* data, std::uint32_t size_in_bytes) = 0;
    virtual tresult getBinary(AttrID id, const void*& data, std::uint32_t& size_in_bytes) = 0;
};

class IMessage : public FUnknown {
public:
    virtual FIDString getMessageID() = 0;
    virtual void setMessageID(FIDString id) = 0;
    virtual IAttributeList* getAttributes() = 0;
};

// getEvent copies into a caller-owned Event; addEvent takes a non-const reference.
class IEventList : public FUnknown {
public:
    virtual std::int32_t getEventCount() = 0;
    virtual tresult getEvent(std::int32_t index, Event& e) = 0;
    virtual tresult addEvent(Event& e) = 0;
};

// addParameterData hands back a queue for id and reports its position through index;
// getParameterCount here is this table's slot 3 and has no tie to IEditController's method of the
// same name.
class IParameterChanges : public FUnknown {
public:
    virtual std::int32_t getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(std::int32_t index) = 0;
    virtual IParamValueQueue* addParameterData(const ParamID& id, std::int32_t& index) = 0;
};

// Each point pairs a sample offset with a normalized value; addPoint reports the new point's
// position through index.
class IParamValueQueue : public FUnknown {
public:
    virtual ParamID getParameterId() = 0;
    virtual std::int32_t getPointCount() = 0;
    virtual tresult getPoint(std::int32_t index, std::int32_t& sample_offset, ParamValue& value) = 0;
    virtual tresult addPoint(std::int32_t sample_offset, ParamValue value, std::int32_t& index) = 0;
};

class IPlugFrame : public FUnknown {
public:
    virtual tresult resizeView(IPlugView* view, ViewRect* new_size) = 0;
};

class IEventHandler : public FUnknown {
public:
    virtual void onFDIsSet(FileDescriptor fd) = 0;
};

class ITimerHandler : public FUnknown {
public:
    virtual void onTimer() = 0;
};

// Slots 3 to 6: handlers are registered either with a file descriptor, for onFDIsSet callbacks, or
// with a 64-bit interval in milliseconds, for onTimer callbacks, and each is unregistered by
// passing the same handler pointer.
class IRunLoop : public FUnknown {
public:
    virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
    virtual tresult unregisterTimer(ITimerHandler* handler) = 0;
};

// ---- Interface ids.

inline constexpr Uid FUnknown_iid = make_uid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
// Each id is restated byte for byte in layout_checks, so changing a word here without the matching
// string there fails the build.
inline constexpr Uid IPluginBase_iid = make_uid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr Uid IPluginFactory_iid = make_uid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
inline constexpr Uid IPluginFactory2_iid = make_uid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr Uid IComponent_iid = make_uid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
inline constexpr Uid IAudioProcessor_iid = make_uid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr Uid IEditController_iid = make_uid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr Uid IConnectionPoint_iid = make_uid(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
inline constexpr Uid IMidiMapping_iid = make_uid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
inline constexpr Uid IPlugView_iid = make_uid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr Uid IPlugViewContentScaleSupport_iid = make_uid(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
inline constexpr Uid IHostApplication_iid = make_uid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
inline constexpr Uid IComponentHandler_iid = make_uid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr Uid IBStream_iid = make_uid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
inline constexpr Uid IAttributeList_iid = make_uid(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);
inline constexpr Uid IMessage_iid = make_uid(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);
inline constexpr Uid IEventList_iid = make_uid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
inline constexpr Uid IParameterChanges_iid = make_uid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr Uid IParamValueQueue_iid = make_uid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr Uid IPlugFrame_iid = make_uid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr Uid IRunLoop_iid = make_uid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
inline constexpr Uid IEventHandler_iid = make_uid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
inline constexpr Uid ITimerHandler_iid = make_uid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

// ---- Structures.

struct PFactoryInfo {
    // Bits for the flags field, combined with OR; kDefaultFactoryFlags below sets only kUnicode.
    enum : std::int32_t { kClassesDiscardable = 1, kLicenseCheck = 2, kComponentNonDiscardable = 8, kUnicode = 16 };
    static constexpr int kNameSize = 64, kURLSize = 256, kEmailSize = 128;
    // Fixed char arrays with no separate length; text read as a C string must keep room for a
    // terminator, for example at most 63 visible characters in vendor.
    char8 vendor[kNameSize];
    char8 url[kURLSize];
    char8 email[kEmailSize];
    // Follows the three arrays at 64 + 256 + 128 = 448, giving 452 bytes with no padding since
    // every member aligns to 1 or 4.
    std::int32_t flags;
};
inline constexpr std::int32_t kDefaultFactoryFlags = PFactoryInfo::kUnicode;

struct PClassInfo {
    // Equal to the largest int32 value, 2147483647.
    static constexpr std::int32_t kManyInstances = 0x7FFFFFFF;
    static constexpr int kCategorySize = 32, kNameSize = 64;
    // The 16-byte cid puts cardinality at 16, category at 20 and name at 52 (20 + 32), ending at
    // 116.
    TUID cid;
    std::int32_t cardinality;
    char8 category[kCategorySize];
    char8 name[kNameSize];
};

inline constexpr std::uint32_t kDistributable = 1;
inline constexpr std::uint32_t kSimpleModeSupported = 2;

// Starts with the same four members at the same offsets as PClassInfo, then classFlags at 116 and
// four text fields, ending at 376 + 64 = 440.
struct PClassInfo2 {
    static constexpr int kVendorSize = 64, kVersionSize = 64, kSubCategoriesSize = 128;
    TUID cid;
    std::int32_t cardinality;
    char8 category[PClassInfo::kCategorySize];
    char8 name[PClassInfo::kNameSize];
    // Bits from kDistributable and kSimpleModeSupported above.
    std::uint32_t classFlags;
    char8 subCategories[kSubCategoriesSize];
    char8 vendor[kVendorSize];
    char8 version[kVersionSize];
    char8 sdkVersion[kVersionSize];
};

// MediaType and BusDirection values for getBusCount, getBusInfo and activateBus; BusType values go
// into BusInfo::busType.
inline constexpr MediaType kAudio = 0;
inline constexpr MediaType kEvent = 1;
inline constexpr BusDirection kInput = 0;
inline constexpr BusDirection kOutput = 1;
inline constexpr BusType kMain = 0;
inline constexpr BusType kAux = 1;

// name at 12 spans 256 bytes to 268, so busType and flags follow at 268 and 272, 276 bytes in all.
struct BusInfo {
    enum : std::uint32_t { kDefaultActive = 1, kIsControlVoltage = 2 };
    MediaType mediaType;
    BusDirection direction;
    std::int32_t channelCount;
    String128 name;
    BusType busType;
    // Bits from the enum at the top of this struct.
    std::uint32_t flags;
};

// Three String128 titles fill offsets 4 to 772; after stepCount at 772 the double
// defaultNormalizedValue lands on the 8-byte boundary at 776, which makes the whole struct align
// to 8 and ends it at 792.
struct ParameterInfo {
    enum : std::int32_t {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        // Bits 5 through 14 have no name here; the last two flags sit at bits 15 and 16.
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    std::int32_t stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    std::int32_t flags;
};

// processMode values for ProcessSetup and ProcessData; symbolicSampleSize takes kSample32 or
// kSample64, which also decides which member of AudioBusBuffers' pointer union is meant.
inline constexpr std::int32_t kRealtime = 0;
inline constexpr std::int32_t kPrefetch = 1;
inline constexpr std::int32_t kOffline = 2;
inline constexpr std::int32_t kSample32 = 0;
inline constexpr std::int32_t kSample64 = 1;

// Three int32 fields fill 0 to 12, then 4 padding bytes put the double sampleRate at 16, 24 bytes
// in all.
struct ProcessSetup {
    std::int32_t processMode;
    std::int32_t symbolicSampleSize;
    std::int32_t maxSamplesPerBlock;
    SampleRate sampleRate;
};

// numChannels, then 4 padding bytes, then the 64-bit silenceFlags at 8 and the pointer union at
// 16; both union members overlay the same pointer, and only the one matching the sample size in
// use should be read.
struct AudioBusBuffers {
    std::int32_t numChannels;
    std::uint64_t silenceFlags;
    union {
        Sample32** channelBuffers32;
        double** channelBuffers64;
    };
};

struct ProcessContext;

// Five int32 fields end at 20, so 4 padding bytes put the first pointer at 24, and seven pointers
// follow to 80.
struct ProcessData {
    std::int32_t processMode;
    std::int32_t symbolicSampleSize;
    std::int32_t numSamples;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    class IParameterChanges* inputParameterChanges;
    class IParameterChanges* outputParameterChanges;
    class IEventList* inputEvents;
    class IEventList* outputEvents;
    // ProcessContext is only declared here, so with this header alone the pointer can be carried
    // but not dereferenced.
    ProcessContext* processContext;
};

// Two int16 fields then four 4-byte fields, 20 bytes aligned to 4.
struct NoteOnEvent {
    std::int16_t channel;
    std::int16_t pitch;
    float tuning;
    float velocity;
    std::int32_t length;
    std::int32_t noteId;
};

// tuning comes last here, after noteId, whereas NoteOnEvent puts it straight after pitch, so
// copying fields between the two by position mixes them up.
struct NoteOffEvent {
    std::int16_t channel;
    std::int16_t pitch;
    float velocity;
    std::int32_t noteId;
    float tuning;
};

// type selects the valid union member: kNoteOnEvent means noteOn, kNoteOffEvent means noteOff, and
// anything else stays as raw bytes in other. The union starts at 24 because the uint16 pair ends
// at 20 and other asks for 8-byte alignment; 24 + 24 = 48.
struct Event {
    enum : std::uint16_t {
        kNoteOnEvent = 0,
        kNoteOffEvent = 1,
        kDataEvent = 2,
        kPolyPressureEvent = 3,
        kNoteExpressionValueEvent = 4,
        kNoteExpressionTextEvent = 5,
        kChordEvent = 6,
        kScaleEvent = 7,
        kLegacyMIDICCOutEvent = 0xFFFF,
    };
    // Bit for the flags field below.
    enum : std::uint16_t { kIsLive = 1 };
    std::int32_t busIndex;
    std::int32_t sampleOffset;
    TQuarterNotes ppqPosition;
    std::uint16_t flags;
    std::uint16_t type;
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        // The largest member, the note expression text event, is 24 bytes
        // aligned to 8; the host reads only notes, so it stands as bytes.
        alignas(8) unsigned char other[24];
    };
};

// Holds edges, not a size: width is right - left, so {10, 20, 410, 320} is 400 by 300.
struct ViewRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// ---- Constants.

inline constexpr std::uint32_t kNoTail = 0;
// All 32 bits set, 4294967295.
inline constexpr std::uint32_t kInfiniteTail = 0xFFFFFFFFu;

// Each speaker is one bit of the 64-bit arrangement and an arrangement is the OR of its speakers,
// so stereo is 1 | 2 = 3 and mono is the single bit 19, 0x80000.
inline constexpr SpeakerArrangement kSpeakerL = 1;
inline constexpr SpeakerArrangement kSpeakerR = 2;
inline constexpr SpeakerArrangement kSpeakerM = 1u << 19;
inline constexpr SpeakerArrangement kSpeakerArrMono = kSpeakerM;
inline constexpr SpeakerArrangement kSpeakerArrStereo = kSpeakerL | kSpeakerR;

inline constexpr CtrlNumber kCtrlSustainOnOff = 64;
inline constexpr CtrlNumber kAfterTouch = 128;
inline constexpr CtrlNumber kPitchBend = 129;
// Every bit of the 32-bit ParamID set.
inline constexpr ParamID kNoParamId = 0xFFFFFFFFu;

// One bit each, OR-ed together for restartComponent; the enum is unscoped with an int32 base, so
// its names sit directly in the namespace and convert to int32 without a cast.
enum RestartFlags : std::int32_t {
    kReloadComponent = 1 << 0,
    kIoChanged = 1 << 1,
    kParamValuesChanged = 1 << 2,
    kLatencyChanged = 1 << 3,
    kParamTitlesChanged = 1 << 4,
    kMidiCCAssignmentChanged = 1 << 5,
    kNoteExpressionChanged = 1 << 6,
    kIoTitlesChanged = 1 << 7,
    kPrefetchableSupportChanged = 1 << 8,
    kRoutingInfoChanged = 1 << 9,
    kKeyswitchChanged = 1 << 10,
    kParamIDMappingChanged = 1 << 11,
};

// Both class strings fit the 32-byte category fields with room for a terminator, at 18 and 26
// characters as checked at the end.
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";
// The value for the type argument of IPlugView::attached and isPlatformTypeSupported.
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr const char* kViewTypeEditor = "editor";
inline constexpr const char* kPlugTypeInstrument = "Instrument";
inline constexpr const char* kPlugTypeFx = "Fx";
inline constexpr const char* kVstVersionString = "VST 3.7.14";

// Exported by a module with C linkage.
inline constexpr const char* module_entry_symbol = "ModuleEntry";
// Looked up by name in a loaded library; the three aliases below give the function types those
// addresses are cast to, and ModuleEntry receives the library handle.
inline constexpr const char* module_exit_symbol = "ModuleExit";
inline constexpr const char* factory_symbol = "GetPluginFactory";
using ModuleEntryFunction = bool (*)(void* library_handle);
using ModuleExitFunction = bool (*)();
using GetPluginFactoryFunction = IPluginFactory* (*)();

// The folder of a bundle that holds this machine's library.
inline constexpr const char* bundle_library_folder = "Contents/x86_64-linux";

// ---- Checks against the measured binary interface (Linux x86-64).
namespace layout_checks {

// Handles '0' to '9' and uppercase 'A' to 'F' only, so the strings given to uid_is must use
// uppercase hex; 'C' gives 12.
constexpr int hex_digit(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }
// `text` is the 16 bytes as they lie in memory, two hex digits each, one blank apart.
constexpr bool uid_is(const Uid& uid, const char* text) {
    // Reads the digits at i*3 and i*3+1 and skips the blank at i*3+2, so text must hold 47
    // characters; a pair "7A" becomes 7*16 + 10 = 122.
    for (int i = 0; i < 16; ++i) {
        const int byte = hex_digit(text[i * 3]) * 16 + hex_digit(text[i * 3 + 1]);
        if (uid.bytes[i] != byte) return false;
    }
    return true;
}

// Each id restated as its 16 bytes in memory order; because make_uid writes words most significant
// first, the string reads as the four hex words with blanks inserted.
static_assert(uid_is(FUnknown_iid, "00 00 00 00 00 00 00 00 C0 00 00 00 00 00 00 46"));
static_assert(uid_is(IPluginBase_iid, "22 88 8D DB 15 6E 45 AE 83 58 B3 48 08 19 06 25"));
static_assert(uid_is(IPluginFactory_iid, "7A 4D 81 1C 52 11 4A 1F AE D9 D2 EE 0B 43 BF 9F"));
static_assert(uid_is(IPluginFactory2_iid, "00 07 B6 50 F2 4B 4C 0B A4 64 ED B9 F0 0B 2A BB"));
static_assert(uid_is(IComponent_iid, "E8 31 FF 31 F2 D5 43 01 92 8E BB EE 25 69 78 02"));
static_assert(uid_is(IAudioProcessor_iid, "42 04 3F 99 B7 DA 45 3C A5 69 E7 9D 9A AE C3 3D"));
static_assert(uid_is(IEditController_iid, "DC D7 BB E3 77 42 44 8D A8 74 AA CC 97 9C 75 9E"));
static_assert(uid_is(IConnectionPoint_iid, "70 A4 15 6F 6E 6E 40 26 98 91 48 BF AA 60 D8 D1"));
static_assert(uid_is(IMidiMapping_iid, "DF 0F F9 F7 49 B7 46 69 B6 3A B7 32 7A DB F5 E5"));
static_assert(uid_is(IPlugView_iid, "5B C3 25 07 D0 60 49 EA A6 15 1B 52 2B 75 5B 29"));
static_assert(uid_is(IPlugViewContentScaleSupport_iid, "65 ED 96 90 8A C4 45 25 8A AD EF 7A 72 EA 70 3F"));
static_assert(uid_is(IHostApplication_iid, "58 E5 95 CC DB 2D 49 69 8B 6A AF 8C 36 A6 64 E5"));
static_assert(uid_is(IComponentHandler_iid, "93 A0 BE A3 0B D0 45 DB 8E 89 0B 0C C1 E4 6A C6"));
static_assert(uid_is(IBStream_iid, "C3 BF 6E A2 30 99 47 52 9B 6B F9 90 1E E3 3E 9B"));
static_assert(uid_is(IAttributeList_iid, "1E 5F 0A EB CC 7F 45 33 A2 54 40 11 38 AD 5E E4"));
static_assert(uid_is(IMessage_iid, "93 6F 03 3B C6 C0 47 DB BB 08 82 F8 13 C1 E6 13"));
static_assert(uid_is(IEventList_iid, "3A 2C 42 14 34 63 49 FE B2 C4 F3 97 B9 69 5A 44"));
static_assert(uid_is(IParameterChanges_iid, "A4 77 96 63 0B B6 4A 56 B4 43 84 A8 46 6F EB 9D"));
static_assert(uid_is(IParamValueQueue_iid, "01 26 3A 18 ED 07 4F 6F 98 C9 D3 56 46 86 F9 BA"));
static_assert(uid_is(IPlugFrame_iid, "36 7F AF 01 AF A9 46 93 8D 4D A2 A0 ED 08 82 A3"));
static_assert(uid_is(IRunLoop_iid, "18 C3 53 66 97 76 4F 1A 9C 5B 83 85 7A 87 13 89"));
static_assert(uid_is(IEventHandler_iid, "56 1E 65 C9 13 A0 49 6F 81 3A 2C 35 65 4D 79 83"));
static_assert(uid_is(ITimerHandler_iid, "10 BD D9 4F 41 42 47 74 82 1F AD 8F EC A7 2C A9"));

// Uid and TUID are both 16 bytes, so same_uid and uid_bytes cover exactly one id.
static_assert(sizeof(Uid) == 16 && alignof(Uid) == 1 && sizeof(TUID) == 16);

// These fix the widths the structure offsets below depend on; a wider char16 or TBool would move
// every later field.
static_assert(sizeof(tresult) == 4 && sizeof(char16) == 2 && sizeof(String128) == 256 && alignof(String128) == 2);
static_assert(sizeof(TBool) == 1 && sizeof(ParamID) == 4 && sizeof(SpeakerArrangement) == 8 && sizeof(TimerInterval) == 8);
static_assert(kNoInterface == -1 && kResultOk == 0 && kResultTrue == 0 && kResultFalse == 1 && kInvalidArgument == 2 &&
              kNotImplemented == 3 && kInternalError == 4 && kNotInitialized == 5 && kOutOfMemory == 6);

// One table pointer, no data.
static_assert(sizeof(FUnknown) == 8 && sizeof(IPluginBase) == 8 && sizeof(IPluginFactory) == 8 &&
              sizeof(IPluginFactory2) == 8 && sizeof(IComponent) == 8 && sizeof(IAudioProcessor) == 8 &&
              sizeof(IEditController) == 8 && sizeof(IConnectionPoint) == 8 && sizeof(IMidiMapping) == 8 &&
              sizeof(IPlugView) == 8 && sizeof(IPlugViewContentScaleSupport) == 8 && sizeof(IHostApplication) == 8 &&
              sizeof(IComponentHandler) == 8 && sizeof(IBStream) == 8 && sizeof(IAttributeList) == 8 &&
              sizeof(IMessage) == 8 && sizeof(IEventList) == 8 && sizeof(IParameterChanges) == 8 &&
              sizeof(IParamValueQueue) == 8 && sizeof(IPlugFrame) == 8 && sizeof(IRunLoop) == 8 &&
              sizeof(IEventHandler) == 8 && sizeof(ITimerHandler) == 8);

// Sizes and offsets are checked member by member, so a reordered field or changed padding stops
// the build rather than shifting data passed to a plug-in.
static_assert(sizeof(PFactoryInfo) == 452 && alignof(PFactoryInfo) == 4);
static_assert(offsetof(PFactoryInfo, vendor) == 0 && offsetof(PFactoryInfo, url) == 64 &&
              offsetof(PFactoryInfo, email) == 320 && offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116 && alignof(PClassInfo) == 4);
static_assert(offsetof(PClassInfo, cid) == 0 && offsetof(PClassInfo, cardinality) == 16 &&
              offsetof(PClassInfo, category) == 20 && offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440 && alignof(PClassInfo2) == 4);
static_assert(offsetof(PClassInfo2, cid) == 0 && offsetof(PClassInfo2, cardinality) == 16 &&
              offsetof(PClassInfo2, category) == 20 && offsetof(PClassInfo2, name) == 52 &&
              offsetof(PClassInfo2, classFlags) == 116 && offsetof(PClassInfo2, subCategories) == 120 &&
              offsetof(PClassInfo2, vendor) == 248 && offsetof(PClassInfo2, version) == 312 &&
              offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(BusInfo) == 276 && alignof(BusInfo) == 4);
static_assert(offsetof(BusInfo, mediaType) == 0 && offsetof(BusInfo, direction) == 4 &&
              offsetof(BusInfo, channelCount) == 8 && offsetof(BusInfo, name) == 12 &&
              offsetof(BusInfo, busType) == 268 && offsetof(BusInfo, flags) == 272);
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8);
static_assert(offsetof(ParameterInfo, id) == 0 && offsetof(ParameterInfo, title) == 4 &&
              offsetof(ParameterInfo, shortTitle) == 260 && offsetof(ParameterInfo, units) == 516 &&
              offsetof(ParameterInfo, stepCount) == 772 && offsetof(ParameterInfo, defaultNormalizedValue) == 776 &&
              offsetof(ParameterInfo, unitId) == 784 && offsetof(ParameterInfo, flags) == 788);
static_assert(sizeof(ProcessSetup) == 24 && alignof(ProcessSetup) == 8);
static_assert(offsetof(ProcessSetup, processMode) == 0 && offsetof(ProcessSetup, symbolicSampleSize) == 4 &&
              offsetof(ProcessSetup, maxSamplesPerBlock) == 8 && offsetof(ProcessSetup, sampleRate) == 16);
static_assert(sizeof(AudioBusBuffers) == 24 && alignof(AudioBusBuffers) == 8);
static_assert(offsetof(AudioBusBuffers, numChannels) == 0 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16 && offsetof(AudioBusBuffers, channelBuffers64) == 16);
// The inputs offset of 24 confirms the 4 padding bytes after numOutputs.
static_assert(sizeof(ProcessData) == 80 && alignof(ProcessData) == 8);
static_assert(offsetof(ProcessData, processMode) == 0 && offsetof(ProcessData, symbolicSampleSize) == 4 &&
              offsetof(ProcessData, numSamples) == 8 && offsetof(ProcessData, numInputs) == 12 &&
              offsetof(ProcessData, numOutputs) == 16 && offsetof(ProcessData, inputs) == 24 &&
              offsetof(ProcessData, outputs) == 32 && offsetof(ProcessData, inputParameterChanges) == 40 &&
              offsetof(ProcessData, outputParameterChanges) == 48 && offsetof(ProcessData, inputEvents) == 56 &&
              offsetof(ProcessData, outputEvents) == 64 && offsetof(ProcessData, processContext) == 72);
// The union offset of 24 confirms the 4 padding bytes after type.
static_assert(sizeof(Event) == 48 && alignof(Event) == 8);
static_assert(offsetof(Event, busIndex) == 0 && offsetof(Event, sampleOffset) == 4 &&
              offsetof(Event, ppqPosition) == 8 && offsetof(Event, flags) == 16 && offsetof(Event, type) == 18 &&
              offsetof(Event, noteOn) == 24 && offsetof(Event, noteOff) == 24);
static_assert(sizeof(NoteOnEvent) == 20 && alignof(NoteOnEvent) == 4);
static_assert(offsetof(NoteOnEvent, channel) == 0 && offsetof(NoteOnEvent, pitch) == 2 &&
              offsetof(NoteOnEvent, tuning) == 4 && offsetof(NoteOnEvent, velocity) == 8 &&
              offsetof(NoteOnEvent, length) == 12 && offsetof(NoteOnEvent, noteId) == 16);
static_assert(sizeof(NoteOffEvent) == 16 && alignof(NoteOffEvent) == 4);
static_assert(offsetof(NoteOffEvent, channel) == 0 && offsetof(NoteOffEvent, pitch) == 2 &&
              offsetof(NoteOffEvent, velocity) == 4 && offsetof(NoteOffEvent, noteId) == 8 &&
              offsetof(NoteOffEvent, tuning) == 12);
static_assert(sizeof(ViewRect) == 16 && alignof(ViewRect) == 4);
static_assert(offsetof(ViewRect, left) == 0 && offsetof(ViewRect, top) == 4 && offsetof(ViewRect, right) == 8 &&
              offsetof(ViewRect, bottom) == 12);

// Each constant is compared with a literal rather than with another constant, so two mistyped
// values cannot pass by matching each other.
static_assert(kAudio == 0 && kEvent == 1 && kInput == 0 && kOutput == 1 && kMain == 0 && kAux == 1);
static_assert(BusInfo::kDefaultActive == 1 && BusInfo::kIsControlVoltage == 2);
static_assert(kRealtime == 0 && kPrefetch == 1 && kOffline == 2 && kSample32 == 0 && kSample64 == 1);
static_assert(kNoTail == 0 && kInfiniteTail == 4294967295u);
static_assert(kSpeakerL == 1 && kSpeakerR == 2 && kSpeakerM == 0x80000 && kSpeakerArrMono == 0x80000 &&
              kSpeakerArrStereo == 3);
static_assert(IBStream::kIBSeekSet == 0 && IBStream::kIBSeekCur == 1 && IBStream::kIBSeekEnd == 2);
static_assert(ParameterInfo::kNoFlags == 0 && ParameterInfo::kCanAutomate == 1 && ParameterInfo::kIsReadOnly == 2 &&
              ParameterInfo::kIsWrapAround == 4 && ParameterInfo::kIsList == 8 && ParameterInfo::kIsHidden == 16 &&
              ParameterInfo::kIsProgramChange == 0x8000 && ParameterInfo::kIsBypass == 0x10000);
static_assert(kCtrlSustainOnOff == 64 && kAfterTouch == 128 && kPitchBend == 129 && kNoParamId == 0xFFFFFFFFu);
static_assert(Event::kNoteOnEvent == 0 && Event::kNoteOffEvent == 1 && Event::kDataEvent == 2 &&
              Event::kPolyPressureEvent == 3 && Event::kNoteExpressionValueEvent == 4 &&
              Event::kNoteExpressionTextEvent == 5 && Event::kChordEvent == 6 && Event::kScaleEvent == 7 &&
              Event::kLegacyMIDICCOutEvent == 0xFFFF && Event::kIsLive == 1);
static_assert(PFactoryInfo::kNameSize == 64 && PFactoryInfo::kURLSize == 256 && PFactoryInfo::kEmailSize == 128 &&
              PClassInfo::kCategorySize == 32 && PClassInfo::kNameSize == 64 && PClassInfo2::kVendorSize == 64 &&
              PClassInfo2::kVersionSize == 64 && PClassInfo2::kSubCategoriesSize == 128 &&
              PClassInfo::kManyInstances == 0x7FFFFFFF);
static_assert(PFactoryInfo::kClassesDiscardable == 1 && PFactoryInfo::kLicenseCheck == 2 &&
              PFactoryInfo::kComponentNonDiscardable == 8 && PFactoryInfo::kUnicode == 16 &&
              kDefaultFactoryFlags == 16 && kDistributable == 1 && kSimpleModeSupported == 2);
static_assert(kReloadComponent == 1 && kIoChanged == 2 && kParamValuesChanged == 4 && kLatencyChanged == 8 &&
              kParamTitlesChanged == 16 && kMidiCCAssignmentChanged == 32 && kNoteExpressionChanged == 64 &&
              kIoTitlesChanged == 128 && kPrefetchableSupportChanged == 256 && kRoutingInfoChanged == 512 &&
              kKeyswitchChanged == 1024 && kParamIDMappingChanged == 2048);

// A constexpr count of chars up to the first zero; text must be terminated.
constexpr std::size_t length(const char* text) {
    std::size_t n = 0;
    while (text[n]) ++n;
    return n;
}
// Lengths exclude the terminator; kVstComponentControllerClass at 26 needs 27 bytes, within the
// 32-byte category.
static_assert(length(kVstAudioEffectClass) == 18 && length(kVstComponentControllerClass) == 26 &&
              length(kPlatformTypeX11EmbedWindowID) == 16 && length(kViewTypeEditor) == 6 &&
              length(kPlugTypeInstrument) == 10 && length(kPlugTypeFx) == 2 && length(kVstVersionString) == 10);

}  // namespace layout_checks

}  // namespace morvalet::plugin_host::vst3
