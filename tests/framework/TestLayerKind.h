#pragma once

#include <new>

#include "UpdateRect.h"
#include "support/NullParts.h"

namespace framework_test {

// The smallest layer kind the templates allow: parts with no content, a view
// that keeps its update rectangle with the shared helper.
class TestModel : public test_support::NullModel<> {
public:
    ql::IModel* NewInstance() override { return new (std::nothrow) TestModel(); }
};

class TestView : public test_support::NullView<> {
public:
    ql::IView* NewInstance() override { return new (std::nothrow) TestView(); }
    void ClearUpdateRect() override { updateRect.Clear(); }
    void AddUpdateRect(const ql::Rect* area) override { updateRect.Add(*area); }
    ql::Rect* GetUpdateRect(ql::Rect* out) override
    {
        *out = updateRect.Get();
        return out;
    }

private:
    ql::TUpdateRect updateRect;
};

class TestMask : public test_support::NullMask {
public:
    ql::IMask* NewInstance() override { return new (std::nothrow) TestMask(); }
};

class TestLayer : public test_support::NullLayer {
public:
    ql::ILayer* NewInstance() override { return new (std::nothrow) TestLayer(); }
};

class TestLayerManager : public test_support::NullLayerManager<TestLayer, TestModel, TestView, TestMask> {
public:
    TestLayerManager() : NullLayerManager("TestLayer", "test") {}
};

}  // namespace framework_test
