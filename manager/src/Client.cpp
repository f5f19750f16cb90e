#include <new>
#include <string>

#include "qlpim/PlugInManager.h"

namespace qlpim {

namespace {

// The state the host hands to plug-ins: two points, two handles, two texts,
// a busy flag and a list of objects, none of which it interprets or owns.
class QuorlinClient final : public ql::IClient {
public:
    void Destroy() override { delete this; }
    void Notify(ql::NotifyType, ql::IObject*, ql::IObject*) override {}
    ql::Point* GetFirstPoint(ql::Point* out) override { return CopyOut(firstPoint, out); }
    ql::Point* GetSecondPoint(ql::Point* out) override { return CopyOut(secondPoint, out); }
    ql::IObject* GetFirstHandle() override { return firstHandle; }
    ql::IObject* GetSecondHandle() override { return secondHandle; }
    void SetFirstPoint(const ql::Point* point) override { CopyIn(point, firstPoint); }
    void SetSecondPoint(const ql::Point* point) override { CopyIn(point, secondPoint); }
    void SetFirstHandle(ql::IObject* handle) override { firstHandle = handle; }
    void SetSecondHandle(ql::IObject* handle) override { secondHandle = handle; }
    void SetBusy() override { busy = true; }
    void ClearBusy() override { busy = false; }
    bool IsBusy() override { return busy; }
    // Only a command is run; any object given is ended.
    void RunAndRelease(ql::IObject* object, int argument) override
    {
        if (!object)
            return;
        if (auto* command = dynamic_cast<ql::ICommand*>(object))
            command->Run(argument);
        object->Destroy();
    }
    // The mask goes before the view, unlike the plug-in manager's order.
    void DestroyLayer(ql::ILayer* layer) override
    {
        if (!layer)
            return;
        ql::DestroyDeleter end;
        end(layer->GetModel());
        end(layer->GetMask());
        end(layer->GetView());
        layer->Destroy();
    }
    void SetFirstText(const char* text) override { firstText = text ? text : ""; }
    void SetSecondText(const char* text) override { secondText = text ? text : ""; }
    ql::IList* GetObjects() override { return &objects; }

private:
    static ql::Point* CopyOut(const ql::Point& point, ql::Point* out)
    {
        if (out)
            *out = point;
        return out;
    }
    static void CopyIn(const ql::Point* point, ql::Point& field)
    {
        if (point)
            field = *point;
    }

    ql::Point firstPoint{0, 0};
    ql::Point secondPoint{0, 0};
    ql::IObject* firstHandle = nullptr;
    ql::IObject* secondHandle = nullptr;
    ql::TList objects;
    std::string firstText;
    std::string secondText;
    bool busy = false;
};

}  // namespace

}  // namespace qlpim

QL_EXPORT ql::IClient* QLCreateClient() { return new (std::nothrow) qlpim::QuorlinClient(); }
