// Writes the seeds of the document loader's fuzz corpus: documents as the
// plug-in manager saves them. Run it when the saved forms change:
//   document_corpus_seeds fuzz/corpus/document_loader
#include <cstdio>
#include <fstream>
#include <string>

#include "Documents.h"

using namespace document_file_test;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: document_corpus_seeds DIRECTORY\n");
        return 2;
    }
    PlugIns plugIns(PLUGIN_DIR);
    const struct {
        const char* file;
        ql::IDocument* (*make)(PlugIns&);
    } seeds[] = {
        {"board-document.qld", MakeBoardDocument},
        {"nested-groups.qld", MakeNestedGroupsDocument},
        {"empty-document.qld", MakeEmptyDocument},
    };
    for (const auto& seed : seeds) {
        ql::IDocument* document = seed.make(plugIns);
        if (!document) {
            std::fprintf(stderr, "document_corpus_seeds: cannot make %s\n", seed.file);
            return 1;
        }
        const Bytes bytes = Save(plugIns.get(), document);
        plugIns->SweepDocument(document);
        std::ofstream out(std::string(argv[1]) + "/" + seed.file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "document_corpus_seeds: cannot write %s\n", seed.file);
            return 1;
        }
    }
    return 0;
}
