#pragma once

#include <cstdint>
#include <memory>

namespace ql {

enum NotifyType : int32_t {
    ntModified = 0,
    ntDestroyed = 1,
    ntReplaced = 2,
};

class IObject {
public:
    virtual ~IObject() = default;
    virtual void Destroy() = 0;
    virtual void Notify(NotifyType type, IObject* obj, IObject* other) = 0;
};

class IPair : public IObject {
public:
    virtual void SetLeft(IObject* object) = 0;
    virtual void SetRight(IObject* object) = 0;
    virtual IObject* GetLeft() = 0;
    virtual IObject* GetRight() = 0;
};

// Ends an object made by any module through its own Destroy.
struct DestroyDeleter {
    void operator()(IObject* object) const
    {
        if (object)
            object->Destroy();
    }
};

// Sole ownership of an object that must be ended with Destroy.
template <class Interface>
using Owned = std::unique_ptr<Interface, DestroyDeleter>;

// Two unowned references; the route map's links derive from it.
class TPair : public IPair {
public:
    TPair() = default;
    TPair(IObject* leftObject, IObject* rightObject) : left(leftObject), right(rightObject) {}
    TPair(const TPair&) = default;
    TPair& operator=(const TPair&) = default;

    void Destroy() override { delete this; }
    void Notify(NotifyType, IObject*, IObject*) override {}
    void SetLeft(IObject* object) override { left = object; }
    void SetRight(IObject* object) override { right = object; }
    IObject* GetLeft() override { return left; }
    IObject* GetRight() override { return right; }

private:
    IObject* left = nullptr;
    IObject* right = nullptr;
};

}  // namespace ql
