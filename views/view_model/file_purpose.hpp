#pragma once
// What a file dialog was opened for; its answer is acted on by purpose.
#include <cstdint>
#include <filesystem>
#include <variant>

#include "views/view_model/selection.hpp"

namespace morvalet::studio {

namespace file_purpose {
struct OpenFile {
    friend bool operator==(const OpenFile&, const OpenFile&) = default;
};
struct SaveCopy {
    friend bool operator==(const SaveCopy&, const SaveCopy&) = default;
};
struct Export {
    std::uint32_t choices = 0;  // as the export dialog made them, passed on unchanged
    friend bool operator==(const Export&, const Export&) = default;
};
struct ExportMidi {
    friend bool operator==(const ExportMidi&, const ExportMidi&) = default;
};
struct ImportAudio {
    InterfacePlace place;  // as it was when the dialog opened
    friend bool operator==(const ImportAudio&, const ImportAudio&) = default;
};
struct Import {
    friend bool operator==(const Import&, const Import&) = default;
};
struct CreateShortcut {
    friend bool operator==(const CreateShortcut&, const CreateShortcut&) = default;
};
struct ExportListedProject {
    std::filesystem::path folder;
    friend bool operator==(const ExportListedProject&, const ExportListedProject&) = default;
};
struct ExportAllProjects {
    friend bool operator==(const ExportAllProjects&, const ExportAllProjects&) = default;
};
}  // namespace file_purpose

// The alternatives keep this order.
struct FilePurpose {
    using OpenFile = file_purpose::OpenFile;
    using SaveCopy = file_purpose::SaveCopy;
    using Export = file_purpose::Export;
    using ExportMidi = file_purpose::ExportMidi;
    using ImportAudio = file_purpose::ImportAudio;
    using Import = file_purpose::Import;
    using CreateShortcut = file_purpose::CreateShortcut;
    using ExportListedProject = file_purpose::ExportListedProject;
    using ExportAllProjects = file_purpose::ExportAllProjects;
    std::variant<OpenFile, SaveCopy, Export, ExportMidi, ImportAudio, Import, CreateShortcut, ExportListedProject,
                 ExportAllProjects>
        value;
    friend bool operator==(const FilePurpose&, const FilePurpose&) = default;
};

}  // namespace morvalet::studio
