#pragma once

#include <string>

#include "Chunk.h"
#include "platform/FileMapping.h"

namespace brixwuty {

// The bytes of a whole file, through a read-only file mapping.
class file_mapping final : public brixutil::chunk {
public:
    // Throws brix_exception with "ファイルが見つかりません: " and the path
    // when the file cannot be opened, and with "ファイルのマッピングに失敗しました"
    // when it cannot be mapped (an empty file cannot) or is larger than a
    // chunk's size can say.
    explicit file_mapping(const std::string& path);

    bool empty() const override;
    unsigned size() const override;
    const brixutil::byte* begin() const override;
    const brixutil::byte* end() const override;

private:
    platform::FileMapping mapping;
};

}  // namespace brixwuty
