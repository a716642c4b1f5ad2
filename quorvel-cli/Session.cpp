#include "quorvel-cli/Session.h"

#include "common/BinaryFile.h"
#include "editor/core/DataFileLocation.h"
#include "quorvel-cli/CliSupport.h"

namespace quorvel::cli {

ResourceSet OpenResourceFile(const std::string& path) {
    return OnFile(path, [&] {
        // Opened here, and not by the editor's acceptance test, which says only "no" for a file
        // that cannot be opened: the failure names why.
        PigCandidate candidate = IdentifyPIG(BinaryFile::OpenRead(path));
        if (!candidate.Accepted()) {
            throw CliFailure("", PigRefusalText(candidate));
        }
        return ReadPIG(std::move(candidate));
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
