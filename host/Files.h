#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin {

// Throws a Failure naming the file when it is missing or anything but a
// regular file: a pipe or device would be read without end.
void ExpectRegularFile(const std::string& path);

// Reads a regular file whole. A missing file, anything but a regular file (a
// pipe or device would be read without end) and a file larger than
// maximumSize bytes are refused with a Failure naming the file; what names
// the kind of file in the size message ("a document", "a PNG picture").
std::vector<unsigned char> ReadRegularFile(const std::string& path, std::uintmax_t maximumSize,
                                           const std::string& what);

// Throws BadArgument when writing the output would replace the input, under
// whatever path or link either is named.
void ExpectDistinctFiles(const std::string& input, const std::string& output);

// Writes to a new temporary file beside the target and renames it over the
// target on success; on failure the target is as it was and no temporary
// file is left.
void WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace quorlin
