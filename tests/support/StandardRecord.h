#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "qlpim/PlugInManager.h"
#include "support/ByteStream.h"

// Records written and read through the manager library's standard writer
// and reader, as a document saves and loads them.
namespace test_support {

// A model's record; the object table, when given, names the objects its
// references may point at.
inline Bytes SaveRecord(ql::IModel& model, ql::IList* table = nullptr)
{
    ql::Owned<ql::IWriter> writer(QLCreateStandardWriter());
    if (table)
        writer->SetObjectTable(table);
    int version = 0;
    EXPECT_TRUE(model.Write(writer.get(), &version));
    EXPECT_EQ(version, 100);
    Bytes bytes(static_cast<size_t>(writer->GetSize()));
    writer->CopyTo(bytes.data());
    return bytes;
}

struct LoadResult {
    bool read;
    int64_t left;  // bytes the reader still held afterwards
};

inline LoadResult LoadRecord(ql::IModel& model, const Bytes& bytes, ql::IList* table = nullptr)
{
    ql::Owned<ql::IReader> reader(QLCreateStandardReader());
    reader->SetSize(static_cast<int>(bytes.size()));
    reader->CopyFrom(bytes.data());
    if (table)
        reader->SetObjectTable(table);
    const bool read = model.Read(reader.get(), 100);
    auto* limit = dynamic_cast<ql::IReadLimit*>(reader.get());
    return LoadResult{read, limit ? limit->RemainingBytes() : -1};
}

}  // namespace test_support
