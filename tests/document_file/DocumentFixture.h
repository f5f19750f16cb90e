#pragma once

#include <gtest/gtest.h>

#include "Documents.h"

namespace document_file_test {

// Documents made and reloaded through the built modules: every test starts
// with no errors reported and must end with none, and with everything it
// made swept.
class DocumentFixture : public ::testing::Test {
protected:
    void SetUp() override { Errors().clear(); }
    void TearDown() override
    {
        EXPECT_TRUE(Errors().empty());
        EXPECT_EQ(RegisteredProducts(plugIns.get()), 0) << "objects left registered";
    }

    // Saves the document, sweeps it and loads the bytes; the loaded document
    // must save to the same bytes. Null when it did not load.
    ql::IDocument* Reload(ql::IDocument* document)
    {
        const Bytes saved = Save(plugIns.get(), document);
        plugIns->SweepDocument(document);
        EXPECT_FALSE(saved.empty());
        ql::IDocument* loaded = Load(plugIns.get(), saved);
        if (loaded) {
            EXPECT_EQ(Save(plugIns.get(), loaded), saved) << "save, load, save changed the bytes";
        }
        return loaded;
    }

    PlugIns plugIns{PLUGIN_DIR};
};

}  // namespace document_file_test
