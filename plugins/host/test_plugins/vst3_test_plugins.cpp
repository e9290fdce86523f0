// VST3 modules the host's tests load, built from the host's own interface
// declarations. The full module offers a gain effect (a component with a
// separate, connected controller and one parameter), a component that is
// its own controller, one without a controller, an instrument, a gain
// with an endless tail, the gain's controller class (another category) and
// an index whose information fails, and a gain with a mono auxiliary input
// that it adds to its output.
//
// The delay reports its 480 frames of latency and delays its input by them;
// the envelope follower is the one the CLAP test module builds too, with no
// tail. The gain's controller lists, after the
// gain, the stand-ins "MIDI CC 7" and "MIDI CC" and maps the sustain pedal
// and pitch bend onto parameters whose values set the gain too. Loading a
// non-zero controller state makes the controller edit the gain itself, as an
// editor would. The instrument answers with a constant output: left the
// last key it was given a note-on for, right the count of note events it
// took, both divided by 1000. Compile definitions make the variants: a module whose ModuleEntry
// answers false, one whose classes are all of other categories, and one
// without a factory.
//
// When MORVALET_TEST_VIEW names a file that is not empty, the controllers
// make an editor view as its line tells: "fixed W H" or "resizable W H" reports that size (W and H may be
// negative), "no-x11" supports no platform and "refusing" will not be
// attached; a further "ask W H" makes the view ask its frame for that size
// when attached. A resizable view narrows a width of 500 to 480 in
// checkSizeConstraint. The view's calls go to the journal below.
//
// When MORVALET_TEST_PROCESS_JOURNAL names a file, each component appends
// the length of every process call to it, a line each.
//
// When MORVALET_TEST_CHATTER is set, the module prints on standard output,
// without line feeds, as real plug-ins do: when its entry runs, when it
// makes an instance, when a component is switched on (from a thread of its
// own too) and in every process call.
//
// When MORVALET_TEST_PLUGIN_JOURNAL names a file, the module appends a line
// there for every ModuleEntry and ModuleExit, and for the set-up and
// release calls of the gain's component and separate controller, so a test
// sees them paired and in order.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <optional>
#include <string>
#include <utility>

#include "plugins/host/test_plugins/envelope.hpp"
#include "plugins/host/vst3_interface.hpp"

namespace {

using namespace morvalet::plugin_host::vst3;

// Both through stdio, buffered and never flushed by the module, and
// straight onto descriptor 1.
void chatter(const char* where) {
    // The environment is read once, at the first call, and the answer is kept for the life of the
    // process; a variable that is set but empty counts as unset.
    static const bool chatty = [] {
        const char* set = std::getenv("MORVALET_TEST_CHATTER");
        return set && *set;
    }();
    if (!chatty) return;
    // The printf copy waits in the stdio buffer until something else flushes it, while the write
    // reaches descriptor 1 at once, so the two copies of `where` can arrive out of order.
    std::printf("test plugin chatter: %s ", where);
    (void)!::write(STDOUT_FILENO, where, std::strlen(where));
}

void note(const char* what) {
    // The variable is read again at every call, so a test can point the journal elsewhere between
    // calls. A path that cannot be opened drops the line without any error.
    const char* journal = std::getenv("MORVALET_TEST_PLUGIN_JOURNAL");
    if (!journal || !*journal) return;
    // The file is opened in append mode and closed for each line, so every line is in the file
    // before note returns.
    if (std::FILE* file = std::fopen(journal, "a")) {
        std::fprintf(file, "%s\n", what);
        std::fclose(file);
    }
}

// createInstance compares a requested class id with these. The gain's component also reports
// gain_controller_cid from getControllerClassId.
constexpr Uid gain_cid = make_uid(0x0A1B2C3D, 0x4E5F6071, 0x8293A4B5, 0xC6D7E8F9);
constexpr Uid gain_controller_cid = make_uid(0x11111111, 0x22222222, 0x33333333, 0x44444444);
constexpr Uid self_controlled_cid = make_uid(0x5E1FC0DE, 0x00000000, 0x00000000, 0x00000001);
constexpr Uid no_controller_cid = make_uid(0xABCDEF01, 0x00000000, 0x00000000, 0x00000002);
constexpr Uid instrument_cid = make_uid(0x1A570000, 0x00000000, 0x00000000, 0x00000003);
constexpr Uid endless_cid = make_uid(0xE7D1E550, 0x00000000, 0x00000000, 0x00000004);
constexpr Uid sidechain_cid = make_uid(0x5C000000, 0x00000000, 0x00000000, 0x00000005);
constexpr Uid delay_cid = make_uid(0xDE1A0000, 0x00000000, 0x00000000, 0x00000006);
constexpr Uid envelope_cid = make_uid(0xE0E10000, 0x00000000, 0x00000000, 0x00000007);

// Picks how the one Component class behaves; the gain's separate controller is a Controller and
// has no Kind.
enum class Kind { gain, self_controlled, no_controller, instrument, endless, sidechain, delay, envelope };

// Both the latency the delay reports and the length of its ring buffer per channel, so an input
// frame comes out 480 frames later.
constexpr std::int32_t delay_frames = 480;

// Ids 1 and 2 appear only in the controller's list. In process, values for the pedal and bend ids
// are written into the gain as well.
constexpr ParamID gain_parameter = 0;
constexpr ParamID pedal_parameter = 4;
constexpr ParamID bend_parameter = 5;

// snprintf truncates to room - 1 characters and ends the text with a zero.
void copy_text(char* to, std::size_t room, const char* text) { std::snprintf(to, room, "%s", text); }

// Each byte is widened on its own to one char16, so bytes above 127 become the code units 128 to
// 255. The loop stops one short of `room` to leave space for the zero; "Gain" with room 128 fills
// four units and a zero.
void copy_text16(char16* to, std::size_t room, const char* text) {
    std::size_t i = 0;
    for (; text[i] && i + 1 < room; ++i) to[i] = static_cast<char16>(static_cast<unsigned char>(text[i]));
    to[i] = 0;
}

// The reference count and queryInterface of one plug-in object; `answer`
// picks the table for an id or gives null.
template <class Self>
struct Counted {
    // Starts at 1 because the creator holds the first reference; createInstance releases that one
    // after its query has added the host's.
    std::atomic<std::uint32_t> count{1};

    std::uint32_t add() { return ++count; }
    // The object is deleted on the call that brings the count to zero, so the caller must not
    // touch it after a return of 0.
    std::uint32_t drop(Self* self) {
        const std::uint32_t left = --count;
        if (left == 0) delete self;
        return left;
    }
    // A null from `answer` becomes kNoInterface with *obj left null; a reference is added only
    // when a table is handed out.
    tresult query(Self* self, const TUID iid, void** obj) {
        if (!obj) return kInvalidArgument;
        *obj = self->answer(iid);
        if (!*obj) return kNoInterface;
        add();
        return kResultOk;
    }
};

// Reads one double from `stream`; false when the stream holds fewer bytes.
bool read_value(IBStream* stream, double& value) {
    // On any failure `value` keeps what it held, so a short state stream leaves the previous gain
    // in place.
    if (!stream) return false;
    std::int32_t read = 0;
    double given = 0;
    // A stream that delivers 4 of the 8 bytes makes read != sizeof given, and the value is
    // rejected.
    if (stream->read(&given, sizeof given, &read) != kResultOk || read != sizeof given) return false;
    value = given;
    return true;
}

// A partial write gives kResultFalse, and a null stream gives kInvalidArgument.
tresult write_value(IBStream* stream, double value) {
    if (!stream) return kInvalidArgument;
    std::int32_t written = 0;
    return stream->write(&value, sizeof value, &written) == kResultOk && written == sizeof value ? kResultOk
                                                                                                : kResultFalse;
}

// The editor view MORVALET_TEST_VIEW describes.
class View final : public IPlugView, public IPlugViewContentScaleSupport, public ITimerHandler, public IEventHandler {
public:
    // Returns a view with one reference for the host to own, or null when the variable is unset,
    // the file is unreadable or its first line is empty.
    static View* from_environment() {
        // Read at every createView, so one host can show views of several kinds.
        const char* path = std::getenv("MORVALET_TEST_VIEW");
        if (!path || !*path) return nullptr;
        // Only the first line is read, at most 127 characters; if the file will not open or is
        // empty, `described` stays empty and no view is made.
        char described[128] = {};
        if (std::FILE* file = std::fopen(path, "r")) {
            if (!std::fgets(described, sizeof described, file)) described[0] = '\0';
            std::fclose(file);
        }
        // strcspn gives the full length when there is no line feed, so a line without one is left
        // as it is.
        described[std::strcspn(described, "\n")] = '\0';
        if (!described[0]) return nullptr;
        View* view = new View();
        char mode[16] = {};
        int ask_width = 0;
        int ask_height = 0;
        // `read` counts the fields filled: "fixed 300 200" gives 3, with width 300 and height 200;
        // "fixed 300 200 ask 640 480" gives 5. The word "ask" must appear literally. "no-x11"
        // alone gives 1 and leaves the size at 0 by 0.
        const int read = std::sscanf(described, "%15s %d %d ask %d %d", mode, &view->width_, &view->height_,
                                     &ask_width, &ask_height);
        view->mode_ = mode;
        if (read == 5) view->ask_ = ViewRect{0, 0, ask_width, ask_height};
        // The timer and descriptor serving is switched on by " loop" anywhere on the line, for
        // example "resizable 400 300 loop".
        view->serves_ = std::strstr(described, " loop") != nullptr;
        return view;
    }

    // Each interface id hands out a pointer to its own base; FUnknown is answered with the
    // IPlugView pointer.
    tresult queryInterface(const TUID iid, void** obj) override {
        if (!obj) return kInvalidArgument;
        *obj = nullptr;
        if (same_uid(iid, FUnknown_iid) || same_uid(iid, IPlugView_iid)) *obj = static_cast<IPlugView*>(this);
        else if (same_uid(iid, IPlugViewContentScaleSupport_iid))
            *obj = static_cast<IPlugViewContentScaleSupport*>(this);
        else if (same_uid(iid, ITimerHandler_iid)) *obj = static_cast<ITimerHandler*>(this);
        else if (same_uid(iid, IEventHandler_iid)) *obj = static_cast<IEventHandler*>(this);
        if (!*obj) return kNoInterface;
        addRef();
        return kResultOk;
    }
    std::uint32_t addRef() override { return ++count_; }
    // The release is journaled before the delete, so a test can see that the host dropped its last
    // reference.
    std::uint32_t release() override {
        const std::uint32_t left = --count_;
        if (left == 0) {
            note("view released");
            delete this;
        }
        return left;
    }

    // "no-x11" refuses every platform type; any other mode accepts only the X11 embed-window type,
    // and a null type is refused.
    tresult isPlatformTypeSupported(FIDString type) override {
        if (mode_ == "no-x11") return kResultFalse;
        return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
    }
    tresult attached(void* parent, FIDString) override {
        // A refused attach returns before writing to the journal, so it leaves no "view attached"
        // line.
        if (mode_ == "refusing") return kResultFalse;
        char line[64];
        std::snprintf(line, sizeof line, "view attached %s", parent ? "to a window" : "to nothing");
        note(line);
        // The size request goes through the frame that setFrame stored; without a frame, nothing
        // is asked.
        if (ask_ && frame_) frame_->resizeView(this, &*ask_);
        if (serves_) serve_from_run_loop();
        return kResultOk;
    }
    // Each fires once and unregisters itself from inside its own call.
    void onTimer() override {
        // Each callback unregisters itself from inside its own call, so the run loop must allow
        // removal while it is dispatching, and each fires only once.
        note("view timer");
        if (run_loop_) run_loop_->unregisterTimer(this);
    }
    void onFDIsSet(FileDescriptor fd) override {
        char byte = 0;
        // Drains the one byte written in serve_from_run_loop; the journal line is written only
        // when that byte was read.
        if (::read(fd, &byte, 1) == 1) note("view descriptor");
        if (run_loop_) run_loop_->unregisterEventHandler(this);
    }
    tresult removed() override {
        note("view removed");
        return kResultOk;
    }
    tresult onWheel(float) override { return kResultOk; }
    tresult onKeyDown(char16, std::int16_t, std::int16_t) override { return kResultFalse; }
    tresult onKeyUp(char16, std::int16_t, std::int16_t) override { return kResultFalse; }
    tresult getSize(ViewRect* size) override {
        // The rectangle is offset to (10, 20), so a host must take right - left as the width:
        // "fixed 300 200" gives {10, 20, 310, 220}. A negative W makes right smaller than left.
        if (!size) return kInvalidArgument;
        *size = ViewRect{10, 20, 10 + width_, 20 + height_};
        return kResultOk;
    }
    tresult onSize(ViewRect* size) override {
        if (!size) return kInvalidArgument;
        char line[96];
        // Logs the rectangle exactly as the host passed it, with no clamping.
        std::snprintf(line, sizeof line, "view size %d %d %d %d", size->left, size->top, size->right, size->bottom);
        note(line);
        return kResultOk;
    }
    tresult onFocus(TBool) override { return kResultOk; }
    tresult setFrame(IPlugFrame* frame) override {
        note(frame ? "view frame set" : "view frame cleared");
        // The new frame gets its reference before the old one is released, so setting the same
        // frame twice never lets its count reach zero in between.
        if (frame) frame->addRef();
        if (frame_) frame_->release();
        frame_ = frame;
        return kResultOk;
    }
    // Only the mode "resizable" says yes; every other mode, "fixed" included, answers
    // kResultFalse.
    tresult canResize() override { return mode_ == "resizable" ? kResultTrue : kResultFalse; }
    tresult checkSizeConstraint(ViewRect* rect) override {
        if (!rect) return kInvalidArgument;
        // This runs in every mode and changes only an exact width of 500: {0, 0, 500, 300} becomes
        // {0, 0, 480, 300}. Any other width passes unchanged with kResultOk.
        if (rect->right - rect->left == 500) rect->right = rect->left + 480;
        return kResultOk;
    }
    tresult setContentScaleFactor(ScaleFactor factor) override {
        char line[48];
        // %g drops trailing zeros, so a factor of 1.5 is logged as "view scale 1.5" and 2.0 as
        // "view scale 2".
        std::snprintf(line, sizeof line, "view scale %g", static_cast<double>(factor));
        note(line);
        return kResultOk;
    }

private:
    // Private, so only release can delete the view. It releases the run loop and the frame it
    // still holds, and closes whichever pipe ends were opened.
    ~View() {
        if (run_loop_) run_loop_->release();
        if (frame_) frame_->release();
        for (int fd : pipe_) {
            if (fd >= 0) ::close(fd);
        }
    }

    // A timer of 10 ms and a pipe with one byte waiting in it.
    void serve_from_run_loop() {
        void* answer = nullptr;
        // The reference that queryInterface adds is kept in run_loop_ and given back in the
        // destructor.
        if (!frame_ || frame_->queryInterface(uid_bytes(IRunLoop_iid), &answer) != kResultOk || !answer) return;
        run_loop_ = static_cast<IRunLoop*>(answer);
        // The byte makes the read end readable at once, so onFDIsSet fires on the run loop's next
        // pass. If the pipe fails, the run loop is still held but nothing is registered.
        if (::pipe(pipe_) != 0 || ::write(pipe_[1], "x", 1) != 1) return;
        // Registered with a 10 ms interval.
        run_loop_->registerTimer(this, 10);
        run_loop_->registerEventHandler(this, pipe_[0]);
    }

    // Starts at 1 for the reference from_environment hands to the host.
    std::atomic<std::uint32_t> count_{1};
    std::string mode_;
    int width_ = 0;
    int height_ = 0;
    // Set only when the line has all five fields.
    std::optional<ViewRect> ask_;
    bool serves_ = false;
    IPlugFrame* frame_ = nullptr;
    IRunLoop* run_loop_ = nullptr;
    // -1 marks an end that is not open; the destructor closes only ends that are 0 or above.
    int pipe_[2] = {-1, -1};
};

// With `separate` true this is the gain's controller class, made by the factory; with false it is
// the controller a self-controlled component owns and hands out.
class Controller final : public IEditController, public IConnectionPoint, public IMidiMapping {
public:
    explicit Controller(bool separate) : separate_(separate) {}

    void* answer(const TUID iid) {
        if (same_uid(iid, FUnknown_iid) || same_uid(iid, IPluginBase_iid) || same_uid(iid, IEditController_iid))
            return static_cast<IEditController*>(this);
        // Only the separate controller can be connected to its component or map MIDI controllers;
        // the owned one answers just FUnknown, IPluginBase and IEditController.
        if (separate_ && same_uid(iid, IConnectionPoint_iid)) return static_cast<IConnectionPoint*>(this);
        if (separate_ && same_uid(iid, IMidiMapping_iid)) return static_cast<IMidiMapping*>(this);
        return nullptr;
    }
    tresult queryInterface(const TUID iid, void** obj) override { return counted_.query(this, iid, obj); }
    std::uint32_t addRef() override { return counted_.add(); }
    std::uint32_t release() override { return counted_.drop(this); }

    tresult initialize(FUnknown*) override {
        // Only the separate controller writes to the journal, so the journal holds just the gain's
        // set-up and release pairs.
        if (separate_) note("controller initialize");
        return kResultOk;
    }
    tresult terminate() override {
        if (separate_) note("controller terminate");
        // The handler is released and cleared here, so the destructor does not release it a second
        // time.
        if (handler_) std::exchange(handler_, nullptr)->release();
        return kResultOk;
    }
    tresult setComponentState(IBStream* state) override {
        // Takes the gain from the component's state, so getParamNormalized matches the processor
        // after loading.
        return read_value(state, gain_) ? kResultOk : kResultFalse;
    }
    tresult setState(IBStream* state) override {
        // The value is kept even when it is zero, and getState writes it back.
        if (!read_value(state, controller_value_)) return kResultFalse;
        // A state of 0.25 with a handler present sets the gain to 0.25 and sends beginEdit,
        // performEdit(0, 0.25) and endEdit to the host, as an editor gesture would. A zero state,
        // or no handler, changes no gain.
        if (controller_value_ != 0.0 && handler_) {
            gain_ = controller_value_;
            handler_->beginEdit(gain_parameter);
            handler_->performEdit(gain_parameter, controller_value_);
            handler_->endEdit(gain_parameter);
        }
        return kResultOk;
    }
    tresult getState(IBStream* state) override { return write_value(state, controller_value_); }
    // The owned controller lists only the gain, so getParameterInfo rejects index 1 and above for
    // it.
    std::int32_t getParameterCount() override { return separate_ ? 5 : 1; }
    tresult getParameterInfo(std::int32_t index, ParameterInfo& info) override {
        struct Listed {
            ParamID id;
            const char* title;
            double default_value;
            std::int32_t steps;
            std::int32_t flags;
        };
        // A parameter's index in this table is its position; the ids are 0, 1, 2, 4 and 5, with no
        // 3.
        static constexpr Listed listed[] = {
            {gain_parameter, "Gain", 1.0, 0, ParameterInfo::kCanAutomate},
            {1, "MIDI CC 7", 0.0, 127, 0},
            {2, "MIDI CC", 2.5, 0, 0},
            {pedal_parameter, "Pedal", 0.0, 1, 0},
            {bend_parameter, "Bend", 0.5, 0, 0},
        };
        if (index < 0 || index >= getParameterCount()) return kInvalidArgument;
        // Zeroing first leaves the units empty for every parameter but the gain.
        info = ParameterInfo{};
        info.id = listed[index].id;
        copy_text16(info.title, 128, listed[index].title);
        copy_text16(info.shortTitle, 128, listed[index].title);
        // The gain tells its unit apart from its value's text.
        if (listed[index].id == gain_parameter) copy_text16(info.units, 128, "%");
        info.defaultNormalizedValue = listed[index].default_value;
        info.stepCount = listed[index].steps;
        info.flags = listed[index].flags;
        return kResultOk;
    }
    tresult getMidiControllerAssignment(std::int32_t bus, std::int16_t channel, CtrlNumber number,
                                        ParamID& id) override {
        // Only bus 0 and channel 0 are mapped: sustain goes to id 4 and pitch bend to id 5. Any
        // other controller answers kResultFalse and leaves `id` untouched.
        if (bus != 0 || channel != 0) return kResultFalse;
        if (number == kCtrlSustainOnOff) id = pedal_parameter;
        else if (number == kPitchBend) id = bend_parameter;
        else return kResultFalse;
        return kResultOk;
    }
    tresult getParamStringByValue(ParamID id, ParamValue value, String128 string) override {
        if (id != gain_parameter || !string) return kInvalidArgument;
        char text[32];
        // Percent of the normalized value with no decimals: 1.0 gives "100" and 0.5 gives "50".
        // The "%" unit stays out of this text.
        std::snprintf(text, sizeof text, "%.0f", value * 100.0);
        copy_text16(string, 128, text);
        return kResultOk;
    }
    // No text is parsed back into a value.
    tresult getParamValueByString(ParamID, TChar*, ParamValue&) override { return kResultFalse; }
    // Plain and normalized values are the same for every parameter.
    ParamValue normalizedParamToPlain(ParamID, ParamValue value) override { return value; }
    ParamValue plainParamToNormalized(ParamID, ParamValue value) override { return value; }
    // Only the gain has a value here; the pedal and bend read back 0.0 even after process has used
    // them.
    ParamValue getParamNormalized(ParamID id) override { return id == gain_parameter ? gain_ : 0.0; }
    tresult setParamNormalized(ParamID id, ParamValue value) override {
        if (id != gain_parameter) return kInvalidArgument;
        gain_ = value;
        return kResultOk;
    }
    tresult setComponentHandler(IComponentHandler* handler) override {
        if (separate_) note(handler ? "controller handler set" : "controller handler cleared");
        // The new handler gets its reference before the old one is released; a null handler just
        // clears it.
        if (handler) handler->addRef();
        if (handler_) handler_->release();
        handler_ = handler;
        return kResultOk;
    }
    IPlugView* createView(FIDString name) override {
        // Only the editor type is served, and each call builds a fresh view from the environment,
        // which can be null.
        if (!name || std::strcmp(name, kViewTypeEditor) != 0) return nullptr;
        return View::from_environment();
    }

    tresult connect(IConnectionPoint* other) override {
        // Only one peer is held; a second connect is rejected while the first is still in place.
        if (!other || peer_) return kInvalidArgument;
        peer_ = other;
        peer_->addRef();
        return kResultOk;
    }
    tresult disconnect(IConnectionPoint* other) override {
        // The journal line comes before the checks, so a rejected disconnect is also recorded.
        note("controller disconnect");
        if (!peer_ || other != peer_) return kInvalidArgument;
        peer_->release();
        peer_ = nullptr;
        return kResultOk;
    }
    // Messages are accepted and ignored.
    tresult notify(IMessage*) override { return kResultOk; }

private:
    // Private, so only Counted::drop deletes the controller; it releases whatever handler and peer
    // are still held.
    ~Controller() {
        if (handler_) handler_->release();
        if (peer_) peer_->release();
    }
    friend struct Counted<Controller>;

    Counted<Controller> counted_;
    bool separate_;
    double gain_ = 1.0;
    // The controller's own state, kept apart from the gain, and saved by getState.
    double controller_value_ = 0.0;
    IComponentHandler* handler_ = nullptr;
    IConnectionPoint* peer_ = nullptr;
};

// A component that multiplies its input by the gain parameter; the
// instrument has an event input and writes silence.
class Component final : public IComponent, public IAudioProcessor, public IConnectionPoint {
public:
    // The owned controller starts with the one reference the component holds; the destructor gives
    // it back.
    explicit Component(Kind kind) : kind_(kind) {
        if (kind == Kind::self_controlled) own_controller_ = new Controller(false);
    }

    void* answer(const TUID iid) {
        if (same_uid(iid, FUnknown_iid) || same_uid(iid, IPluginBase_iid) || same_uid(iid, IComponent_iid))
            return static_cast<IComponent*>(this);
        if (same_uid(iid, IAudioProcessor_iid)) return static_cast<IAudioProcessor*>(this);
        // Only the gain's component can be connected to a controller.
        if (kind_ == Kind::gain && same_uid(iid, IConnectionPoint_iid)) return static_cast<IConnectionPoint*>(this);
        return nullptr;
    }
    // The component that is its own controller answers with the table of
    // a controller it owns; the controller keeps a count of its own.
    tresult queryInterface(const TUID iid, void** obj) override {
        // The returned controller keeps a count of its own, so the host's release of it lowers the
        // controller's count, not the component's. With a null obj the call falls through to
        // query, which answers kInvalidArgument.
        if (own_controller_ && obj && same_uid(iid, IEditController_iid)) {
            own_controller_->addRef();
            *obj = static_cast<IEditController*>(own_controller_);
            return kResultOk;
        }
        return counted_.query(this, iid, obj);
    }
    std::uint32_t addRef() override { return counted_.add(); }
    std::uint32_t release() override { return counted_.drop(this); }

    tresult initialize(FUnknown* context) override {
        // The journal line comes before the null check, so a failed initialize is still recorded.
        if (kind_ == Kind::gain) note("component initialize");
        if (!context) return kInvalidArgument;
        return kResultOk;
    }
    tresult terminate() override {
        if (kind_ == Kind::gain) note("component terminate");
        return kResultOk;
    }
    tresult getControllerClassId(TUID class_id) override {
        // Every kind but the gain answers kResultFalse and leaves class_id as it was.
        if (kind_ != Kind::gain) return kResultFalse;
        std::memcpy(class_id, gain_controller_cid.bytes, 16);
        return kResultOk;
    }
    tresult setIoMode(IoMode) override { return kResultOk; }
    std::int32_t getBusCount(MediaType type, BusDirection dir) override {
        // Every kind has one audio output. Audio inputs: two for the side-chain, none for the
        // instrument, one for the rest. Only the instrument has an event input.
        if (type == kAudio && dir == kInput && kind_ == Kind::sidechain) return 2;
        if (type == kAudio) return dir == kOutput || kind_ != Kind::instrument ? 1 : 0;
        return type == kEvent && dir == kInput && kind_ == Kind::instrument ? 1 : 0;
    }
    tresult getBusInfo(MediaType type, BusDirection dir, std::int32_t index, BusInfo& bus) override {
        if (index < 0 || index >= getBusCount(type, dir)) return kInvalidArgument;
        bus = BusInfo{};
        bus.mediaType = type;
        bus.direction = dir;
        // Index 1, the side-chain's auxiliary input, is mono; other audio buses are stereo and the
        // event bus has 16 channels.
        bus.channelCount = index == 1 ? 1 : type == kAudio ? 2 : 16;
        copy_text16(bus.name, 128, dir == kInput ? "Input" : "Output");
        bus.busType = index == 1 ? kAux : kMain;
        bus.flags = BusInfo::kDefaultActive;
        return kResultOk;
    }
    tresult getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kNotImplemented; }
    tresult activateBus(MediaType, BusDirection, std::int32_t, TBool) override { return kResultOk; }
    tresult setActive(TBool state) override {
        chatter("set active");
        // The thread is started and joined before returning, so its chatter comes from another
        // thread while activation still runs.
        if (state) std::thread([] { chatter("a thread of its own"); }).join();
        // The journal is opened at the first activation only and stays open through deactivation
        // until the destructor closes it.
        if (const char* journal = std::getenv("MORVALET_TEST_PROCESS_JOURNAL");
            state && journal && *journal && !process_journal_)
            process_journal_ = std::fopen(journal, "a");
        if (kind_ == Kind::gain) note(state ? "component on" : "component off");
        return kResultOk;
    }
    // The component's state is the gain as one 8-byte double.
    tresult setState(IBStream* state) override { return read_value(state, gain_) ? kResultOk : kResultFalse; }
    tresult getState(IBStream* state) override { return write_value(state, gain_); }

    tresult setBusArrangements(SpeakerArrangement*, std::int32_t, SpeakerArrangement*, std::int32_t) override {
        return kResultOk;
    }
    tresult getBusArrangement(BusDirection, std::int32_t index, SpeakerArrangement& arrangement) override {
        // Index 0 is reported as stereo in both directions; index 1, even the side-chain's mono
        // input, is rejected.
        if (index != 0) return kInvalidArgument;
        arrangement = kSpeakerArrStereo;
        return kResultOk;
    }
    // Only 32-bit samples are accepted, which is why process reads and writes only
    // channelBuffers32.
    tresult canProcessSampleSize(std::int32_t size) override { return size == kSample32 ? kResultOk : kResultFalse; }
    std::uint32_t getLatencySamples() override { return kind_ == Kind::delay ? delay_frames : 0; }
    tresult setupProcessing(ProcessSetup&) override { return kResultOk; }
    tresult setProcessing(TBool) override { return kResultOk; }
    tresult process(ProcessData& data) override {
        chatter("process");
        // The frame count is logged before any other work, so calls that write no audio are
        // counted too.
        if (process_journal_) std::fprintf(process_journal_, "%d\n", data.numSamples);
        if (data.inputParameterChanges) {
            // Only the last point of each queue is used, for the whole block: points 0.2 at offset
            // 0 and 0.7 at offset 63 give a gain of 0.7. Ids other than the gain, pedal and bend
            // are skipped.
            for (std::int32_t q = 0; q < data.inputParameterChanges->getParameterCount(); ++q) {
                IParamValueQueue* queue = data.inputParameterChanges->getParameterData(q);
                std::int32_t offset = 0;
                double value = 0;
                if (!queue || queue->getPointCount() <= 0 ||
                    queue->getPoint(queue->getPointCount() - 1, offset, value) != kResultOk)
                    continue;
                const ParamID id = queue->getParameterId();
                if (id == gain_parameter || id == pedal_parameter || id == bend_parameter) gain_ = value;
            }
        }
        if (kind_ == Kind::instrument && data.inputEvents) {
            // A note-on records its pitch, and both note-ons and note-offs are counted. Note-on 60
            // then a note-off give last_key_ 60 and note_events_ 2, so the left output is 0.06 and
            // the right 0.002.
            for (std::int32_t index = 0; index < data.inputEvents->getEventCount(); ++index) {
                Event event{};
                if (data.inputEvents->getEvent(index, event) != kResultOk) continue;
                if (event.type == Event::kNoteOnEvent) last_key_ = event.noteOn.pitch;
                if (event.type == Event::kNoteOnEvent || event.type == Event::kNoteOffEvent) ++note_events_;
            }
        }
        // The parameter and event state above is kept even when there is no output to write.
        if (data.numOutputs < 1 || !data.outputs) return kResultOk;
        const AudioBusBuffers& out = data.outputs[0];
        // The delay and the envelope ignore the gain.
        if (kind_ == Kind::delay || kind_ == Kind::envelope) {
            process_stereo(data, out);
            return kResultOk;
        }
        for (std::int32_t channel = 0; channel < out.numChannels; ++channel) {
            // Output channels beyond those of the main input get silence, times the gain.
            const bool has_input = kind_ != Kind::instrument && data.numInputs > 0 && data.inputs &&
                                   channel < data.inputs[0].numChannels;
            for (std::int32_t i = 0; i < data.numSamples; ++i) {
                const float in = has_input ? data.inputs[0].channelBuffers32[channel][i] : 0.0f;
                out.channelBuffers32[channel][i] = static_cast<float>(in * gain_);
                // The auxiliary's one channel is added unscaled to every output channel: main 0.5
                // at gain 0.5 plus 0.1 gives 0.35.
                if (kind_ == Kind::sidechain && data.numInputs > 1 && data.inputs[1].numChannels > 0)
                    out.channelBuffers32[channel][i] += data.inputs[1].channelBuffers32[0][i];
                // The instrument overwrites the gain's result: channel 0 carries the last key and
                // every other channel the event count.
                if (kind_ == Kind::instrument)
                    out.channelBuffers32[channel][i] =
                        static_cast<float>(channel == 0 ? last_key_ : note_events_) / 1000.0f;
            }
        }
        return kResultOk;
    }
    // The delay and the envelope both report no tail.
    std::uint32_t getTailSamples() override { return kind_ == Kind::endless ? kInfiniteTail : kNoTail; }

    // The delay and the envelope, frame by frame over a stereo main bus.
    void process_stereo(ProcessData& data, const AudioBusBuffers& out) {
        // Fewer than two input channels are treated as silence on both sides.
        const bool stereo_in = data.numInputs > 0 && data.inputs && data.inputs[0].numChannels >= 2;
        for (std::int32_t i = 0; i < data.numSamples; ++i) {
            float in[2] = {};
            if (stereo_in)
                for (int c = 0; c < 2; ++c) in[c] = data.inputs[0].channelBuffers32[c][i];
            float result[2] = {in[0], in[1]};
            if (kind_ == Kind::envelope) {
                // The follower takes both inputs at once and writes both results.
                envelope_.next(in[0], in[1], result[0], result[1]);
            } else {
                for (int c = 0; c < 2; ++c) {
                    // The oldest frame is read before being overwritten, and one position is
                    // shared by both channels. The buffer starts at zero, so the first 480 output
                    // frames are silent and input frame 0 comes out at frame 480.
                    result[c] = delayed_[c][delay_at_];
                    delayed_[c][delay_at_] = in[c];
                }
                // The buffer is not cleared by setActive, so delayed audio carries over across
                // activations.
                delay_at_ = (delay_at_ + 1) % delay_frames;
            }
            // At most two channels are written; any further output channels are left as the host
            // gave them.
            for (std::int32_t c = 0; c < out.numChannels && c < 2; ++c) out.channelBuffers32[c][i] = result[c];
        }
    }

    tresult connect(IConnectionPoint* other) override {
        if (!other || peer_) return kInvalidArgument;
        peer_ = other;
        peer_->addRef();
        return kResultOk;
    }
    tresult disconnect(IConnectionPoint* other) override {
        // Recorded before the checks, as in the controller.
        note("component disconnect");
        if (!peer_ || other != peer_) return kInvalidArgument;
        peer_->release();
        peer_ = nullptr;
        return kResultOk;
    }
    tresult notify(IMessage*) override { return kResultOk; }

private:
    // Private, so only Counted::drop deletes it; it closes the process journal and releases the
    // peer and the owned controller.
    ~Component() {
        if (process_journal_) std::fclose(process_journal_);
        if (peer_) peer_->release();
        if (own_controller_) own_controller_->release();
    }
    friend struct Counted<Component>;

    Counted<Component> counted_;
    Kind kind_;
    Controller* own_controller_ = nullptr;
    double gain_ = 1.0;
    int last_key_ = 0;
    int note_events_ = 0;
    // Holds 2 × 480 floats per instance whatever its kind; only the delay uses them.
    float delayed_[2][delay_frames] = {};
    std::int32_t delay_at_ = 0;
    morvalet::test_plugins::Envelope envelope_;
    IConnectionPoint* peer_ = nullptr;
    std::FILE* process_journal_ = nullptr;
};

// One row for each factory class; the subcategories, vendor and version reach the host only
// through getClassInfo2.
struct ClassEntry {
    Uid cid;
    const char* category;
    const char* name;
    const char* subcategories;
    const char* vendor;
    const char* version;
};

#if defined(MORVALET_TEST_OTHER_CATEGORIES)
// With this table nothing in the module has the audio effect category.
const ClassEntry classes[] = {
    {gain_controller_cid, kVstComponentControllerClass, "Test VST3 Gain Controller", "", "", "1.0.0"},
    {instrument_cid, "Audio Module Class2", "Almost a Module", "Instrument", "", "1.0.0"},
};
#else
// The position of a row is its class index for countClasses and getClassInfo.
const ClassEntry classes[] = {
    {gain_cid, kVstAudioEffectClass, "Test VST3 Gain", "Fx", "", "1.0.0"},
    {gain_controller_cid, kVstComponentControllerClass, "Test VST3 Gain Controller", "", "", "1.0.0"},
    {self_controlled_cid, kVstAudioEffectClass, "Test Self-Controlled", "Fx|Dynamics", "Other Vendor", "2.1"},
    {no_controller_cid, kVstAudioEffectClass, "Test No Controller \xff", "Fx|instrument", "", ""},
    {instrument_cid, kVstAudioEffectClass, "Test Instrument", "Synth|Instrument", "", "0.3"},
    {endless_cid, kVstAudioEffectClass, "Test Endless Tail", "Fx|Reverb", "", "1.0.0"},
    {sidechain_cid, kVstAudioEffectClass, "Test Side-Chain", "Fx|Dynamics", "", "1.0.0"},
    {delay_cid, kVstAudioEffectClass, "Test VST3 Delay", "Fx|Delay", "", "1.0.0"},
    {envelope_cid, kVstAudioEffectClass, "Test VST3 Envelope", "Fx|Dynamics", "", "1.0.0"},
};
#endif
constexpr std::int32_t class_count = sizeof classes / sizeof classes[0];
// One index past the table whose information fails: the host skips it.
constexpr std::int32_t listed_count = class_count + 1;

class Factory final : public IPluginFactory2 {
public:
    // Only the factory and factory-2 interfaces are answered.
    tresult queryInterface(const TUID iid, void** obj) override {
        if (!obj) return kInvalidArgument;
        if (same_uid(iid, FUnknown_iid) || same_uid(iid, IPluginFactory_iid) || same_uid(iid, IPluginFactory2_iid)) {
            *obj = static_cast<IPluginFactory2*>(this);
            addRef();
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    // The factory is one static object; the count only checks the pairing.
    std::uint32_t addRef() override { return ++count_; }
    // The release never deletes, as the factory is not on the heap; the count starts at 0 and
    // GetPluginFactory adds one per call.
    std::uint32_t release() override { return --count_; }

    tresult getFactoryInfo(PFactoryInfo* info) override {
        if (!info) return kInvalidArgument;
        copy_text(info->vendor, sizeof info->vendor, "Morvalet Tests");
        copy_text(info->url, sizeof info->url, "");
        copy_text(info->email, sizeof info->email, "");
        info->flags = kDefaultFactoryFlags;
        return kResultOk;
    }
    // One more than the table holds, so the last index returns kInvalidArgument from both
    // getClassInfo calls.
    std::int32_t countClasses() override { return listed_count; }
    tresult getClassInfo(std::int32_t index, PClassInfo* info) override {
        // The bound is class_count, not listed_count, which makes the extra index fail.
        if (!info || index < 0 || index >= class_count) return kInvalidArgument;
        const ClassEntry& entry = classes[index];
        std::memcpy(info->cid, entry.cid.bytes, 16);
        info->cardinality = PClassInfo::kManyInstances;
        copy_text(info->category, sizeof info->category, entry.category);
        copy_text(info->name, sizeof info->name, entry.name);
        return kResultOk;
    }
    tresult getClassInfo2(std::int32_t index, PClassInfo2* info) override {
        if (!info || index < 0 || index >= class_count) return kInvalidArgument;
        const ClassEntry& entry = classes[index];
        std::memcpy(info->cid, entry.cid.bytes, 16);
        info->cardinality = PClassInfo::kManyInstances;
        copy_text(info->category, sizeof info->category, entry.category);
        copy_text(info->name, sizeof info->name, entry.name);
        // Every class is marked distributable.
        info->classFlags = kDistributable;
        copy_text(info->subCategories, sizeof info->subCategories, entry.subcategories);
        copy_text(info->vendor, sizeof info->vendor, entry.vendor);
        copy_text(info->version, sizeof info->version, entry.version);
        copy_text(info->sdkVersion, sizeof info->sdkVersion, kVstVersionString);
        return kResultOk;
    }
    tresult createInstance(FIDString cid, FIDString iid, void** obj) override {
        if (!obj || !cid || !iid) return kInvalidArgument;
        chatter("create instance");
        *obj = nullptr;
        FUnknown* made = nullptr;
        // The new object holds one reference. The query adds the host's on success, and the
        // release below drops the first, leaving the host the only owner; on failure the release
        // deletes the object. An unknown cid answers kResultFalse with *obj null.
        if (same_uid(cid, gain_cid)) made = static_cast<IComponent*>(new Component(Kind::gain));
        else if (same_uid(cid, self_controlled_cid)) made = static_cast<IComponent*>(new Component(Kind::self_controlled));
        else if (same_uid(cid, no_controller_cid)) made = static_cast<IComponent*>(new Component(Kind::no_controller));
        else if (same_uid(cid, instrument_cid)) made = static_cast<IComponent*>(new Component(Kind::instrument));
        else if (same_uid(cid, endless_cid)) made = static_cast<IComponent*>(new Component(Kind::endless));
        else if (same_uid(cid, sidechain_cid)) made = static_cast<IComponent*>(new Component(Kind::sidechain));
        else if (same_uid(cid, delay_cid)) made = static_cast<IComponent*>(new Component(Kind::delay));
        else if (same_uid(cid, envelope_cid)) made = static_cast<IComponent*>(new Component(Kind::envelope));
        else if (same_uid(cid, gain_controller_cid)) made = static_cast<IEditController*>(new Controller(true));
        if (!made) return kResultFalse;
        // Asking for the gain's class as IEditController fails here with kNoInterface, because
        // only the self-controlled component answers that id.
        const tresult answer = made->queryInterface(iid, obj);
        made->release();
        return answer;
    }

private:
    std::atomic<std::uint32_t> count_{0};
};

// Lives in static storage for as long as the module is loaded.
Factory factory;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) bool ModuleEntry(void*) {
    // The journal and chatter come before the answer, so a refused entry still leaves its "entry"
    // line.
    note("entry");
    chatter("entry");
#if defined(MORVALET_TEST_ENTRY_REFUSED)
    return false;
#else
    return true;
#endif
}

__attribute__((visibility("default"))) bool ModuleExit() {
    note("exit");
    return true;
}

#if !defined(MORVALET_TEST_NO_FACTORY)
__attribute__((visibility("default"))) IPluginFactory* GetPluginFactory() {
    // Every call returns the same object with one more reference.
    factory.addRef();
    return &factory;
}
#endif

}  // extern "C"
