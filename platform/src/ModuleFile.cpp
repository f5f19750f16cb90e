/*
 * Checks that a file or memory buffer holds a 64-bit ELF shared object for this build's processor
 * and byte order, with its mapped segments and header tables all inside it. CheckModuleFile opens
 * only a regular file and hands the descriptor to CheckOpenFile, which reads the header and
 * program header table; CheckModuleBytes checks an image already in memory. Both run the same
 * chain: magic, identification, header fields, program header table bounds, each mapped segment,
 * then the section header table. Every refusal goes through Refuse, which writes a readable reason
 * when one is wanted and returns false, so the first failing check ends the chain.
 */
#include "platform/ModuleFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Only Elf64 structures are checked, so a 32-bit build is stopped here at compile time.
static_assert(sizeof(void*) == 8, "modules of this build are 64-bit ELF files");

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#else
#error "no ELF machine number is known for this processor"
#endif

// The header structures are copied from the file as they are, so the file's
// byte order must be the one this build runs with.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kDataEncoding = ELFDATA2LSB;
constexpr const char kByteOrder[] = "little-endian";
#else
constexpr unsigned char kDataEncoding = ELFDATA2MSB;
constexpr const char kByteOrder[] = "big-endian";
#endif

// reason may be null when the caller needs only the verdict.
bool Refuse(std::string* reason, std::string text)
{
    if (reason)
        *reason = std::move(text);
    return false;
}

std::string Number(uint64_t value) { return std::to_string(value); }

// Whether length bytes from offset lie inside a file of fileSize bytes; the
// sum is never formed, so offsets near 2^64 cannot wrap round.
bool InsideFile(uint64_t offset, uint64_t length, uint64_t fileSize)
{
    // Example: offset 100 and length 50 in a 120-byte file test 50 <= 20, which is false; an
    // offset past the end fails the first test before the subtraction could wrap.
    return offset <= fileSize && length <= fileSize - offset;
}

std::string TableBeyondFile(const char* table, uint64_t offset, uint64_t count, uint64_t entrySize,
                            uint64_t fileSize)
{
    return std::string("truncated: the ") + table + " end beyond the file (offset " + Number(offset) + " + " +
           Number(count) + " * " + Number(entrySize) + " > " + Number(fileSize) + " bytes)";
}

bool CheckIdentification(const unsigned char* ident, std::string* reason)
{
    // Class and byte order are checked before any multi-byte header field is trusted.
    if (ident[EI_CLASS] != ELFCLASS64)
        return Refuse(reason, "not a 64-bit module (ELF class " + Number(ident[EI_CLASS]) + ")");
    if (ident[EI_DATA] != kDataEncoding)
        return Refuse(reason, std::string("not a ") + kByteOrder + " module (ELF data encoding " +
                                  Number(ident[EI_DATA]) + ")");
    if (ident[EI_VERSION] != EV_CURRENT)
        return Refuse(reason, "unknown ELF version " + Number(ident[EI_VERSION]));
    return true;
}

bool CheckProgramHeaderTable(const Elf64_Ehdr& header, uint64_t fileSize, std::string* reason)
{
    if (header.e_phentsize != sizeof(Elf64_Phdr))
        return Refuse(reason, "program header size " + Number(header.e_phentsize) + ", expected " +
                                  Number(sizeof(Elf64_Phdr)));
    if (header.e_phnum == 0)
        return Refuse(reason, "no program headers");
    // With e_phnum capped, the product in the next test stays small, and so does the table
    // CheckOpenFile allocates from it.
    if (header.e_phnum > kModuleProgramHeaderLimit)
        return Refuse(reason, "too many program headers (" + Number(header.e_phnum) + ", at most " +
                                  Number(kModuleProgramHeaderLimit) + ")");
    if (!InsideFile(header.e_phoff, header.e_phnum * sizeof(Elf64_Phdr), fileSize))
        return Refuse(reason, TableBeyondFile("program headers", header.e_phoff, header.e_phnum,
                                              sizeof(Elf64_Phdr), fileSize));
    return true;
}

// The loader never reads the section headers, but the linker writes them
// last, so a file cut short past its segments still loses them.
bool CheckSectionHeaderTable(const Elf64_Ehdr& header, uint64_t fileSize, std::string* reason)
{
    // A file without section headers is accepted; the other section header fields then go
    // unchecked.
    if (header.e_shnum == 0)
        return true;
    if (header.e_shentsize != sizeof(Elf64_Shdr))
        return Refuse(reason, "section header size " + Number(header.e_shentsize) + ", expected " +
                                  Number(sizeof(Elf64_Shdr)));
    if (!InsideFile(header.e_shoff, uint64_t{header.e_shnum} * sizeof(Elf64_Shdr), fileSize))
        return Refuse(reason, TableBeyondFile("section headers", header.e_shoff, header.e_shnum,
                                              sizeof(Elf64_Shdr), fileSize));
    return true;
}

bool CheckHeaderFields(const Elf64_Ehdr& header, uint64_t fileSize, std::string* reason)
{
    if (header.e_type != ET_DYN)
        return Refuse(reason, "not a shared object (ELF type " + Number(header.e_type) + ")");
    if (header.e_machine != kMachine)
        return Refuse(reason, "built for another machine (ELF machine " + Number(header.e_machine) +
                                  ", expected " + Number(kMachine) + ")");
    if (header.e_version != EV_CURRENT)
        return Refuse(reason, "unknown ELF version " + Number(header.e_version));
    if (header.e_ehsize != sizeof(Elf64_Ehdr))
        return Refuse(reason, "ELF header size " + Number(header.e_ehsize) + ", expected " +
                                  Number(sizeof(Elf64_Ehdr)));
    return CheckProgramHeaderTable(header, fileSize, reason);
}

// bytes holds the file's first min(fileSize, 64) bytes.
bool CheckHeader(const uint8_t* bytes, uint64_t fileSize, Elf64_Ehdr* header, std::string* reason)
{
    if (fileSize == 0)
        return Refuse(reason, "empty file");
    const std::size_t available = static_cast<std::size_t>(std::min<uint64_t>(fileSize, sizeof *header));
    // Only the bytes present are compared, so a file shorter than a header is called not ELF when
    // its start differs and truncated when it matches.
    if (std::memcmp(bytes, ELFMAG, std::min<std::size_t>(available, SELFMAG)) != 0)
        return Refuse(reason, "not an ELF file");
    if (available < sizeof *header)
        return Refuse(reason, "truncated: too short for an ELF header (" + Number(fileSize) + " of " +
                                  Number(sizeof *header) + " bytes)");
    // The header is copied rather than cast because the bytes need not be aligned for Elf64_Ehdr.
    std::memcpy(header, bytes, sizeof *header);
    // Identification runs first since it confirms the class and byte order the header fields are
    // read in.
    return CheckIdentification(header->e_ident, reason) && CheckHeaderFields(*header, fileSize, reason);
}

const char* SegmentKind(uint32_t type)
{
    switch (type) {
    case PT_LOAD: return "segment";
    case PT_DYNAMIC: return "dynamic segment";
    case PT_INTERP: return "interpreter segment";
    default: return nullptr;
    }
}

// Only the segments the loader maps or reads from the file; the others
// describe parts of those.
bool CheckSegment(const Elf64_Phdr& segment, std::size_t index, uint64_t fileSize, std::string* reason)
{
    const char* kind = SegmentKind(segment.p_type);
    if (!kind)
        return true;
    const std::string name = kind + (" " + Number(index));
    if (!InsideFile(segment.p_offset, segment.p_filesz, fileSize))
        return Refuse(reason, name + " ends beyond the file (offset " + Number(segment.p_offset) + " + " +
                                  Number(segment.p_filesz) + " > " + Number(fileSize) + " bytes)");
    // A loadable segment may take more memory than file bytes, never the reverse.
    if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz)
        return Refuse(reason, name + " holds more bytes in the file than in memory (filesz " +
                                  Number(segment.p_filesz) + " > memsz " + Number(segment.p_memsz) + ")");
    return true;
}

bool CheckSegments(const uint8_t* table, std::size_t count, uint64_t fileSize, std::string* reason)
{
    for (std::size_t index = 0; index < count; ++index) {
        Elf64_Phdr segment;
        // Each entry is copied out for alignment; the caller must already have placed the table
        // inside the data.
        std::memcpy(&segment, table + index * sizeof segment, sizeof segment);
        if (!CheckSegment(segment, index, fileSize, reason))
            return false;
    }
    return true;
}

bool ReadAt(int file, uint8_t* buffer, std::size_t size, uint64_t offset)
{
    while (size > 0) {
        const ssize_t got = pread(file, buffer, size, static_cast<off_t>(offset));
        // An interrupted read is retried and a short one continues where it stopped; a zero read
        // means the file ended early and counts as failure.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        buffer += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool CheckOpenFile(int file, std::string* reason)
{
    // The opened descriptor is checked again, since the name may point to another file by the time
    // it is opened.
    struct stat info {};
    if (fstat(file, &info) != 0)
        return Refuse(reason, SystemError("cannot read the file's size"));
    if (!S_ISREG(info.st_mode))
        return Refuse(reason, "not a regular file");
    const uint64_t fileSize = static_cast<uint64_t>(info.st_size);

    uint8_t bytes[sizeof(Elf64_Ehdr)];
    // Reads the same min(fileSize, 64) bytes CheckHeader expects, so a short file gets a
    // truncation reason instead of a read error.
    const std::size_t headerBytes = static_cast<std::size_t>(std::min<uint64_t>(fileSize, sizeof bytes));
    if (!ReadAt(file, bytes, headerBytes, 0))
        return Refuse(reason, SystemError("cannot read the ELF header"));
    Elf64_Ehdr header;
    if (!CheckHeader(bytes, fileSize, &header, reason))
        return false;

    // Sized from e_phnum only after CheckHeader has capped the count and placed the table inside
    // the file.
    std::vector<uint8_t> table(header.e_phnum * sizeof(Elf64_Phdr));
    if (!ReadAt(file, table.data(), table.size(), header.e_phoff))
        return Refuse(reason, SystemError("cannot read the program headers"));
    // Segments are checked before section headers, the same order CheckModuleBytes uses, so both
    // report the same first reason.
    return CheckSegments(table.data(), header.e_phnum, fileSize, reason) &&
           CheckSectionHeaderTable(header, fileSize, reason);
}

}  // namespace

bool CheckModuleBytes(const uint8_t* data, std::size_t size, std::string* reason)
{
    // A null buffer of size 0 is passed on and refused as an empty file before any byte is read.
    if (!data && size > 0)
        return Refuse(reason, "no data");
    Elf64_Ehdr header;
    // The order of the && terms matters: the segment table is read from data only after
    // CheckHeader has confirmed it lies within size bytes.
    return CheckHeader(data, size, &header, reason) &&
           CheckSegments(data + header.e_phoff, header.e_phnum, size, reason) &&
           CheckSectionHeaderTable(header, size, reason);
}

bool CheckModuleFile(const char* path, std::string* reason)
{
    if (!path)
        return Refuse(reason, "no path");
    // A pipe or device under a module's name is refused before it is opened:
    // opening it could block or act on the device.
    struct stat info {};
    if (stat(path, &info) != 0)
        return Refuse(reason, SystemError("cannot open the file"));
    if (!S_ISREG(info.st_mode))
        return Refuse(reason, "not a regular file");
    // O_NONBLOCK and O_NOCTTY keep the open itself from blocking or taking a terminal if the name
    // has changed since stat.
    const int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0)
        return Refuse(reason, SystemError("cannot open the file"));
    const bool passes = CheckOpenFile(file, reason);
    // The descriptor is closed whatever the verdict.
    close(file);
    return passes;
}

}  // namespace platform
