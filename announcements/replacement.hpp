#pragma once
// Putting a newer AppImage in place of the one the studio runs from: the
// download is streamed into a hidden file beside it, checked for its size
// and SHA-256 digest, and only then renamed over the AppImage. The running
// studio keeps the file it started with.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "announcements/announcement.hpp"

namespace morvalet::processes {
class Process;
}

namespace morvalet::announcements {

struct Installation;

namespace appimage {

// The offer's download when it suits a self-replacement of this installation.
std::optional<File> replacement_download(const UpdateOffer& offer, const Installation& installation,
                                         std::string_view site_domain);

// ".{name}.arriving" beside the AppImage.
std::filesystem::path arriving_path(const std::filesystem::path& appimage);

// The address actually asked for a download's address; the studio asks for
// the address itself.
using AddressFor = std::function<std::string(std::string_view address)>;

// Success, or why nothing was replaced; the AppImage is unchanged and the
// arriving file gone after any failure.
std::optional<ReplaceFailure> replace_running_appimage(const std::filesystem::path& appimage, const File& download,
                                                       processes::Process& process, std::string_view site_domain,
                                                       const AddressFor& address_for = {});

}  // namespace appimage
}  // namespace morvalet::announcements
