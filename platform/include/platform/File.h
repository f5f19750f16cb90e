#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Writes the bytes to a new file beside the target, created under a random
// name so that no other file is ever opened, and renames it over the target
// once every byte is written and the file is closed. On failure the target
// is as it was and no temporary file is left. Returns "" on success, or why
// it failed ("cannot write (No space left on device)").
std::string ReplaceFile(const std::string& target, const void* bytes, std::size_t size);

}  // namespace platform
