#pragma once
// The JSON forms of the protocol's records for files that hold them inside
// values of their own (the plug-in catalogue stores scan answers).
#include "platform/json/reader.hpp"
#include "platform/json/writer.hpp"
#include "plugins/protocol/protocol.hpp"

namespace morvalet::protocol {

platform::json::Result<PluginDescriptor> read_descriptor(platform::json::Reader& reader);
void write_descriptor(platform::json::Writer& writer, const PluginDescriptor& descriptor);

platform::json::Result<ScanOutcome> read_scan_outcome_value(platform::json::Reader& reader);
void write_scan_outcome_value(platform::json::Writer& writer, const ScanOutcome& outcome);

}  // namespace morvalet::protocol
