#pragma once

#include "ql/Layer.h"

namespace matrix {

// A detached copy of one grid position's content, with the orientation a
// tip can be drawn in. Kinds without orientation ignore the setters and
// answer false, false and 0.
class IMatrixCell : public ql::ICell {
public:
    virtual void SetMirror(bool mirror) = 0;
    virtual void SetFlip(bool flip) = 0;
    virtual void SetRotation(int quarterTurns) = 0;
    virtual bool IsMirrored() = 0;
    virtual bool IsFlipped() = 0;
    virtual int GetRotation() = 0;
};

}  // namespace matrix
