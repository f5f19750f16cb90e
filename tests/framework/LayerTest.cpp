/*
 * Tests the behaviour that TestLayer gets from test_support::NullLayer: its default state, how
 * text is copied, the modified flag, attaching parts, copying content and cutting long texts. The
 * fixture gives each test a fresh layer. Tests that attach stack-held parts or children keep them
 * alive for the whole test body and empty child lists before those children end. The parameterised
 * cases pass one long text through all three text setters and compare each getter with the
 * expected prefix.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TestLayerKind.h"

namespace framework_test {
namespace {

class LayerTest : public ::testing::Test {
protected:
    // Sets the model, then the view, then the mask on the given layer. The layer is handed
    // pointers to objects the caller owns, so those objects must live as long as the layer uses
    // them.
    static void Attach(ql::ILayer& to, ql::IModel* model, ql::IView* view, ql::IMask* mask)
    {
        to.SetModel(model);
        to.SetView(view);
        to.SetMask(mask);
    }

    TestLayer layer;
};

TEST_F(LayerTest, NewLayerHasTheDefaultState)
{
    ASSERT_NE(layer.GetName(), nullptr);
    EXPECT_STREQ(layer.GetName(), "");
    EXPECT_STREQ(layer.GetTextAttribute1(), "");
    EXPECT_STREQ(layer.GetTextAttribute2(), "");
    EXPECT_FALSE(layer.GetFlagAttribute());
    ql::Point at{7, 7};
    // The point starts at 7,7, so reading back zeros shows that GetPosition and GetOrigin write
    // through the caller's pointer.
    EXPECT_EQ(*layer.GetPosition(&at), (ql::Point{0, 0}));
    EXPECT_EQ(*layer.GetOrigin(&at), (ql::Point{0, 0}));
    EXPECT_EQ(layer.GetOpacity(), 255);
    EXPECT_TRUE(layer.IsVisible());
    EXPECT_TRUE(layer.GetTransientFlag());
    EXPECT_EQ(layer.GetModel(), nullptr);
    EXPECT_EQ(layer.GetView(), nullptr);
    EXPECT_EQ(layer.GetMask(), nullptr);
    EXPECT_FALSE(layer.IsModified());
    EXPECT_FALSE(layer.HasChildren());
    EXPECT_FALSE(layer.FollowsPageSize());
    // A fresh layer refuses to merge, even with itself.
    EXPECT_FALSE(layer.CanMerge(&layer));
    ASSERT_NE(layer.GetChildren(), nullptr);
    EXPECT_EQ(layer.GetChildren()->GetCount(), 0);
}

TEST_F(LayerTest, GetPositionFillsAndReturnsTheCallersPoint)
{
    const ql::Point position{-3, 40};
    layer.SetPosition(&position);
    ql::Point out{};
    // The returned pointer is the caller's own point, which is why the default-state test can
    // dereference the call directly.
    EXPECT_EQ(layer.GetPosition(&out), &out);
    EXPECT_EQ(out, position);
}

TEST_F(LayerTest, SettersKeepACopyOfTheText)
{
    char text[] = "before";
    layer.SetName(text);
    layer.SetTextAttribute1(text);
    layer.SetTextAttribute2(text);
    // Changing the caller's buffer after the setters must not show through any of the getters.
    text[0] = 'X';
    EXPECT_STREQ(layer.GetName(), "before");
    EXPECT_STREQ(layer.GetTextAttribute1(), "before");
    EXPECT_STREQ(layer.GetTextAttribute2(), "before");
}

TEST_F(LayerTest, NullTextIsTakenAsEmpty)
{
    layer.SetName("x");
    // A null name replaces the earlier "x" with an empty text that can still be compared as a
    // string.
    layer.SetName(nullptr);
    EXPECT_STREQ(layer.GetName(), "");
}

TEST_F(LayerTest, OpacityIsStoredAsGivenEvenOutsideTheRange)
{
    // Nothing is clamped: -5 and 1000 come back unchanged.
    for (int opacity : {-5, 0, 128, 1000}) {
        layer.SetOpacity(opacity);
        EXPECT_EQ(layer.GetOpacity(), opacity);
    }
}

TEST_F(LayerTest, ModifiedFlagChangesOnlyThroughItsOperations)
{
    layer.SetModified();
    // Renaming does not clear a flag that is already set; only ClearModified does.
    layer.SetName("renamed");
    EXPECT_TRUE(layer.IsModified());
    layer.ClearModified();
    EXPECT_FALSE(layer.IsModified());
}

TEST_F(LayerTest, PartsAreOnlyReferredTo)
{
    TestModel model;
    TestView view;
    TestMask mask;
    Attach(layer, &model, &view, &mask);
    EXPECT_EQ(layer.GetModel(), &model);
    EXPECT_EQ(layer.GetView(), &view);
    EXPECT_EQ(layer.GetMask(), &mask);
}

TEST_F(LayerTest, HintTextIsEmpty)
{
    // The buffer starts full, so an empty text written into it shows as a zero first byte. With
    // size 0, the single byte passed must stay 'u'.
    char buffer[8] = "garbage";
    const ql::Point at{1, 1};
    layer.GetHintText(&at, buffer, sizeof buffer);
    EXPECT_EQ(buffer[0], 0);
    char untouched = 'u';
    layer.GetHintText(&at, &untouched, 0);
    EXPECT_EQ(untouched, 'u');
}

// A part of the test kind that remembers the part it was last copied from.
template <class Part, class Interface>
class CopiedPart : public Part {
public:
    // Records the source instead of copying anything, so the test can see which part each of its
    // parts was asked to copy from.
    void CopyFrom(Interface* source) override { from = source; }
    Interface* from = nullptr;
};

TEST_F(LayerTest, CopyContentFromCopiesEachPartAndNothingOfTheLayer)
{
    TestModel sourceModel;
    TestView sourceView;
    TestMask sourceMask;
    TestLayer source;
    TestLayer child;
    Attach(source, &sourceModel, &sourceView, &sourceMask);
    source.SetName("source");
    const ql::Point at{3, 4};
    source.SetPosition(&at);
    source.SetOpacity(9);
    source.GetChildren()->Add(&child);
    CopiedPart<TestModel, ql::IModel> model;
    CopiedPart<TestView, ql::IView> view;
    CopiedPart<TestMask, ql::IMask> mask;
    Attach(layer, &model, &view, &mask);

    // The source has a name, position, opacity and child, so any of them reaching layer would fail
    // the checks below.
    layer.CopyContentFrom(&source);

    EXPECT_EQ(model.from, &sourceModel);
    EXPECT_EQ(view.from, &sourceView);
    EXPECT_EQ(mask.from, &sourceMask);
    ql::Point position{7, 7};
    EXPECT_EQ(*layer.GetPosition(&position), (ql::Point{0, 0}));
    EXPECT_STREQ(layer.GetName(), "");
    EXPECT_EQ(layer.GetOpacity(), 255);
    EXPECT_EQ(layer.GetChildren()->GetCount(), 0);
    // Empties the source's list because child, declared after source, ends first; source then
    // lists nothing that has ended.
    source.GetChildren()->Clear();
}

// Names are copied into 1024-byte dialog records by the plug-in manager, so a
// layer never keeps more than 1023 bytes, and never half a character.
struct LongTextCase {
    const char* label;
    std::string text;
    // How many leading bytes of text the layer is expected to keep.
    size_t keptBytes;
};

void PrintTo(const LongTextCase& c, std::ostream* out) { *out << c.label; }

class LayerLongTextTest : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(LayerLongTextTest, TextsAreCutToFitADialogRecord)
{
    const LongTextCase& c = GetParam();
    TestLayer layer;
    layer.SetName(c.text.c_str());
    layer.SetTextAttribute1(c.text.c_str());
    layer.SetTextAttribute2(c.text.c_str());
    // In pairAcross1023, the first byte of the two-byte pair would be the 1023rd byte kept and its
    // second half would be cut off, so the whole pair is dropped and 1022 bytes remain. In
    // pairEndingAt1023, the pair fits within 1023 bytes and only the trailing b goes.
    for (const char* kept : {layer.GetName(), layer.GetTextAttribute1(), layer.GetTextAttribute2()})
        EXPECT_EQ(std::string(kept), c.text.substr(0, c.keptBytes));
}

// "背" is the Shift-JIS pair 94 77.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerLongTextTest,
    ::testing::Values(LongTextCase{"exactly1023", std::string(1023, 'a'), 1023},
                      LongTextCase{"longer", std::string(5000, 'a'), 1023},
                      LongTextCase{"pairEndingAt1023", std::string(1021, 'a') + "\x94\x77" + "b", 1023},
                      LongTextCase{"pairAcross1023", std::string(1022, 'a') + "\x94\x77", 1022},
                      LongTextCase{"japanese", std::string("背景"), 4}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace framework_test
