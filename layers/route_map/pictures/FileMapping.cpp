/*
 * Presents a whole file, mapped read-only, as a chunk. The constructor throws for a file that
 * cannot be opened or mapped, so the accessors always work on a live mapping.
 */
#include "FileMapping.h"

#include <climits>

#include "platform/BrixException.h"

namespace brixwuty {

file_mapping::file_mapping(const std::string& path)
{
    switch (mapping.Map(path)) {
    case platform::FileMappingResult::NotOpened:
        throw brix_exception("ファイルが見つかりません: " + path);
    case platform::FileMappingResult::NotMapped:
        throw brix_exception("ファイルのマッピングに失敗しました");
    case platform::FileMappingResult::Mapped:
        break;
    }
    // Bounding the size by UINT_MAX lets the unsigned cast in size() keep the full length.
    if (mapping.Size() > UINT_MAX)
        throw brix_exception("ファイルのマッピングに失敗しました");
}

bool file_mapping::empty() const
{
    return mapping.Size() == 0;
}

unsigned file_mapping::size() const
{
    return static_cast<unsigned>(mapping.Size());
}

const brixutil::byte* file_mapping::begin() const
{
    return mapping.Bytes();
}

const brixutil::byte* file_mapping::end() const
{
    return mapping.Bytes() + mapping.Size();
}

}  // namespace brixwuty
