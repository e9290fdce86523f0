/*
 * Checks that every method declared in the host's VST3 interface header lands in the virtual table
 * slot the published tables give it. The slot is measured straight from each method's pointer to
 * member rather than taken from the declarations. Each case pairs a measured slot with its
 * published one. A derived interface continues numbering after its base's last slot, so interfaces
 * built directly on FUnknown start at 3, IComponent and IEditController start at 5 after
 * IPluginBase, and IPluginFactory2 starts at 7. A misplaced, missing or reordered declaration
 * shifts every later slot, and each shifted method then reports its own mismatch.
 */
#include <cstddef>
#include <cstring>

#include <gtest/gtest.h>

#include "plugins/host/vst3_interface.hpp"

namespace morvalet::plugin_host::vst3 {
namespace {

// The table slot a virtual method occupies, read from its pointer to member
// in the Itanium ABI that g++ uses on Linux: 1 plus the slot's byte offset.
template <class Member>
std::ptrdiff_t slot_of(Member member) {
    // In the Itanium ABI a pointer to member function is two words: a function pointer or virtual
    // offset, then a this-adjustment. If a compiler laid it out differently, the build stops here
    // instead of reporting meaningless slot numbers.
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
    // Only the first word is used; the adjustment word is copied just so the whole object fits.
    std::ptrdiff_t words[2];
    // A pointer to member cannot be cast to integers, so its bytes are copied out instead.
    std::memcpy(words, &member, sizeof words);
    // Worked example on a 64-bit build: a method in slot 3 sits at byte offset 24, the ABI stores
    // 25, and (25 - 1) / 8 gives 3.
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// Every method of every declared interface sits in the slot the published
// tables give it, so a plug-in's table and the host's calls agree.
TEST(Vst3Interface, EveryMethodSitsInItsPublishedSlot) {
    // One row per method. The name only labels a failure, and the two slots are what is compared.
    struct Case {
        const char* method;
        std::ptrdiff_t slot;
        std::ptrdiff_t published;
    };
    // The trailing comments give each interface's total slot count, which is where an interface
    // derived from it begins numbering.
    const Case cases[] = {
        {"FUnknown::queryInterface", slot_of(&FUnknown::queryInterface), 0},
        {"FUnknown::addRef", slot_of(&FUnknown::addRef), 1},
        {"FUnknown::release", slot_of(&FUnknown::release), 2},
        // FUnknown: 3 slots
        {"IPluginBase::initialize", slot_of(&IPluginBase::initialize), 3},
        {"IPluginBase::terminate", slot_of(&IPluginBase::terminate), 4},
        // IPluginBase: 5 slots
        {"IPluginFactory::getFactoryInfo", slot_of(&IPluginFactory::getFactoryInfo), 3},
        {"IPluginFactory::countClasses", slot_of(&IPluginFactory::countClasses), 4},
        {"IPluginFactory::getClassInfo", slot_of(&IPluginFactory::getClassInfo), 5},
        {"IPluginFactory::createInstance", slot_of(&IPluginFactory::createInstance), 6},
        // IPluginFactory: 7 slots
        {"IPluginFactory2::getClassInfo2", slot_of(&IPluginFactory2::getClassInfo2), 7},
        // IPluginFactory2: 8 slots
        {"IComponent::getControllerClassId", slot_of(&IComponent::getControllerClassId), 5},
        {"IComponent::setIoMode", slot_of(&IComponent::setIoMode), 6},
        {"IComponent::getBusCount", slot_of(&IComponent::getBusCount), 7},
        {"IComponent::getBusInfo", slot_of(&IComponent::getBusInfo), 8},
        {"IComponent::getRoutingInfo", slot_of(&IComponent::getRoutingInfo), 9},
        {"IComponent::activateBus", slot_of(&IComponent::activateBus), 10},
        {"IComponent::setActive", slot_of(&IComponent::setActive), 11},
        {"IComponent::setState", slot_of(&IComponent::setState), 12},
        {"IComponent::getState", slot_of(&IComponent::getState), 13},
        // IComponent: 14 slots
        {"IAudioProcessor::setBusArrangements", slot_of(&IAudioProcessor::setBusArrangements), 3},
        {"IAudioProcessor::getBusArrangement", slot_of(&IAudioProcessor::getBusArrangement), 4},
        {"IAudioProcessor::canProcessSampleSize", slot_of(&IAudioProcessor::canProcessSampleSize), 5},
        {"IAudioProcessor::getLatencySamples", slot_of(&IAudioProcessor::getLatencySamples), 6},
        {"IAudioProcessor::setupProcessing", slot_of(&IAudioProcessor::setupProcessing), 7},
        {"IAudioProcessor::setProcessing", slot_of(&IAudioProcessor::setProcessing), 8},
        {"IAudioProcessor::process", slot_of(&IAudioProcessor::process), 9},
        {"IAudioProcessor::getTailSamples", slot_of(&IAudioProcessor::getTailSamples), 10},
        // IAudioProcessor: 11 slots
        {"IEditController::setComponentState", slot_of(&IEditController::setComponentState), 5},
        {"IEditController::setState", slot_of(&IEditController::setState), 6},
        {"IEditController::getState", slot_of(&IEditController::getState), 7},
        {"IEditController::getParameterCount", slot_of(&IEditController::getParameterCount), 8},
        {"IEditController::getParameterInfo", slot_of(&IEditController::getParameterInfo), 9},
        {"IEditController::getParamStringByValue", slot_of(&IEditController::getParamStringByValue), 10},
        {"IEditController::getParamValueByString", slot_of(&IEditController::getParamValueByString), 11},
        {"IEditController::normalizedParamToPlain", slot_of(&IEditController::normalizedParamToPlain), 12},
        {"IEditController::plainParamToNormalized", slot_of(&IEditController::plainParamToNormalized), 13},
        {"IEditController::getParamNormalized", slot_of(&IEditController::getParamNormalized), 14},
        {"IEditController::setParamNormalized", slot_of(&IEditController::setParamNormalized), 15},
        {"IEditController::setComponentHandler", slot_of(&IEditController::setComponentHandler), 16},
        {"IEditController::createView", slot_of(&IEditController::createView), 17},
        // IEditController: 18 slots
        {"IConnectionPoint::connect", slot_of(&IConnectionPoint::connect), 3},
        {"IConnectionPoint::disconnect", slot_of(&IConnectionPoint::disconnect), 4},
        {"IConnectionPoint::notify", slot_of(&IConnectionPoint::notify), 5},
        // IConnectionPoint: 6 slots
        {"IMidiMapping::getMidiControllerAssignment", slot_of(&IMidiMapping::getMidiControllerAssignment), 3},
        // IMidiMapping: 4 slots
        {"IPlugView::isPlatformTypeSupported", slot_of(&IPlugView::isPlatformTypeSupported), 3},
        {"IPlugView::attached", slot_of(&IPlugView::attached), 4},
        {"IPlugView::removed", slot_of(&IPlugView::removed), 5},
        {"IPlugView::onWheel", slot_of(&IPlugView::onWheel), 6},
        {"IPlugView::onKeyDown", slot_of(&IPlugView::onKeyDown), 7},
        {"IPlugView::onKeyUp", slot_of(&IPlugView::onKeyUp), 8},
        {"IPlugView::getSize", slot_of(&IPlugView::getSize), 9},
        {"IPlugView::onSize", slot_of(&IPlugView::onSize), 10},
        {"IPlugView::onFocus", slot_of(&IPlugView::onFocus), 11},
        {"IPlugView::setFrame", slot_of(&IPlugView::setFrame), 12},
        {"IPlugView::canResize", slot_of(&IPlugView::canResize), 13},
        {"IPlugView::checkSizeConstraint", slot_of(&IPlugView::checkSizeConstraint), 14},
        // IPlugView: 15 slots
        {"IPlugViewContentScaleSupport::setContentScaleFactor", slot_of(&IPlugViewContentScaleSupport::setContentScaleFactor), 3},
        // IPlugViewContentScaleSupport: 4 slots
        {"IHostApplication::getName", slot_of(&IHostApplication::getName), 3},
        {"IHostApplication::createInstance", slot_of(&IHostApplication::createInstance), 4},
        // IHostApplication: 5 slots
        {"IComponentHandler::beginEdit", slot_of(&IComponentHandler::beginEdit), 3},
        {"IComponentHandler::performEdit", slot_of(&IComponentHandler::performEdit), 4},
        {"IComponentHandler::endEdit", slot_of(&IComponentHandler::endEdit), 5},
        {"IComponentHandler::restartComponent", slot_of(&IComponentHandler::restartComponent), 6},
        // IComponentHandler: 7 slots
        {"IBStream::read", slot_of(&IBStream::read), 3},
        {"IBStream::write", slot_of(&IBStream::write), 4},
        {"IBStream::seek", slot_of(&IBStream::seek), 5},
        {"IBStream::tell", slot_of(&IBStream::tell), 6},
        // IBStream: 7 slots
        {"IAttributeList::setInt", slot_of(&IAttributeList::setInt), 3},
        {"IAttributeList::getInt", slot_of(&IAttributeList::getInt), 4},
        {"IAttributeList::setFloat", slot_of(&IAttributeList::setFloat), 5},
        {"IAttributeList::getFloat", slot_of(&IAttributeList::getFloat), 6},
        {"IAttributeList::setString", slot_of(&IAttributeList::setString), 7},
        {"IAttributeList::getString", slot_of(&IAttributeList::getString), 8},
        {"IAttributeList::setBinary", slot_of(&IAttributeList::setBinary), 9},
        {"IAttributeList::getBinary", slot_of(&IAttributeList::getBinary), 10},
        // IAttributeList: 11 slots
        {"IMessage::getMessageID", slot_of(&IMessage::getMessageID), 3},
        {"IMessage::setMessageID", slot_of(&IMessage::setMessageID), 4},
        {"IMessage::getAttributes", slot_of(&IMessage::getAttributes), 5},
        // IMessage: 6 slots
        {"IEventList::getEventCount", slot_of(&IEventList::getEventCount), 3},
        {"IEventList::getEvent", slot_of(&IEventList::getEvent), 4},
        {"IEventList::addEvent", slot_of(&IEventList::addEvent), 5},
        // IEventList: 6 slots
        {"IParameterChanges::getParameterCount", slot_of(&IParameterChanges::getParameterCount), 3},
        {"IParameterChanges::getParameterData", slot_of(&IParameterChanges::getParameterData), 4},
        {"IParameterChanges::addParameterData", slot_of(&IParameterChanges::addParameterData), 5},
        // IParameterChanges: 6 slots
        {"IParamValueQueue::getParameterId", slot_of(&IParamValueQueue::getParameterId), 3},
        {"IParamValueQueue::getPointCount", slot_of(&IParamValueQueue::getPointCount), 4},
        {"IParamValueQueue::getPoint", slot_of(&IParamValueQueue::getPoint), 5},
        {"IParamValueQueue::addPoint", slot_of(&IParamValueQueue::addPoint), 6},
        // IParamValueQueue: 7 slots
        {"IPlugFrame::resizeView", slot_of(&IPlugFrame::resizeView), 3},
        // IPlugFrame: 4 slots
        {"IRunLoop::registerEventHandler", slot_of(&IRunLoop::registerEventHandler), 3},
        {"IRunLoop::unregisterEventHandler", slot_of(&IRunLoop::unregisterEventHandler), 4},
        {"IRunLoop::registerTimer", slot_of(&IRunLoop::registerTimer), 5},
        {"IRunLoop::unregisterTimer", slot_of(&IRunLoop::unregisterTimer), 6},
        // IRunLoop: 7 slots
        {"IEventHandler::onFDIsSet", slot_of(&IEventHandler::onFDIsSet), 3},
        // IEventHandler: 4 slots
        {"ITimerHandler::onTimer", slot_of(&ITimerHandler::onTimer), 3},
        // ITimerHandler: 4 slots
    };
    // EXPECT_EQ rather than ASSERT_EQ keeps checking after a mismatch, so one run lists every
    // misplaced method, each labelled by its streamed name.
    for (const auto& c : cases) EXPECT_EQ(c.slot, c.published) << c.method;
}

}  // namespace
}  // namespace morvalet::plugin_host::vst3
