#pragma once

#include "LayerModule.h"
#include "support/PlaceholderKind.h"
#include "support/NullParts.h"

namespace test_support {

// The layer manager of a test's own layer kind module: the placeholder layer,
// view and mask of Kind (its class name, display name and page-size
// behaviour), with the test's Model as the kind's model.
template <class Kind, class Model>
class TestKindManager : public NullLayerManager<ql::TPlaceholderLayer<Kind>, Model, ql::TPlaceholderView<Kind>,
                                                ql::TPlaceholderMask<Kind>> {
public:
    TestKindManager() : TestKindManager::NullLayerManager(Kind::kClassName, Kind::kDisplayName) {}
};

}  // namespace test_support
