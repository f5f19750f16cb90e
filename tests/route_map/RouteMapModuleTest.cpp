#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RouteMapTestSupport.h"
#include "qlpim/PlugIns.h"

namespace route_map_test {
namespace {

// The alpha bytes of a picture: the module's pictures come from 24-bit
// bitmaps and are opaque throughout.
std::vector<uint8_t> AlphaOf(const ql::TImage32Buffer& picture)
{
    std::vector<uint8_t> alpha;
    const ql::Image32& record = *picture.Get();
    for (int32_t y = 0; y < record.height; ++y)
        for (int32_t x = 0; x < record.width; ++x)
            alpha.push_back(record.rows[static_cast<size_t>(y)][x * 4 + 3]);
    return alpha;
}

// The route map layer kind as the host loads it: a new model draws with
// the module's node, link and connection pictures and keeps the node size
// of a new model.
TEST(RouteMapModule, CreateModelGivesARouteMapWithTheModulesPictures)
{
    qlpim::PlugIns plugIns(PLUGIN_DIR, nullptr);
    ASSERT_TRUE(plugIns);
    ql::ILayerManager* kind = plugIns->FindLayerManagerByProductClassName("WYNRouteMapLayer");
    ASSERT_NE(kind, nullptr);
    ql::Owned<ql::IModel> made(kind->CreateModel());
    auto* model = dynamic_cast<WYNRouteMapModel*>(made.get());
    ASSERT_NE(model, nullptr);

    const std::vector<const ql::TImage32Buffer*> pictures = {&model->nodePicture, &model->linkPicture,
                                                             &model->connectionPicture};
    const std::vector<std::vector<int32_t>> sizes = {{32, 32}, {21, 21}, {21, 21}};
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "node" : i == 1 ? "link" : "connection");
        const ql::Image32& record = *pictures[i]->Get();
        EXPECT_EQ((std::vector<int32_t>{record.width, record.height}), sizes[i]);
        EXPECT_EQ(record.stride, record.width * 4);
        EXPECT_EQ(AlphaOf(*pictures[i]), std::vector<uint8_t>(static_cast<size_t>(record.width) * record.height, 255));
    }
    EXPECT_EQ(NodeSizeOf(*model), (std::vector<int32_t>{16, 16}));
    EXPECT_EQ(model->NextId(), 1);
    EXPECT_EQ(model->GetNodes()->GetCount(), 0);
    EXPECT_EQ(model->GetAreas()->GetCount(), 0);

    // The module's model is one a record carries whole.
    WYNRouteMapModel read;
    ASSERT_TRUE(Load(read, Save(*model)).read);
    EXPECT_EQ(ValueOf(read.nodePicture), ValueOf(model->nodePicture));
    EXPECT_EQ(ValueOf(read.connectionPicture), ValueOf(model->connectionPicture));
    made.reset();
}

}  // namespace
}  // namespace route_map_test
