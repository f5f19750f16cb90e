/*
 * Declares the format manager, which checks a path with CanImportName or CanImportFile and reads
 * it into an IModel through Import, or checks a model with CanExport and writes it to a path
 * through Export. Import and export filters are returned as strings. The filer and convert
 * managers carry only host slots, so what matters in them is the order of their slots.
 */
#pragma once

#include "ql/Layer.h"

namespace ql {

class IFormatManager : public IObject {
public:
    virtual const char* GetName() = 0;
    virtual const char* GetCaption() = 0;
    virtual const char* GetImportFilter() = 0;
    virtual bool CanImportName(const char* path) = 0;
    virtual void CollectLayerManagers(IList* out, IList* layerManagers, IObject* extra) = 0;
    // A reserved slot still takes its place, so Import and every later slot keep their positions.
    virtual void Reserved8(IObject* a, IObject* b, IObject* c, IObject* d) = 0;
    virtual bool Import(IModel* model, const char* path, IObject* extra) = 0;
    virtual const char* GetExportFilter() = 0;
    virtual bool CanExport(IModel* model) = 0;
    virtual bool Export(const char* path, IModel* model, IObject* extra) = 0;
    virtual bool CanImportFile(IObject* extra1, const char* path, IObject* extra2) = 0;
};

// Registered and ended by the manager library; their own slots are the host's.
class IFilerManager : public IObject {
public:
    virtual void HostOperation3(IObject* object) = 0;
    virtual void HostOperation4(IObject* object) = 0;
    virtual void HostOperation5(IObject* object) = 0;
    virtual void HostOperation6(IObject* object) = 0;
    virtual void HostOperation7(IObject* object) = 0;
};

class IConvertManager : public IObject {
public:
    virtual void HostOperation3(IObject* object) = 0;
    virtual void HostOperation4(IObject* object) = 0;
    virtual void HostOperation5(IObject* object) = 0;
    virtual void HostOperation6(IObject* object) = 0;
    virtual void HostOperation7(IObject* object) = 0;
    virtual void HostOperation8(IObject* object) = 0;
};

}  // namespace ql
