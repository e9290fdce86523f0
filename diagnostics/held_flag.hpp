#pragma once
// Marks a thread-local flag for as long as a lock is held, so that a crash
// hook running on the same thread can tell that waiting would never end.
namespace morvalet::diagnostics {

class HeldFlag {
public:
    explicit HeldFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~HeldFlag() { flag_ = false; }
    HeldFlag(const HeldFlag&) = delete;
    HeldFlag& operator=(const HeldFlag&) = delete;

private:
    bool& flag_;
};

}  // namespace morvalet::diagnostics
