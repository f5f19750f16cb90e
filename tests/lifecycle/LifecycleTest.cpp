/*
 * Drives the plug-in manager's make, clone, sweep and destroy operations over probe document,
 * page, layer and palette kinds, and checks the results through the census of live objects and
 * each manager's records. Each test registers its probe managers with a fresh LocalPlugInManager
 * in SetUp. Tests that make pages or layers sweep them again before TearDown, which ends the
 * fixture's document and then expects every census count to be back at zero. The dialogs each
 * probe layer kind records show which steps ran and in what order, and a Refusal value makes one
 * chosen step fail.
 */
#include <gtest/gtest.h>

#include "LocalKinds.h"
#include "Sjis.h"

namespace lifecycle_test {
namespace {

// Starts from {-1, -1}, so a model whose GetExtent writes nothing shows up as a mismatch rather
// than as a plausible size.
ql::Extent ExtentOf(ql::ILayer* layer)
{
    ql::Extent extent{-1, -1};
    layer->GetModel()->GetExtent(&extent);
    return extent;
}

// The managers of one test, registered with a plug-in manager of its own;
// nothing may be left alive when the test ends.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugIns.AddDocumentManager(&documents);
        plugIns.AddPageManager(&pages);
        plugIns.AddLayerManager(&layers);
        plugIns.AddPaletteManager(&palettes);
        // By default each page made through the probe page kind gets one probe layer; EmptyPage
        // clears this list for tests that add layers themselves.
        pages.layerKinds = {&layers};
        // The document is made directly, not through any manager, so TearDown has to end it
        // itself.
        document = new ProbeDocument();
    }
    void TearDown() override
    {
        // The document is counted in the census, so it must be ended before the census is compared
        // with Census{}.
        document->Destroy();
        EXPECT_EQ(Alive(), Census{});
    }

    // A registered page of the probe kind, with no layers.
    ql::IPage* EmptyPage()
    {
        // With no default layer kinds the page comes back with an empty layer list; it still
        // passes the page dialog, which confirms the 40 by 30 size set in ProbePageManager.
        pages.layerKinds.clear();
        return plugIns.MakePage(&pages, document);
    }

    LocalPlugInManager plugIns;
    ProbeDocumentManager documents;
    ProbePageManager pages;
    ProbeLayerManager layers;
    ProbePaletteManager palettes;
    ProbeDocument* document = nullptr;
};

TEST_F(Lifecycle, MadeLayerIsSizedFittedNamedByThePageAndRegistered)
{
    ql::IPage* page = EmptyPage();
    ASSERT_NE(page, nullptr);
    ql::ILayer* layer = plugIns.MakeLayer(&layers, page);
    ASSERT_NE(layer, nullptr);

    // The three dialogs are asked in the order model, view, mask.
    EXPECT_EQ(layers.queries, (std::vector<std::string>{"model", "view", "mask"}));
    // The model dialog is offered the page's 40 by 30, and since sizeChosen is null the layer
    // keeps that size.
    EXPECT_EQ(layers.sizeOffered, (ql::Extent{40, 30}));
    EXPECT_EQ(ExtentOf(layer), (ql::Extent{40, 30}));
    // The mask is fitted to the very model the layer holds.
    EXPECT_EQ(static_cast<ProbeMask*>(layer->GetMask())->fittedTo, layer->GetModel());
    // The expected name is the kind's name "Probe" followed by 1.
    EXPECT_STREQ(layer->GetName(), "Probe1");
    EXPECT_EQ(plugIns.FindLayerCreator(layer), &layers);
    EXPECT_EQ(page->GetLayers()->GetCount(), 0) << "the caller puts a made layer into a page";
    // The properties made for the dialogs are already ended by the time MakeLayer returns.
    EXPECT_EQ(Alive().properties, 0);

    // The layer is swept on its own because the page never held it; the counts below show that
    // sweeping also drops it from its manager's list.
    plugIns.SweepLayer(layer);
    plugIns.SweepPage(page);
    EXPECT_EQ(layers.GetLayers()->GetCount(), 0);
    EXPECT_EQ(pages.GetPages()->GetCount(), 0);
}

// One parameter: the step to fail, and the dialogs the refusing kind must have recorded by then.
struct RefusalCase {
    const char* name;
    Refusal refusal;
    std::vector<std::string> queries;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class LayerRefusal : public Lifecycle, public ::testing::WithParamInterface<RefusalCase> {};

// Whatever step fails, the layer and every part and property made for it
// are ended, and later dialogs are not asked.
TEST_P(LayerRefusal, GivesNullAndLeavesNothing)
{
    // A second layer kind that fails at the chosen step, registered next to the fixture's kind.
    ProbeLayerManager refusing("Refusing", GetParam().refusal);
    plugIns.AddLayerManager(&refusing);
    ql::IPage* page = EmptyPage();
    ASSERT_NE(page, nullptr);

    EXPECT_EQ(plugIns.MakeLayer(&refusing, page), nullptr);
    // Part and property failures leave this list empty, so every part and property is made before
    // the first dialog; a cancelled dialog is the last entry.
    EXPECT_EQ(refusing.queries, GetParam().queries);
    EXPECT_EQ(refusing.GetLayers()->GetCount(), 0);
    EXPECT_EQ(page->GetLayers()->GetCount(), 0);
    // Only the empty page and the fixture's document remain; no model, view, mask, layer or
    // property of the failed attempt is still alive.
    EXPECT_EQ(Alive(), (Census{0, 0, 0, 0, 0, 1, 1, 0}));

    plugIns.SweepPage(page);
}

// The last argument names each instance after its case, for example
// EveryStep/LayerRefusal.GivesNullAndLeavesNothing/NoMask.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, LayerRefusal,
    ::testing::Values(RefusalCase{"NoModel", Refusal::Model, {}},
                      RefusalCase{"NoView", Refusal::View, {}},
                      RefusalCase{"NoMask", Refusal::Mask, {}},
                      RefusalCase{"NoLayer", Refusal::Layer, {}},
                      RefusalCase{"NoModelProperty", Refusal::ModelProperty, {}},
                      RefusalCase{"NoViewProperty", Refusal::ViewProperty, {}},
                      RefusalCase{"NoMaskProperty", Refusal::MaskProperty, {}},
                      RefusalCase{"ModelDialogCancelled", Refusal::ModelDialog, {"model"}},
                      RefusalCase{"ViewDialogCancelled", Refusal::ViewDialog, {"model", "view"}},
                      RefusalCase{"MaskDialogCancelled", Refusal::MaskDialog, {"model", "view", "mask"}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Layers whose kind follows the page size get the size confirmed for the
// page; others keep the size their own dialog chose.
TEST_F(Lifecycle, MadePageHoldsItsDefaultLayersInOrder)
{
    // Both kinds choose 5 by 5 in their model dialog; the page size of 64 by 48 then replaces that
    // choice only for the kind that follows the page size.
    const ql::Extent chosen{5, 5};
    ProbeLayerManager following("Following");
    following.followsPageSize = true;
    following.sizeChosen = &chosen;
    layers.sizeChosen = &chosen;
    plugIns.AddLayerManager(&following);
    // Layers come out in this order, so made[0] is the plain kind's layer and made[1] the
    // follower's.
    pages.layerKinds = {&layers, &following};
    pages.size = {64, 48};

    ql::IPage* page = plugIns.MakePage(&pages, document);
    ASSERT_NE(page, nullptr);
    std::vector<ql::ILayer*> made;
    ql::ForEach(page->GetLayers(), [&](ql::IObject* layer) { made.push_back(static_cast<ql::ILayer*>(layer)); });
    ASSERT_EQ(made.size(), 2u);
    ql::ILayer* own = made[0];
    ql::ILayer* follower = made[1];

    EXPECT_EQ(plugIns.FindLayerCreator(own), &layers);
    EXPECT_EQ(plugIns.FindLayerCreator(follower), &following);
    // The plain layer keeps the 5 by 5 its dialog chose, while the follower ends at the page's 64
    // by 48.
    EXPECT_EQ(ExtentOf(own), chosen);
    EXPECT_EQ(ExtentOf(follower), (ql::Extent{64, 48}));
    ql::Extent pageSize{0, 0};
    EXPECT_EQ(*page->GetSize(&pageSize), (ql::Extent{64, 48}));
    // The page's name comes from the document; the expected text is given as Shift-JIS bytes.
    EXPECT_EQ(page->GetName(), Sjis("83 79 81 5B 83 57 31")) << "the document names the page";
    EXPECT_EQ(plugIns.FindPageCreator(page), &pages);
    EXPECT_EQ(document->GetPages()->GetCount(), 0) << "the caller puts a made page into a document";

    plugIns.SweepPage(page);
    EXPECT_EQ(layers.GetLayers()->GetCount() + following.GetLayers()->GetCount(), 0);
}

TEST_F(Lifecycle, PageWhoseLayerFailsIsSweptWithTheLayersMadeBefore)
{
    ProbeLayerManager refusing("Refusing", Refusal::MaskDialog);
    plugIns.AddLayerManager(&refusing);
    // The same kind twice, then a kind whose mask dialog is cancelled, so the page fails on its
    // third layer.
    pages.layerKinds = {&layers, &layers, &refusing};

    EXPECT_EQ(plugIns.MakePage(&pages, document), nullptr);
    // Six entries are two complete layers of three dialogs each; the zero count below shows both
    // were swept with the page.
    EXPECT_EQ(layers.queries.size(), 6u) << "the two layers before were made";
    EXPECT_EQ(layers.GetLayers()->GetCount(), 0);
    EXPECT_EQ(pages.GetPages()->GetCount(), 0);
}

TEST_F(Lifecycle, PageThatIsCancelledOrNotMadeGivesNull)
{
    // A cancelled page dialog stops before any layer kind is asked.
    pages.confirms = false;
    EXPECT_EQ(plugIns.MakePage(&pages, document), nullptr);
    EXPECT_TRUE(layers.queries.empty()) << "no layer is made for a cancelled page";
    pages.confirms = true;
    // With the dialog confirming, a page kind that makes no page gives null, and so does a null
    // kind.
    pages.makesPages = false;
    EXPECT_EQ(plugIns.MakePage(&pages, document), nullptr);
    EXPECT_EQ(plugIns.MakePage(nullptr, document), nullptr);
    EXPECT_EQ(pages.GetPages()->GetCount(), 0);
}

TEST_F(Lifecycle, DocumentThatIsCancelledOrNotMadeGivesNull)
{
    // Listing a page kind gives the empty query check below its meaning: neither the cancelled
    // dialog nor the refused document goes on to make pages.
    documents.pageKinds = {&pages};
    documents.confirms = false;
    EXPECT_EQ(plugIns.MakeDocument(&documents), nullptr);
    documents.confirms = true;
    documents.makesDocuments = false;
    EXPECT_EQ(plugIns.MakeDocument(&documents), nullptr);
    EXPECT_EQ(plugIns.MakeDocument(nullptr), nullptr);
    EXPECT_TRUE(layers.queries.empty());
    EXPECT_EQ(documents.GetDocuments()->GetCount(), 0);
}

TEST_F(Lifecycle, DocumentWhoseSecondPageIsCancelledEndsEverythingMadeForIt)
{
    ProbePageManager cancelled;
    cancelled.confirms = false;
    cancelled.layerKinds = {&layers};
    plugIns.AddPageManager(&cancelled);
    // The first page kind succeeds with one layer; the second page kind's dialog is cancelled.
    documents.pageKinds = {&pages, &cancelled};

    EXPECT_EQ(plugIns.MakeDocument(&documents), nullptr);
    // Three entries are the first page's single layer; the zero counts show that this page and its
    // layer were swept along with the document.
    EXPECT_EQ(layers.queries.size(), 3u) << "the first page got its layer";
    EXPECT_EQ(documents.GetDocuments()->GetCount(), 0);
    EXPECT_EQ(pages.GetPages()->GetCount(), 0);
    EXPECT_EQ(layers.GetLayers()->GetCount(), 0);
}

TEST_F(Lifecycle, DestroyLayerEndsItsPartsThoughItDoesNotOwnThem)
{
    // Right after CreateLayer the census holds one model, view, mask and layer but no properties;
    // the single document is the fixture's own.
    ql::ILayer* layer = plugIns.CreateLayer(&layers);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(Alive(), (Census{1, 1, 1, 1, 0, 0, 1, 0}));
    // TearDown's census then proves that DestroyLayer ended the model, view and mask along with
    // the layer.
    plugIns.DestroyLayer(layer);
}

TEST_F(Lifecycle, SweepingAGroupEndsAndUnregistersItsChildrenAtEveryDepth)
{
    // Layers of a group kind report that they have children, so SweepLayer descends into them.
    layers.group = true;
    ql::IPage* page = EmptyPage();
    ASSERT_NE(page, nullptr);
    ql::ILayer* outer = plugIns.MakeLayer(&layers, page);
    ql::ILayer* inner = plugIns.MakeLayer(&layers, page);
    ql::ILayer* leaf = plugIns.MakeLayer(&layers, page);
    ASSERT_TRUE(outer && inner && leaf);
    // Nested three deep: outer holds inner and inner holds leaf, and all three are registered with
    // the same kind.
    outer->GetChildren()->Add(inner);
    inner->GetChildren()->Add(leaf);
    ASSERT_EQ(layers.GetLayers()->GetCount(), 3);

    // Sweeping only the outermost layer must end and unregister all three.
    plugIns.SweepLayer(outer);
    EXPECT_EQ(layers.GetLayers()->GetCount(), 0);
    EXPECT_EQ(Alive().layers, 0);
    plugIns.SweepPage(page);
}

TEST_F(Lifecycle, CloneOfAGroupHasNoChildren)
{
    layers.group = true;
    ql::IPage* page = EmptyPage();
    ASSERT_NE(page, nullptr);
    ql::ILayer* group = plugIns.MakeLayer(&layers, page);
    ql::ILayer* child = plugIns.MakeLayer(&layers, page);
    ASSERT_TRUE(group && child);
    group->GetChildren()->Add(child);

    // The copy is registered under the group's kind but has an empty child list, so the child
    // belongs only to the group and is swept with it below.
    ql::ILayer* copy = plugIns.CloneLayer(group, page);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetChildren()->GetCount(), 0);
    EXPECT_EQ(plugIns.FindLayerCreator(copy), &layers);

    plugIns.SweepLayer(copy);
    plugIns.SweepLayer(group);
    plugIns.SweepPage(page);
}

TEST_F(Lifecycle, SweptDocumentLeavesItsPalettesRegistered)
{
    // Made straight from the document manager, so the plug-in manager learns of it only through
    // AddDocument below.
    auto* swept = static_cast<ProbeDocument*>(documents.CreateDocument());
    ql::IPalette* palette = plugIns.MakePalette(&palettes, swept);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(swept->GetPalettes()->GetCount(), 0) << "the caller puts a made palette into a document";
    swept->GetPalettes()->Add(palette);
    plugIns.AddDocument(&documents, swept);

    // Sweeping ends and unregisters the document but leaves its palette alive and still recorded
    // under its kind, so the palette has to be swept separately.
    plugIns.SweepDocument(swept);
    EXPECT_EQ(documents.GetDocuments()->GetCount(), 0);
    EXPECT_EQ(Alive().palettes, 1);
    EXPECT_EQ(plugIns.FindPaletteCreator(palette), &palettes);

    plugIns.SweepPalette(palette);
    EXPECT_EQ(palettes.GetPalettes()->GetCount(), 0);
}

}  // namespace
}  // namespace lifecycle_test
