#include "quorvel-cli/Session.h"

#include "common/BinaryFile.h"
#include "editor/core/DataFileLocation.h"
#include "quorvel-cli/CliSupport.h"

namespace quorvel::cli {

ResourceSet OpenResourceFile(const std::string& path) {
    return OnFile(path, [&] {
        // The acceptance test says only "no"; opening first names why a file cannot be read.
        BinaryFile::OpenRead(path).Close();
        std::optional<ResourceSet> set = ReadPIG(path);
        if (!set) {
            throw CliFailure("", PigRefusalText(path));
        }
        return std::move(*set);
    });
}

DataFile::DataFile(const std::string* chosenPath)
    : path_(chosenPath != nullptr ? *chosenPath : LocateProgramData(ProgramDir())) {}

const ProgramData& DataFile::Get() {
    if (!data_) {
        data_ = OnFile(path_, [&] { return ReadProgramData(path_); });
    }
    return *data_;
}

} // namespace quorvel::cli
