/*
 * Tests the module checks: CheckModuleBytes and CheckModuleFile inspect an ELF image, and
 * LoadModule refuses with the same reason before the loader sees a bad file. The tests build a
 * small valid 64-bit shared object by hand with the Put helpers, then apply one change per
 * parameter case. Accepted cases must pass both checks without touching the reason, while refused
 * cases must fail all three calls with a reason holding the expected text. A real module from
 * PLUGIN_DIR is loaded whole and then cut at many lengths, and every cut must be refused with a
 * reason.
 */
#include "platform/Module.h"
#include "platform/ModuleFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/ScratchDirectory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using ::testing::HasSubstr;

// Fields of the 64-bit ELF header, by byte offset.
constexpr std::size_t kClass = 4;
constexpr std::size_t kData = 5;
constexpr std::size_t kIdentVersion = 6;
constexpr std::size_t kOsAbi = 7;
constexpr std::size_t kType = 16;
constexpr std::size_t kMachine = 18;
constexpr std::size_t kVersion = 20;
// The two table offsets are 64-bit fields; the sizes and counts from byte 52 on are 16-bit ones.
constexpr std::size_t kProgramHeaderOffset = 32;
constexpr std::size_t kSectionHeaderOffset = 40;
constexpr std::size_t kHeaderSize = 52;
constexpr std::size_t kProgramHeaderSize = 54;
constexpr std::size_t kProgramHeaderCount = 56;
constexpr std::size_t kSectionHeaderSize = 58;
constexpr std::size_t kSectionHeaderCount = 60;

// Fields of a 64-bit program header, by byte offset within the header.
constexpr std::size_t kSegmentType = 0;
constexpr std::size_t kSegmentFlags = 4;
constexpr std::size_t kSegmentOffset = 8;
constexpr std::size_t kSegmentAddress = 16;
constexpr std::size_t kSegmentPhysicalAddress = 24;
constexpr std::size_t kSegmentFileSize = 32;
constexpr std::size_t kSegmentMemorySize = 40;
constexpr std::size_t kSegmentAlignment = 48;

// Segment types and flag values; read is 4, read plus write is 6.
constexpr uint32_t kLoad = 1;
constexpr uint32_t kDynamic = 2;
constexpr uint32_t kInterpreter = 3;
constexpr uint32_t kGnuStack = 0x6474E551;
constexpr uint32_t kReadable = 4;
constexpr uint32_t kReadWrite = 6;

#if defined(__x86_64__)
// ELF machine numbers for the two builds handled; on any other architecture kThisMachine is
// undefined and the file does not compile.
constexpr uint16_t kThisMachine = 62;
#elif defined(__aarch64__)
constexpr uint16_t kThisMachine = 183;
#endif

// The hand-made module: header, four program headers from 64 to 288, a
// read-only load segment over bytes 0-319, a writable one over 320-511 with
// a larger memory size, the dynamic section at 384-511 inside it, a stack
// marker, and two section headers at 512-639.
constexpr std::size_t kImageSize = 640;
constexpr std::size_t kSectionHeaders = 512;

// Writes value little-endian into width bytes from at, so 0x1140 in two bytes gives 0x40 then
// 0x11; at + width must stay within the vector, which this function does not check.
void Put(Bytes& bytes, std::size_t at, uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void Put16(Bytes& bytes, std::size_t at, uint64_t value) { Put(bytes, at, value, 2); }
void Put32(Bytes& bytes, std::size_t at, uint64_t value) { Put(bytes, at, value, 4); }
void Put64(Bytes& bytes, std::size_t at, uint64_t value) { Put(bytes, at, value, 8); }

// Program headers start at 64 and are 56 bytes each, so segment 3's type lies at 64 + 3 * 56 =
// 232.
std::size_t SegmentField(std::size_t index, std::size_t field) { return 64 + index * 56 + field; }

struct Segment {
    uint32_t type;
    uint32_t flags;
    uint64_t offset;
    uint64_t address;
    uint64_t fileSize;
    uint64_t memorySize;
    uint64_t alignment;
};

// The physical address is always written equal to the virtual one.
void PutSegment(Bytes& bytes, std::size_t index, const Segment& segment)
{
    Put32(bytes, SegmentField(index, kSegmentType), segment.type);
    Put32(bytes, SegmentField(index, kSegmentFlags), segment.flags);
    Put64(bytes, SegmentField(index, kSegmentOffset), segment.offset);
    Put64(bytes, SegmentField(index, kSegmentAddress), segment.address);
    Put64(bytes, SegmentField(index, kSegmentPhysicalAddress), segment.address);
    Put64(bytes, SegmentField(index, kSegmentFileSize), segment.fileSize);
    Put64(bytes, SegmentField(index, kSegmentMemorySize), segment.memorySize);
    Put64(bytes, SegmentField(index, kSegmentAlignment), segment.alignment);
}

// Class 2, data 1 and type 3 mark a 64-bit, little-endian shared object; the header points to
// 56-byte program headers at 64 and 64-byte section headers at 512.
Bytes ValidModule()
{
    Bytes bytes(kImageSize, 0);
    bytes[0] = 0x7F;
    bytes[1] = 'E';
    bytes[2] = 'L';
    bytes[3] = 'F';
    bytes[kClass] = 2;
    bytes[kData] = 1;
    bytes[kIdentVersion] = 1;
    Put16(bytes, kType, 3);
    Put16(bytes, kMachine, kThisMachine);
    Put32(bytes, kVersion, 1);
    Put64(bytes, kProgramHeaderOffset, 64);
    Put64(bytes, kSectionHeaderOffset, kSectionHeaders);
    Put16(bytes, kHeaderSize, 64);
    Put16(bytes, kProgramHeaderSize, 56);
    Put16(bytes, kProgramHeaderCount, 4);
    Put16(bytes, kSectionHeaderSize, 64);
    Put16(bytes, kSectionHeaderCount, 2);
    // The writable segment's address 0x1140 has the same offset within a 0x1000 page as its file
    // offset 320, which is 0x140.
    PutSegment(bytes, 0, {kLoad, kReadable, 0, 0, 320, 320, 0x1000});
    PutSegment(bytes, 1, {kLoad, kReadWrite, 320, 0x1140, 192, 256, 0x1000});
    // The dynamic section sits 64 bytes into segment 1 both in the file (384 - 320) and in memory
    // (0x1180 - 0x1140).
    PutSegment(bytes, 2, {kDynamic, kReadWrite, 384, 0x1180, 128, 128, 8});
    // A stack marker with offset and size 0 is part of the valid image, so an empty segment at
    // offset 0 must not be refused.
    PutSegment(bytes, 3, {kGnuStack, kReadWrite, 0, 0, 0, 0, 16});
    return bytes;
}

// An unreadable path gives an empty vector.
Bytes ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A directory of its own for each test, removed afterwards.
class ModuleFileTest : public ::testing::Test {
protected:
    // Writes through the scratch directory and returns the path as a string for the C-string
    // calls.
    std::string Write(const std::string& name, const uint8_t* data, std::size_t size) const
    {
        return scratch.Write(name, std::string(reinterpret_cast<const char*>(data), size)).string();
    }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        return Write(name, bytes.data(), bytes.size());
    }

    test_support::ScratchDirectory scratch{"module-file"};
    // Declared after scratch, so scratch is constructed before this reference binds to its path.
    const fs::path& directory = scratch.Path();
};

using Damage = std::function<void(Bytes&)>;

struct AcceptedCase {
    const char* name;
    Damage change;
};

void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.name; }

class AcceptedModule : public ModuleFileTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedModule, PassesAsBytesAndAsFile)
{
    Bytes bytes = ValidModule();
    GetParam().change(bytes);
    // A sentinel, so a check that writes a reason even on success is caught by the last
    // expectation.
    std::string reason = "untouched";
    EXPECT_TRUE(CheckModuleBytes(bytes.data(), bytes.size(), &reason)) << reason;
    EXPECT_TRUE(CheckModuleFile(Write("module.so", bytes).c_str(), &reason)) << reason;
    EXPECT_EQ(reason, "untouched");
}

// The interpreter case puts 28 bytes at 288, just after the four program headers (64 + 4 * 56);
// the last case adds a load segment with memory but no file bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedModule,
    ::testing::Values(
        AcceptedCase{"asMade", [](Bytes&) {}},
        AcceptedCase{"withoutSectionHeaders",
                     [](Bytes& b) {
                         // A zero offset and count, with the file cut at 512, give an image
                         // without a section header table.
                         Put64(b, kSectionHeaderOffset, 0);
                         Put16(b, kSectionHeaderCount, 0);
                         b.resize(kSectionHeaders);
                     }},
        AcceptedCase{"segmentEndingAtTheLastByte",
                     [](Bytes& b) {
                         Put16(b, kSectionHeaderCount, 0);
                         // Segment 1 grows to 320 file bytes, ending at 320 + 320 = 640, the last
                         // end still inside the file.
                         Put64(b, SegmentField(1, kSegmentFileSize), kImageSize - 320);
                         Put64(b, SegmentField(1, kSegmentMemorySize), kImageSize - 320);
                     }},
        AcceptedCase{"withInterpreter",
                     [](Bytes& b) { PutSegment(b, 3, {kInterpreter, kReadable, 288, 288, 28, 28, 1}); }},
        AcceptedCase{"segmentsWithoutFileBytes",
                     [](Bytes& b) { PutSegment(b, 3, {kLoad, kReadWrite, 0, 0x3000, 0, 0x1000, 0x1000}); }}),
    [](const ::testing::TestParamInfo<AcceptedCase>& info) { return std::string(info.param.name); });

// The refusal's reason must contain reason as a substring.
struct RefusedCase {
    const char* name;
    Damage damage;
    const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedModule : public ModuleFileTest, public ::testing::WithParamInterface<RefusedCase> {};

// The bytes are held in a copy of their exact size, so that a read beyond
// them is caught.
TEST_P(RefusedModule, IsRefusedWithItsFaultNamed)
{
    Bytes bytes = ValidModule();
    GetParam().damage(bytes);
    const Bytes exact(bytes.begin(), bytes.end());
    std::string reason;
    EXPECT_FALSE(CheckModuleBytes(exact.data(), exact.size(), &reason));
    EXPECT_THAT(reason, HasSubstr(GetParam().reason));

    // Clearing the reason before each call makes each call supply the text on its own.
    reason.clear();
    const std::string path = Write("module.so", exact);
    EXPECT_FALSE(CheckModuleFile(path.c_str(), &reason));
    EXPECT_THAT(reason, HasSubstr(GetParam().reason));

    reason.clear();
    // LoadModule has to refuse with the check's reason, without handing the file to the loader.
    EXPECT_EQ(LoadModule(path.c_str(), &reason), nullptr);
    EXPECT_THAT(reason, HasSubstr(GetParam().reason));
}

// 2^64 - 16 = 18446744073709551600; adding 4 * 56 = 224 would wrap to 208, below the 640-byte
// size, so these cases are refused only if ends are computed without wrapping.
constexpr uint64_t kNear2To64 = 0xFFFFFFFFFFFFFFF0;

// Each damage breaks one rule of the hand-made image, and the expected texts give the numbers: 64
// + 12 * 56 = 736 > 640, 320 + 400 = 720, 384 + 512 = 896, 512 + 3 * 64 = 704, filesz 192 over
// memsz 100, and 65535 headers over the cap of 256. The cut at 500 must name segment 1, ending at
// 512, even though the section headers also start past the cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedModule,
    ::testing::Values(
        RefusedCase{"badMagic", [](Bytes& b) { b[1] = 'X'; }, "not an ELF file"},
        RefusedCase{"textFile", [](Bytes& b) { b.assign({'#', '!', '/'}); }, "not an ELF file"},
        RefusedCase{"class32", [](Bytes& b) { b[kClass] = 1; }, "not a 64-bit module (ELF class 1)"},
        RefusedCase{"bigEndian", [](Bytes& b) { b[kData] = 2; }, "(ELF data encoding 2)"},
        RefusedCase{"identVersion0", [](Bytes& b) { b[kIdentVersion] = 0; }, "unknown ELF version 0"},
        RefusedCase{"headerVersion2", [](Bytes& b) { Put32(b, kVersion, 2); }, "unknown ELF version 2"},
        RefusedCase{"wrongMachine", [](Bytes& b) { Put16(b, kMachine, 3); },
                    "built for another machine (ELF machine 3"},
        RefusedCase{"executable", [](Bytes& b) { Put16(b, kType, 2); }, "not a shared object (ELF type 2)"},
        RefusedCase{"relocatable", [](Bytes& b) { Put16(b, kType, 1); }, "not a shared object (ELF type 1)"},
        RefusedCase{"headerSize52", [](Bytes& b) { Put16(b, kHeaderSize, 52); }, "ELF header size 52, expected 64"},
        RefusedCase{"programHeaderSize32", [](Bytes& b) { Put16(b, kProgramHeaderSize, 32); },
                    "program header size 32, expected 56"},
        RefusedCase{"zeroProgramHeaders", [](Bytes& b) { Put16(b, kProgramHeaderCount, 0); }, "no program headers"},
        RefusedCase{"extendedProgramHeaderCount", [](Bytes& b) { Put16(b, kProgramHeaderCount, 0xFFFF); },
                    "too many program headers (65535, at most 256)"},
        RefusedCase{"programHeadersBeyondFile", [](Bytes& b) { Put16(b, kProgramHeaderCount, 12); },
                    "truncated: the program headers end beyond the file (offset 64 + 12 * 56 > 640 bytes)"},
        RefusedCase{"programHeaderOffsetNear2To64", [](Bytes& b) { Put64(b, kProgramHeaderOffset, kNear2To64); },
                    "truncated: the program headers end beyond the file (offset 18446744073709551600 + 4 * 56"},
        RefusedCase{"loadBeyondFile",
                    [](Bytes& b) { PutSegment(b, 1, {kLoad, kReadWrite, 320, 0x1140, 400, 400, 0x1000}); },
                    "segment 1 ends beyond the file (offset 320 + 400 > 640 bytes)"},
        RefusedCase{"loadOffsetNear2To64",
                    [](Bytes& b) { PutSegment(b, 1, {kLoad, kReadWrite, kNear2To64, 0x1140, 0x20, 0x20, 0x1000}); },
                    "segment 1 ends beyond the file (offset 18446744073709551600 + 32 > 640 bytes)"},
        RefusedCase{"fileSizeOverMemorySize", [](Bytes& b) { Put64(b, SegmentField(1, kSegmentMemorySize), 100); },
                    "segment 1 holds more bytes in the file than in memory (filesz 192 > memsz 100)"},
        RefusedCase{"dynamicBeyondFile", [](Bytes& b) { Put64(b, SegmentField(2, kSegmentFileSize), 512); },
                    "dynamic segment 2 ends beyond the file (offset 384 + 512 > 640 bytes)"},
        RefusedCase{"interpreterBeyondFile",
                    [](Bytes& b) { PutSegment(b, 3, {kInterpreter, kReadable, 600, 600, 100, 100, 1}); },
                    "interpreter segment 3 ends beyond the file (offset 600 + 100 > 640 bytes)"},
        RefusedCase{"sectionHeadersBeyondFile", [](Bytes& b) { Put16(b, kSectionHeaderCount, 3); },
                    "truncated: the section headers end beyond the file (offset 512 + 3 * 64 > 640 bytes)"},
        RefusedCase{"sectionHeaderSize40", [](Bytes& b) { Put16(b, kSectionHeaderSize, 40); },
                    "section header size 40, expected 64"},
        RefusedCase{"cutInsideTheLastSegment", [](Bytes& b) { b.resize(500); },
                    "segment 1 ends beyond the file (offset 320 + 192 > 500 bytes)"},
        RefusedCase{"emptyFile", [](Bytes& b) { b.clear(); }, "empty file"},
        RefusedCase{"file63Bytes", [](Bytes& b) { b.resize(63); },
                    "truncated: too short for an ELF header (63 of 64 bytes)"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(ModuleBytes, NullDataOfSomeSizeIsRefused)
{
    std::string reason;
    // A null pointer with a nonzero size is refused with its own reason.
    EXPECT_FALSE(CheckModuleBytes(nullptr, 64, &reason));
    EXPECT_EQ(reason, "no data");
}

TEST_F(ModuleFileTest, WhatIsNoRegularFileIsRefused)
{
    std::string reason;
    // The fixture's directory exists but is not a regular file.
    EXPECT_FALSE(CheckModuleFile(directory.c_str(), &reason));
    EXPECT_EQ(reason, "not a regular file");
    // A device file gets the same refusal.
    EXPECT_FALSE(CheckModuleFile("/dev/null", &reason));
    EXPECT_EQ(reason, "not a regular file");
    EXPECT_FALSE(CheckModuleFile((directory / "missing.so").c_str(), &reason));
    EXPECT_THAT(reason, HasSubstr("cannot open the file"));
    // A null path is refused with its own reason.
    EXPECT_FALSE(CheckModuleFile(nullptr, &reason));
    EXPECT_EQ(reason, "no path");
}

// The check passes what it does not look at; the loader's own refusal then
// comes back as the reason.
TEST_F(ModuleFileTest, LoaderRefusalGivesTheLoadersMessage)
{
    Bytes bytes = ValidModule();
    // An OS ABI byte that the check leaves alone but the loader refuses; the loader's message,
    // which contains the path, becomes the reason.
    bytes[kOsAbi] = 97;
    const std::string path = Write("foreign-abi.so", bytes);
    std::string reason;
    ASSERT_TRUE(CheckModuleFile(path.c_str(), &reason)) << reason;
    EXPECT_EQ(LoadModule(path.c_str(), &reason), nullptr);
    EXPECT_THAT(reason, HasSubstr(path));
}

const fs::path kRealModule = fs::path(PLUGIN_DIR) / "WYNDocument.so";

TEST_F(ModuleFileTest, RealModuleIsAcceptedAndLoads)
{
    const Bytes bytes = ReadFile(kRealModule);
    std::string reason;
    EXPECT_TRUE(CheckModuleBytes(bytes.data(), bytes.size(), &reason)) << reason;
    EXPECT_TRUE(CheckModuleFile(kRealModule.c_str(), &reason)) << reason;
    // A handle from LoadModule is used with FindSymbol and then released with UnloadModule.
    ModuleHandle module = LoadModule(kRealModule.c_str(), &reason);
    ASSERT_NE(module, nullptr) << reason;
    EXPECT_NE(FindSymbol(module, "GetPlugInType"), nullptr);
    UnloadModule(module);
}

// The check reads only the header and the program header table, which end
// within the first kilobyte of a real module: cuts up to there are copied to
// a buffer of their own length, so that a read past the cut is caught; the
// longer cuts are checked in place.
TEST_F(ModuleFileTest, EveryTruncationOfARealModuleIsRefused)
{
    const Bytes bytes = ReadFile(kRealModule);
    ASSERT_GT(bytes.size(), 5000u);
    // Cut 0 gives an empty buffer and so also tests the empty-file refusal.
    constexpr std::size_t kCopiedCuts = 1024;
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        std::string reason;
        if (cut <= kCopiedCuts) {
            const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(CheckModuleBytes(prefix.data(), prefix.size(), &reason)) << "cut at " << cut;
        } else {
            EXPECT_FALSE(CheckModuleBytes(bytes.data(), cut, &reason)) << "cut at " << cut;
        }
        // Every refusal must come with a reason, not just false.
        EXPECT_FALSE(reason.empty()) << "cut at " << cut;
    }
}

// Without the check the loader maps the missing end of these files and the
// process dies of a bus error.
TEST_F(ModuleFileTest, TruncatedRealModuleFilesAreNotLoaded)
{
    const Bytes bytes = ReadFile(kRealModule);
    ASSERT_GT(bytes.size(), 5000u);
    // Cuts cover an empty file, the ELF header edge at 63 and 64, the page multiples 4096 and
    // 8192, and points near the end.
    const std::size_t cuts[] = {0, 1, 4, 63, 64, 100, 600, 1000, 4096, 5000, 8192, 20000,
                                bytes.size() / 2, bytes.size() - 1000, bytes.size() - 1};
    for (std::size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        // Each cut rewrites the same file name, so every file keeps the module's name with a
        // shortened body.
        const std::string path = Write("WYNDocument.so", bytes.data(), cut);
        std::string reason;
        EXPECT_FALSE(CheckModuleFile(path.c_str(), &reason));
        EXPECT_FALSE(reason.empty());
        // LoadModule runs the check itself and, with a cleared reason, must give its own.
        reason.clear();
        EXPECT_EQ(LoadModule(path.c_str(), &reason), nullptr);
        EXPECT_FALSE(reason.empty());
    }
}

TEST_F(ModuleFileTest, RealModuleCutAt5000BytesNamesTheSegmentBeyondTheFile)
{
    const Bytes bytes = ReadFile(kRealModule);
    ASSERT_GT(bytes.size(), 5000u);
    std::string reason;
    // At 5000 bytes the header tables survive but a segment does not; MatchesRegex must match the
    // whole reason, which names that segment with its offset and size.
    EXPECT_EQ(LoadModule(Write("WYNDocument.so", bytes.data(), 5000).c_str(), &reason), nullptr);
    EXPECT_THAT(reason, ::testing::MatchesRegex("segment [0-9]+ ends beyond the file \\(offset [0-9]+ \\+ [0-9]+ > "
                                                "5000 bytes\\)"));
}

}  // namespace
}  // namespace platform
