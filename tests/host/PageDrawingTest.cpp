// Render draws each top-level layer at its position through the rectangle
// its view adjusts, as a group draws its children: the tip views widen it by
// one pixel, every other view leaves it.
#include <gtest/gtest.h>

#include <optional>

#include "PageDrawing.h"
#include "support/NullParts.h"

namespace ql {

// Found by the test framework next to the rectangle.
void PrintTo(const Rect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

}  // namespace ql

namespace {

// A view of a 4 x 3 picture, or of children as large, that keeps what it
// was asked to draw.
class RecordingView : public test_support::NullView<> {
public:
    explicit RecordingView(bool widens) : widens(widens) {}

    void GetDrawExtent(ql::IModel*, ql::Extent* out) override { *out = ql::Extent{4, 3}; }
    void GetChildrenExtent(ql::IList*, ql::Extent* out) override { *out = ql::Extent{4, 3}; }
    void AdjustDrawRect(ql::Rect* rect) override
    {
        if (widens) {
            ++rect->right;
            ++rect->bottom;
        }
    }
    void Draw(ql::DrawSurface*, const ql::Rect* destination, ql::IModel*, const ql::Rect* source, int) override
    {
        drawn = *destination;
        drawnFrom = *source;
    }
    void DrawChildren(ql::DrawSurface*, const ql::Rect* destination, ql::IList*, const ql::Rect* source,
                      int) override
    {
        drawn = *destination;
        drawnFrom = *source;
    }

    bool widens;
    std::optional<ql::Rect> drawn;
    std::optional<ql::Rect> drawnFrom;
};

class Group : public test_support::NullLayer {
public:
    bool HasChildren() override { return true; }
};

struct DrawCase {
    const char* name;
    bool group;
    bool widens;
    ql::Rect destination;
};

class LayerDrawing : public testing::TestWithParam<DrawCase> {};

TEST_P(LayerDrawing, GoesThroughTheViewsAdjustedRectangle)
{
    const DrawCase& drawing = GetParam();
    test_support::NullPage page;
    test_support::NullLayer plain;
    Group group;
    ql::ILayer* layer = drawing.group ? static_cast<ql::ILayer*>(&group) : &plain;
    RecordingView view(drawing.widens);
    test_support::NullModel<> model;
    layer->SetView(&view);
    layer->SetModel(&model);
    const ql::Point at{5, 7};
    layer->SetPosition(&at);
    page.GetLayers()->Add(layer);

    std::optional<quorlin::PageSurface> surface = quorlin::PageSurface::For(ql::Extent{20, 20});
    ASSERT_TRUE(surface);
    quorlin::DrawPage(&page, surface->Surface());
    ASSERT_TRUE(view.drawn);
    EXPECT_EQ(*view.drawn, drawing.destination);
    EXPECT_EQ(*view.drawnFrom, (ql::Rect{0, 0, 4, 3}));
}

const DrawCase kDrawCases[] = {
    {"Picture", false, false, {5, 7, 9, 10}},
    {"WideningPicture", false, true, {5, 7, 10, 11}},
    {"Group", true, false, {5, 7, 9, 10}},
    {"WideningGroup", true, true, {5, 7, 10, 11}},
};

INSTANTIATE_TEST_SUITE_P(Views, LayerDrawing, testing::ValuesIn(kDrawCases),
                         [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

}  // namespace
