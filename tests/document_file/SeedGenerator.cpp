// Writes the seeds of the document loader's fuzz corpus: documents as the
// plug-in manager saves them. Run it when the saved forms change:
//   document_corpus_seeds fuzz/corpus/document_loader
#include <cstdio>
#include <fstream>
#include <string>

#include "ByteText.h"
#include "Documents.h"

using namespace document_file_test;

namespace {

// The extremes document with its board page's named-layer count at the
// largest 32-bit value, a count no editor reaches but a file may hold. The
// board page's record follows its block's 76-byte header: name length,
// name, default page flag, then the count.
Bytes WithLargestLayerCount(Bytes stream)
{
    const std::size_t record = BlockOffsets(stream).at(2) + 8 + 76;
    const std::size_t nameLength = stream.at(record) | stream.at(record + 1) << 8;
    PutInt32(stream, record + 4 + nameLength + 1, INT32_MAX);
    return stream;
}

Bytes AsSaved(Bytes stream)
{
    return stream;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: document_corpus_seeds DIRECTORY\n");
        return 2;
    }
    const struct {
        const char* file;
        ql::IDocument* (*make)(PlugIns&);
        Bytes (*patch)(Bytes);
    } seeds[] = {
        {"board-document.qld", MakeBoardDocument, AsSaved},
        {"nested-groups.qld", MakeNestedGroupsDocument, AsSaved},
        {"empty-document.qld", MakeEmptyDocument, AsSaved},
        {"extreme-values.qld", MakeExtremesDocument, WithLargestLayerCount},
        {"tip-layers.qld", MakeTipLayersDocument, AsSaved},
        {"route-map.qld", MakeRouteMapDocument, AsSaved},
        {"rgb-image.qld", MakeRGBImageDocument, AsSaved},
    };
    for (const auto& seed : seeds) {
        // Each seed gets plug-ins of its own: dialogs keep what they were
        // last answered, and no seed may depend on the ones made before it.
        PlugIns plugIns(PLUGIN_DIR);
        ql::IDocument* document = seed.make(plugIns);
        if (!document) {
            std::fprintf(stderr, "document_corpus_seeds: cannot make %s\n", seed.file);
            return 1;
        }
        const Bytes bytes = seed.patch(Save(plugIns.get(), document));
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
