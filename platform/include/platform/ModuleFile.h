#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// More program headers than any module the linker makes; a larger count is
// refused before the table is read.
inline constexpr std::size_t kModuleProgramHeaderLimit = 256;

// Whether the bytes of a whole module file can be handed to the system
// loader: a shared object for this machine whose header tables and
// file-backed segments all lie inside the file. The loader maps segments
// without looking at the file's size, and touching a page beyond the end of
// the file kills the process, so a truncated module must be refused here.
// When refused, reason (if not null) says what is wrong; it is left alone
// when the bytes pass.
bool CheckModuleBytes(const uint8_t* data, std::size_t size, std::string* reason);

// The same check on a file, reading only its header and program header
// table; anything but a regular file is refused.
bool CheckModuleFile(const char* path, std::string* reason);

}  // namespace platform
