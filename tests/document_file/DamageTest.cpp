#include <gtest/gtest.h>

#include "Documents.h"

namespace document_file_test {
namespace {

class DamagedDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        ql::IDocument* document = MakeBoardDocument(plugIns);
        ASSERT_NE(document, nullptr);
        saved = Save(plugIns.get(), document);
        plugIns->SweepDocument(document);
    }

    // Loads and sweeps what comes back; whether a document came back.
    bool LoadsAndSweeps(const uint8_t* data, std::size_t size)
    {
        ql::IDocument* document = Load(plugIns.get(), data, size);
        if (document) {
            Save(plugIns.get(), document);
            plugIns->SweepDocument(document);
        }
        EXPECT_EQ(RegisteredProducts(plugIns.get()), 0);
        Errors().clear();
        return document != nullptr;
    }

    PlugIns plugIns{PLUGIN_DIR};
    Bytes saved;
};

// Every block's length runs to the end of the stream exactly, so any cut
// leaves a block that claims more than there is.
TEST_F(DamagedDocument, EveryTruncationGivesNull)
{
    for (std::size_t cut = 0; cut < saved.size(); ++cut)
        EXPECT_FALSE(LoadsAndSweeps(saved.data(), cut)) << "cut at " << cut;
    EXPECT_TRUE(LoadsAndSweeps(saved.data(), saved.size()));
}

TEST_F(DamagedDocument, EverySingleByteCorruptionGivesADocumentOrNull)
{
    int documents = 0;
    for (std::size_t at = 0; at < saved.size(); ++at) {
        const uint8_t original = saved[at];
        for (uint8_t replacement : {uint8_t{0x00}, uint8_t{0xFF}, static_cast<uint8_t>(original ^ 0x80)}) {
            Bytes damaged = saved;
            damaged[at] = replacement;
            documents += LoadsAndSweeps(damaged.data(), damaged.size());
        }
    }
    // Bytes that no reader checks (after a class name's terminator, inside
    // names and flags) still give documents.
    EXPECT_GT(documents, 0);
}

}  // namespace
}  // namespace document_file_test
