// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordfile.h"

#include "data/files.h"
#include "data/komadef.h"

namespace tv {

// Reads and parses a record file; with replay it also loads the set the header names and replays
// the moves on it, stopping at the first stage that fails.
RecordFile readRecordFile(const std::string& programDir, const std::string& path, bool replay) {
    RecordFile file;
    // Moves the partly filled file out with its fault, so the fields gathered so far, such as
    // sha256, go back with it.
    auto refuse = [&](RecordFault fault, const std::string& message) {
        file.fault = fault;
        file.message = message;
        return std::move(file);
    };
    auto at = [&](const RecordError& e) { return path + ":" + std::to_string(e.line) + ": " + e.reason; };

    std::string bytes;
    if (int err = readFile(path, RecordFileMaxBytes, bytes)) {
        file.error = err;
        return refuse(RecordFault::Unreadable, fileErrorFromErrno(err, path).description);
    }
    // Hashed before parsing, so a malformed file still carries its hash.
    file.sha256 = sha256Hex(bytes);
    if (std::optional<RecordError> e = parseRecord(bytes, file.record)) return refuse(RecordFault::Malformed, at(*e));
    // Without replay, setPath and definition stay at their defaults.
    if (!replay) return file;

    file.setPath = AppFile(programDir, file.record.header.set);
    std::string setBytes;
    if (readFile(file.setPath, IniFileMaxBytes, setBytes) != 0) return refuse(RecordFault::SetMissing, file.setPath);
    // A hash unlike the header's and a nonzero result from readKomaDefinition are both reported as
    // SetChanged.
    if (sha256Hex(setBytes) != file.record.header.setSha256 || readKomaDefinition(file.setPath, file.definition))
        return refuse(RecordFault::SetChanged, file.setPath);
    if (std::optional<RecordError> e = checkRecord(file.record, file.definition))
        return refuse(RecordFault::Illegal, at(*e));
    return file;
}

} // namespace tv
